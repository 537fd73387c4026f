/*
 * Turns a screen step into a new position or a pending joint drag for SelectedPart, and steps
 * SelectedPart through the base parts. SelectedPart counts from 1 with 0 for none, while
 * PartsTable rows are indexed from 0. The search keeps its place in a cursor holding the index to
 * try next.
 */
#include "view/part_moving.h"

#include <algorithm>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/basic.h"
#include "ui/messages.h"
#include "view/model_view.h"
#include "view/part_alignment.h"
#include "view/view_state.h"

namespace {
constexpr int kPositionLimit = 790;

// The sum is limited as an int before it is narrowed: 780 with a step of 50 gives 790.
int16_t MoveWithin(int16_t value, int step) {
  return static_cast<int16_t>(std::clamp(value + step, -kPositionLimit, kPositionLimit));
}

// One pass of the base-part search from the cursor on.
void SearchBasePart(int16_t &cursor) {
  // The cursor passes each candidate before it is tested, so a free part that carries nothing is
  // not tried twice; 0 reports the end of the table.
  while (true) {
    int candidate = -1;
    for (int i = std::max<int>(cursor, 0); i < kModelParts; ++i)
      if (PartsTable(i, kPartSolid) > 0 && PartsTable(i, kPartParent) == 0) {
        candidate = i;
        break;
      }
    if (candidate < 0) {
      cursor = 0;
      SelectedPart = 0;
      return;
    }
    cursor = static_cast<int16_t>(candidate + 1);
    const int slot = PartsTable(candidate, kPartSolid);
    for (int j = 0; j < kModelParts; ++j)
      if (PartsTable(j, kPartSolid) > 0 && PartsTable(j, kPartParent) == slot) {
        SelectedPart = static_cast<int16_t>(candidate + 1);
        return;
      }
  }
}

int16_t g_baseCursor = 0;
} // namespace

void MovePart(int16_t &dx, int16_t &dy, int16_t &mode) {
  if (SelectedPart <= 0 || SelectedPart > kModelParts)
    return;
  const int part = SelectedPart - 1;
  if (ZoomDivisor == 0)
    ZoomDivisor = 1;
  dx = platform::ToInt16Checked(dx * ZoomDivisor * 1.3);
  dy = platform::ToInt16Checked(dy * ZoomDivisor * 1.3);
  // The position rows are left alone because placing a joined part overwrites them with its
  // parent's. The step replaces one still pending.
  if (PartsTable(part, kPartParent) != 0) {
    JoinOffsetX[part] = dx;
    JoinOffsetY[part] = static_cast<int16_t>(-dy);
    return;
  }
  // The screen step turned back into model axes by the inverse view turn.
  int sx = dx, sy = dy, depth = 0;
  if (mode == 2) {
    depth = dy;
    sx = 0;
    sy = 0;
  }
  // Elevation is undone first, then azimuth. With elevation 0 and azimuth 90, a step of 10 to the
  // right gives x = 0 and z = 10, and the part's z row falls by 10.
  const float ce = platform::CosDeg(-ViewElevation), se = platform::SinDeg(-ViewElevation);
  const float cp = platform::CosDeg(ViewAzimuth), sp = platform::SinDeg(ViewAzimuth);
  const int y = platform::RoundToInt(ce * static_cast<float>(sy) - se * static_cast<float>(depth));
  const int t = platform::RoundToInt(se * static_cast<float>(sy) + ce * static_cast<float>(depth));
  const int x = platform::RoundToInt(cp * static_cast<float>(sx) - sp * static_cast<float>(t));
  const int z = platform::RoundToInt(cp * static_cast<float>(t) + sp * static_cast<float>(sx));
  // The step handed back is the one before MoveWithin limits the position.
  dx = platform::ToInt16Checked(x);
  dy = platform::ToInt16Checked(y);
  PartsTable(part, kPartX) = MoveWithin(PartsTable(part, kPartX), x);
  PartsTable(part, kPartY) = MoveWithin(PartsTable(part, kPartY), -y);
  PartsTable(part, kPartZ) = MoveWithin(PartsTable(part, kPartZ), -z);
}

void SelectNextBasePartFrom(int16_t &cursor) {
  if (cursor < 0 || cursor >= kModelParts)
    cursor = 0;
  PickedFace = 0;
  JoinTargetSolid = 0;
  JoinFace = 0;
  SearchBasePart(cursor);
  // A search begun midway misses the parts before the cursor, so a failed pass is repeated from
  // part 0.
  if (SelectedPart <= 0 && cursor == 0)
    SearchBasePart(cursor);
  ShowGuide(kGuideBasePartChosen);
  DrawModelView();
}

void SelectNextBasePart() { SelectNextBasePartFrom(g_baseCursor); }
