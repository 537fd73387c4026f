#include "part_net_fixture.h"

#include "core/app_state.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/joint_marks.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "platform/forms.h"
#include "platform/picture.h"

namespace partfix {

void AddPart(int part, int slot, const netfix::Outline &outline, int depth, const QString &name) {
  netfix::BuildPrism(slot, outline, depth);
  platform::ListEntries &list = SolidList();
  list.AddItem(name);
  list.SetItemData(list.ListCount() - 1, slot);
  SlotListIndex[slot] = static_cast<int16_t>(list.ListCount());
  PartsTable(part, kPartSolid) = static_cast<int16_t>(slot);
}

void Join(int child, int parentSlot, int parentFace, int ownFace, int dx, int dy, int angle) {
  PartsTable(child, kPartParent) = static_cast<int16_t>(parentSlot);
  PartsTable(child, kPartParentFace) = static_cast<int16_t>(parentFace);
  PartsTable(child, kPartOwnFace) = static_cast<int16_t>(ownFace);
  PartsTable(child, kPartJointOffset1) = static_cast<int16_t>(dx);
  PartsTable(child, kPartJointOffset2) = static_cast<int16_t>(dy);
  PartsTable(child, kPartJointAngle) = static_cast<int16_t>(angle);
}

void ResetAll() {
  ResetModelStore();
  ResetNetState();
  // The settings and the screen as a fresh start has them; the net window hidden.
  PaperSavingOff = 0;
  NetGuideTextOff = 0;
  SmoothNets = 0;
  TwipsPerPixelY = 15;
  HideNetWindow();
  // A page of the net window's first size, so the tests do not depend on the window.
  static platform::Bitmap page(264, 383);
  SetNetPage(&page);
  page.Cls();
  JointOutlines.Clear();
  JobRunning = 0;
  NetPlacement = 0;
  NetViewPart = 0;
  NetBatchMode = 0;
  BatchKeepBusy = 0;
  // A batch measured on its own leaves its Escape count for the print job that would read it.
  BatchAbortCount = 0;
  CommonNetScale = 1;
  for (int p = 0; p < kModelParts; ++p)
    PartCaptionSpot.X[p] = PartCaptionSpot.Y[p] = 0;
}

} // namespace partfix
