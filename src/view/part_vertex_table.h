// The vertices of every joined part as last aligned, one column per solid slot.
#pragma once

#include <cstdint>

#include "core/model_store.h"

inline constexpr int kPartVertexRows = 401; // rows 0..400 of a column

// Column `slot`, row `row` (both checked): triples (x, y, z) per face corner in face order.
int16_t &PartVertexTable(int slot, int row);
// Every column emptied, as a model that is read or cleared needs.
void ClearPartVertexTable();
