#include "view/join_parts.h"

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "ui/messages.h"
#include "view/model_view.h"
#include "view/model_view_keys.h"
#include "view/part_alignment.h"
#include "view/view_state.h"

namespace {
// The longest chain of parents the loop test follows above the partner.
constexpr int kParentWalkLimit = 98;

// The last face index of solid `slot` (its back cap for a solid built from an outline).
int LastFace(int slot) { return SolidTable(slot, kRowFaceCount) - 1; }

// Whether joining the part of solid `ownSlot` onto part `partner` closes a loop: the partner's
// chain of parents reaches the part itself.
bool ClosesLoop(int partner, int ownSlot) {
  int c = partner;
  for (int i = 0;; ++i) {
    const int p = PartsTable(c, kPartParent);
    if (i >= kParentWalkLimit || p == 0)
      return false;
    if (p == ownSlot)
      return true;
    c = PartOfSolid(p);
    if (c >= kModelParts)
      return false;
  }
}

struct JointStart {
  int angle, offset13, offset14;
};

// The joint's start angle and offsets for the own face P glued onto the partner's face J; a later
// rule wins over an earlier one.
JointStart StartJoint(int j, int p, int lastOwn, int lastPartner) {
  JointStart s{0, -50, -50};
  if (j == 0 && p == 0)
    s = {180, 50, 50};
  if (p == 0 && j == lastOwn)
    s = {0, 50, 50};
  if (j == lastPartner && p == 0)
    s = {0, -50, 50};
  if (j == lastPartner && p == lastOwn)
    s = {180, -50, 50};
  return s;
}
} // namespace

void JoinParts() {
  if (JoinState == -6)
    JoinState = 0;
  if (JoinState != 0)
    return;
  if (SelectedPart <= 0 || SelectedPart > kModelParts) {
    ShowMessage(kMsgClickPartToJoin);
    return;
  }
  const int sel = SelectedPart - 1;
  int used = 0;
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) != 0)
      ++used;
  ProcResult = used;
  if (used < 2) {
    ShowMessage(kMsgNoJoinPartner);
    return;
  }
  if (JoinFace == -1) {
    if (PartsTable(sel, kPartParent) != 0) {
      ShowMessage(kMsgAlreadyJoined);
      return;
    }
    // A part that is new or was just deformed has no own face picked yet; a joint without one
    // could not be seated and the part would vanish from the view (and from the saved model).
    if (PickedFace < 0) {
      ShowMessage(kMsgPickOwnFaceFirst);
      return;
    }
    ShowGuide(kGuidePickJoinPartner);
    JoinState = kJoinWaiting;
    DescribeModelView(); // the view the focus comes back to tells that the join waits
    return;
  }

  // The partner's face is picked.
  ProcResult = 1;
  const int t = JoinTargetSolid > 0 ? PartOfSolid(JoinTargetSolid) : kModelParts;
  JoinState = 1;
  if (t >= kModelParts) {
    ShowMessage(kMsgPickOwnFaceFirst);
    return;
  }
  if (PartsTable(sel, kPartParent) != 0) {
    ShowMessage(kMsgAlreadyJoined);
    JoinTargetSolid = 0;
    return;
  }
  const int ownSlot = PartsTable(sel, kPartSolid);
  if (ClosesLoop(t, ownSlot)) {
    ShowMessage(kMsgJoinLoop);
    JoinTargetSolid = 0;
    return;
  }
  const int partnerSlot = PartsTable(t, kPartSolid);
  PartsTable(sel, kPartParent) = static_cast<int16_t>(partnerSlot);
  PartsTable(sel, kPartParentFace) = JoinFace;
  PartsTable(sel, kPartOwnFace) = PickedFace;
  const JointStart start =
      StartJoint(JoinFace, PickedFace, LastFace(ownSlot), LastFace(partnerSlot));
  PartsTable(sel, kPartJointAngle) = static_cast<int16_t>(start.angle);
  PartsTable(sel, kPartJointOffset1) = static_cast<int16_t>(start.offset13);
  PartsTable(sel, kPartJointOffset2) = static_cast<int16_t>(start.offset14);
  const int16_t keptX = PartsTable(sel, kPartX), keptY = PartsTable(sel, kPartY),
                keptZ = PartsTable(sel, kPartZ);
  PartsTable(sel, kPartSavedX) = keptX;
  PartsTable(sel, kPartSavedY) = keptY;
  PartsTable(sel, kPartSavedZ) = keptZ;
  if (PartsTable(sel, kPartParent) == PartsTable(sel, kPartSolid)) {
    ShowMessage(kMsgJoinToItself);
    PartsTable(sel, kPartParent) = 0;
    JoinTargetSolid = 0;
    return;
  }

  // The partner's joint face is outlined in white while the joint is shown.
  JoinTargetSolid = static_cast<int16_t>(t + 1);
  DrawModelView();
  int16_t keptPick = 0;
  bool confirmed = false;
  if (OutOfFrame != 0) {
    ShowMessage(kMsgNoRoomToJoin);
  } else {
    keptPick = PickedFace;
    PickedFace = 0;
    JoinTargetSolid = 0;
    JoinState = 2;
    ShowGuide(kGuideConfirmJoin);
    const int reply = platform::MsgBox(QStringLiteral("つなぎますか？（位置は後で調整）"),
                                       platform::kYesNo, QStringLiteral("紙凪"));
    ShowGuide(kGuideClear);
    confirmed = reply == platform::kYes;
  }
  if (confirmed) {
    ModelChanged = 1;
    return;
  }
  // Taken back: the part is free again where it stood.
  PartsTable(sel, kPartParent) = 0;
  PartsTable(sel, kPartParentFace) = 0;
  PartsTable(sel, kPartOwnFace) = 0;
  PartsTable(sel, kPartX) = keptX;
  PartsTable(sel, kPartY) = keptY;
  PartsTable(sel, kPartZ) = keptZ;
  JoinFace = -1;
  PickedFace = keptPick;
  DrawModelView();
  ShowGuide(kGuideCancelled);
}
