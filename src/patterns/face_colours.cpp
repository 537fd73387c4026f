/*
 * Runs the colour dialogue for one selected face and stores the answer as two face attributes,
 * then offers the same change for the whole solid. SetFaceColour drives it: it reads the current
 * attributes for the guide line, saves an undo snapshot, asks, and writes through WriteColour.
 * Cancelling the colour dialog leads to the removal questions instead, where zeros are written.
 * The writes go through the shared CurrentSolid, which is left at the slot last written.
 */
#include "patterns/face_colours.h"

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

namespace {

constexpr int16_t kRedrawCanvas = -1;

// Writes both colour attributes to one face of `slot`.
void WriteColour(int slot, int face, int16_t a1, int16_t a2) {
  CurrentSolid = static_cast<int16_t>(slot);
  SetFaceAttr(face, kAttrGreenBlue, a1);
  // Set again so that the second write does not depend on what the first call leaves in
  // CurrentSolid.
  CurrentSolid = static_cast<int16_t>(slot);
  SetFaceAttr(face, kAttrRed, a2);
}

// The same attributes on every face of the solid; nothing for the work slot.
void WriteColourToAllFaces(int slot, int16_t a1, int16_t a2) {
  if (slot <= 0 || slot >= kSolidSlots)
    return;
  const int faces = SolidTable(slot, kRowFaceCount);
  for (int f = 0; f < faces; ++f)
    WriteColour(slot, f, a1, a2);
}

bool AskYes(const QString &question, int defaultButton = 0) {
  const int reply =
      platform::MsgBox(question, platform::kYesNo | platform::kQuestion | defaultButton);
  // The guide is cleared after either reply, so a hint shown before the question does not outlive
  // it.
  ShowGuide(kGuideClear);
  return reply == platform::kYes;
}

} // namespace

QString FaceColourText(int16_t a1, int16_t a2) {
  const QString end = QStringLiteral("\n\r");
  // A blue of 128 or more makes a1 negative: green 16 and blue 200 are stored as -14320, which
  // reads as 51216 unsigned and gives 200 back.
  const int blue = (platform::AsUnsigned16(a1) & 65280) / 256;
  return QStringLiteral(" 色をクリックしてください。") + end + QStringLiteral("・現在の色は…") +
         end + QStringLiteral("赤(R)：") + platform::NumText(static_cast<int>(a2)) + end +
         QStringLiteral("緑(G)：") + platform::NumText(a1 & 255) + end + QStringLiteral("青(B)：") +
         platform::NumText(blue) + end;
}

void ShowFaceColourInfo(int16_t &a1, int16_t &a2) {
  if (a1 == 0 && a2 == 0) {
    ShowGuide(kGuideWhichColour);
    return;
  }
  SetGuideLabel(FaceColourText(a1, a2));
}

void SetFaceColour() {
  Form1 &form = TheForm1();
  form.Picture4.SetAutoRedraw(true);
  RefreshEditCanvas(kRedrawCanvas);
  if (form.olist.ListIndex() < 0) {
    platform::MsgBox(QStringLiteral("モデルがありません"));
    return;
  }
  const int slot = form.olist.ItemData(form.olist.ListIndex());
  if (slot < 0 || slot >= kSolidSlots)
    return;
  const int face = PreviewSelectedFace;
  CurrentSolid = static_cast<int16_t>(slot);
  int16_t a1 = GetFaceAttr(face, kAttrGreenBlue);
  int16_t a2 = GetFaceAttr(face, kAttrRed);
  ShowFaceColourInfo(a1, a2);
  // Taken before any write, so one snapshot covers both the single face and the whole solid; it is
  // also taken when the user then cancels.
  SaveUndoSnapshot();

  int colour = 0;
  const bool chosen = platform::ShowColorDialog(colour);
  ShowGuide(kGuideClear);
  form.Picture4.Cls();
  if (chosen) {
    // The dialog's colour holds red in the lowest byte: 0xC81080 splits into red 128, green 16,
    // blue 200.
    const int red = colour & 255, green = (colour >> 8) & 255, blue = (colour >> 16) & 255;
    const FaceColourAttrs attrs = EncodeFaceColour(red, green, blue);
    WriteColour(slot, face, attrs.attr1, attrs.attr2);
    RefreshEditCanvas(kRedrawCanvas);
    ShowGuide(kGuideColourAllFaces);
    if (AskYes(QStringLiteral("すべての面に色をつけますか？")))
      WriteColourToAllFaces(slot, attrs.attr1, attrs.attr2);
    RefreshEditCanvas(kRedrawCanvas);
    // Removal starts with the second button, No, as the default, so pressing Enter after a
    // cancelled dialog keeps the colour.
    DrawModelView();
  } else if (AskYes(QStringLiteral("面の色を消しますか？"), platform::kDefaultButton2)) {
    WriteColour(slot, face, 0, 0);
    RefreshEditCanvas(kRedrawCanvas);
    if (AskYes(QStringLiteral("すべての面に色を消しますか？")))
      WriteColourToAllFaces(slot, 0, 0);
  }
  ShowGuide(kGuideClear);
  RefreshEditCanvas(kRedrawCanvas);
  form.SetFocus();
}
