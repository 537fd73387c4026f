/*
 * Stores the columns end to end in one array; separate checks stop row 401 of slot 2 reaching slot
 * 3.
 */
#include "view/part_vertex_table.h"

namespace {
CheckedArray<int16_t, kSolidSlots * kPartVertexRows> table;
} // namespace

int16_t &PartVertexTable(int slot, int row) {
  if (slot < 0 || slot >= kSolidSlots || row < 0 || row >= kPartVertexRows)
    throw TableRangeError("PartVertexTable");
  return table[slot * kPartVertexRows + row];
}

void ClearPartVertexTable() { table.Fill(0); }
