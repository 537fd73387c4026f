// The square prism the file tests and the fuzz targets build on, and a copy of everything in
// the model store that a refused file must leave as it was. No test framework here: the fuzz
// targets include it too.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "app/model_file.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/forms.h"

namespace mftest {

// Rows 0..163 of a square prism (outline of 4 points, depth 10), as the prism builder lays it
// out: V = 10, 8 vertices, end mark at row 74, faces from row 83, 255 at row 161.
inline std::vector<int> SquarePrismRows() {
  std::vector<int> r(164, 0);
  r[6] = 10;
  r[9] = 6;
  const int v[8][3] = {{-20, 20, -10}, {20, 20, -10}, {20, -20, -10}, {-20, -20, -10},
                       {-20, 20, 10},  {20, 20, 10},  {20, -20, 10},  {-20, -20, 10}};
  for (int k = 0; k < 8; ++k)
    for (int i = 0; i < 3; ++i)
      r[50 + 3 * k + i] = v[k][i];
  r[74] = 30583;
  const int faces[6][4] = {{1, 2, 3, 4}, {1, 5, 6, 2}, {2, 6, 7, 3},
                           {3, 7, 8, 4}, {4, 8, 5, 1}, {6, 5, 8, 7}};
  for (int f = 0; f < 6; ++f) {
    const int p = 83 + 13 * f;
    r[p] = 4;
    for (int i = 0; i < 4; ++i)
      r[p + 1 + i] = faces[f][i];
  }
  r[161] = 255;
  return r;
}

// Everything a refused file must leave as it was.
struct StoreCopy {
  std::vector<int16_t> solids, parts, slotIndex;
  std::vector<QString> names;
  std::vector<int> data;
  int listIndex = -1;
  QString modelName, text1, text2;
  int16_t changed = 0;

  static StoreCopy Take() {
    StoreCopy c;
    c.solids.assign(SolidTable.Data(), SolidTable.Data() + kSolidSlots * kSolidRows);
    c.parts.assign(PartsTable.Data(), PartsTable.Data() + kPartSlots * kPartRows);
    for (int s = 0; s < kSolidSlots; ++s)
      c.slotIndex.push_back(SlotListIndex[s]);
    platform::ListEntries &list = SolidList();
    for (int i = 0; i < list.ListCount(); ++i) {
      c.names.push_back(list.List(i));
      c.data.push_back(list.ItemData(i));
    }
    c.listIndex = list.ListIndex();
    c.modelName = ModelName;
    c.text1 = ModelText1;
    c.text2 = ModelText2;
    c.changed = ModelChanged;
    return c;
  }
  bool operator==(const StoreCopy &) const = default;
};

} // namespace mftest
