// The model window's pattern commands.
#include "patterns/model_pattern_commands.h"

#include <vector>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "patterns/face_colours.h"
#include "patterns/face_tools.h"
#include "patterns/pattern_list.h"
#include "patterns/pattern_picture.h"
#include "patterns/picz.h"
#include "patterns/texwin.h"
#include "patterns/user_pictures.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_view_input.h"
#include "view/model_window.h"
#include "view/preview_window.h"

namespace {

constexpr int kColourSwatches = 5;
constexpr int32_t kSwatchColours[kColourSwatches] = {
    platform::RGB(255, 255, 255), platform::RGB(255, 128, 128), platform::RGB(255, 255, 128),
    platform::RGB(128, 255, 128), platform::RGB(128, 128, 255)};
constexpr int16_t kSwatchPatterns[4] = {18, 46, 26, 37};

// Splits the colour from the low byte up: 0x8040FF is passed on as 255, 64, 128.
FaceColourAttrs EncodeColour(int32_t c) {
  return EncodeFaceColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Calls f for the faces of registered solids in list order, which also settles ties in
// MostCommonFaceLook. The list position is not the slot; the slot comes from ItemData.
template <class F> void ForEachListedFace(F f) {
  const platform::ListEntries &list = SolidList();
  for (int i = 0; i < list.ListCount(); ++i) {
    const int slot = list.ItemData(i);
    if (!IsRegisteredSlot(slot))
      continue;
    for (int face = 0; face < SolidTable(slot, kRowFaceCount); ++face)
      f(slot, face);
  }
}

// The restyle with a redraw of the model view and the canvas.
void RestyleAndRedraw(const FaceLookType &target, const RestyleType &with) {
  SaveUndoSnapshot();
  RestyleFaces(target, with);
  // No part counts as picked after a restyle; Command12_Click, for one, then asks for a face
  // first.
  SelectedPart = -1;
  if (PreviewWindowVisible()) {
    platform::DoEvents();
    ClearPreview();
  }
  DrawModelView();
  RefreshEditCanvas(-1);
  ShowGuide(kGuideRestyled);
}

void DrawWithPatterns() {
  platform::DoEvents();
  // Mode 2 holds only while the two views are drawn. It is set before the pen and the drawing that
  // follow, and ends as 1 whatever it was before.
  DisplayMode = 2;
  ApplyEditModePen();
  DrawModelView();
  RefreshEditCanvas(-1);
  DisplayMode = 1;
  ShowGuide(kGuideRestyled);
}

void ShowPickButtons(TexWin &w, bool on) {
  for (platform::CommandButton *b : {&w.Command5, &w.Command6, &w.Command1, &w.Command2}) {
    b->SetVisible(on);
    b->SetEnabled(on);
  }
}

} // namespace

// Sets CurrentSolid as a side effect, because GetFaceAttr takes only the face number. Callers that
// need another current solid must set it afterwards. A slot out of range gives the all-zero look
// and leaves CurrentSolid alone.
FaceLookType FaceLookOf(int solid, int face) {
  if (solid < 0 || solid >= kSolidSlots)
    return {};
  CurrentSolid = static_cast<int16_t>(solid);
  return {GetFaceAttr(face, kAttrGreenBlue), GetFaceAttr(face, kAttrRed),
          GetFaceAttr(face, kAttrPattern)};
}

FaceLookType MostCommonFaceLook() {
  // One entry per distinct look, in the order first met. Once kMaxFaceLooks entries exist, faces
  // with a new look are not counted, while known looks still are.
  std::vector<std::pair<FaceLookType, int>> looks;
  ForEachListedFace([&looks](int slot, int face) {
    const FaceLookType look = FaceLookOf(slot, face);
    for (auto &[known, count] : looks)
      if (known == look) {
        ++count;
        return;
      }
    if (static_cast<int>(looks.size()) < kMaxFaceLooks)
      looks.emplace_back(look, 1);
  });
  // Remains the all-zero look when no face is listed.
  FaceLookType best;
  int bestCount = 0;
  for (const auto &[look, count] : looks)
    if (count > bestCount) {
      best = look;
      bestCount = count;
    }
  return best;
}

int RestyleFaces(const FaceLookType &target, const RestyleType &with) {
  int changed = 0;
  ForEachListedFace([&](int slot, int face) {
    if (!(FaceLookOf(slot, face) == target))
      return;
    CurrentSolid = static_cast<int16_t>(slot);
    // Colour and pattern exclude each other, so all three attributes are written: swatch 5 stores
    // 0, 0, 18, and a colour swatch stores its two colour values and pattern 0.
    SetFaceAttr(face, kAttrGreenBlue, with.colour ? with.colourAttrs.attr1 : int16_t{0});
    SetFaceAttr(face, kAttrRed, with.colour ? with.colourAttrs.attr2 : int16_t{0});
    SetFaceAttr(face, kAttrPattern, with.colour ? int16_t{0} : with.patternNo);
    ++changed;
  });
  return changed;
}

// Swatches 0 to 4 are colours and 5 to 8 patterns: swatch 6 takes kSwatchPatterns[1], which is 46.
// The index must lie in 0 to 8, as it is not checked here.
RestyleType PaletteReplacement(int swatch) {
  RestyleType with;
  if (swatch < kColourSwatches) {
    with.colour = true;
    with.colourAttrs = EncodeColour(kSwatchColours[swatch]);
  } else {
    with.patternNo = kSwatchPatterns[swatch - kColourSwatches];
  }
  return with;
}

void PaintPatternPalette(Model &window) {
  // The colour swatches by the colours they show; the pattern swatches by their entries' names.
  static const char *const colourNames[kColourSwatches] = {"白", "うすい赤", "うすい黄", "うすい緑",
                                                           "うすい青"};
  for (int i = 0; i < window.tex.Count(); ++i) {
    platform::PictureBox &swatch = window.tex[i];
    if (i < kColourSwatches) {
      swatch.SetBackColor(kSwatchColours[i]);
      swatch.SetAccessibleName(QStringLiteral("色 ") + QString::fromUtf8(colourNames[i]));
      continue;
    }
    const int patternNo = kSwatchPatterns[i - kColourSwatches];
    // A fallback name, kept when the entry below cannot be parsed or has a blank name.
    swatch.SetAccessibleName(QStringLiteral("もよう %1").arg(patternNo));
    // Pattern numbers count from 1 and entries from 0, so pattern 18 is read from entry 17.
    int16_t slot = static_cast<int16_t>(patternNo - 1);
    if (ParsePatternEntry(slot) != 0)
      continue;
    if (!PatternFields[2].trimmed().isEmpty())
      swatch.SetAccessibleName(QStringLiteral("もよう ") + PatternFields[2].trimmed());
    const QImage picture = platform::LoadPicture(platform::RealPath(PatternFields[1]));
    if (!picture.isNull())
      platform::PaintPicture(swatch, picture, 0, 0, swatch.ScaleWidth(), swatch.ScaleHeight());
  }
}

void Model::M_BTN5_Click() {
  if (JobRunning == 1)
    return;
  platform::DoEvents();
  // Without a usable pick the command works on the most common look instead of the picked face's.
  const bool noPick = (PickedFace < 0 && SelectedPart < 1) || PickCode < 1;
  const FaceLookType target =
      noPick ? MostCommonFaceLook() : FaceLookOf(PickCode / 256, PickedFace);
  ShowGuide(kGuideRestyleHow);
  // Must follow the look-up above, which moves CurrentSolid. Clearing the low byte first makes
  // negative codes round down: 773 gives 768 / 256 = 3, and -1 gives -256 / 256 = -1, where plain
  // division would give 0.
  CurrentSolid = static_cast<int16_t>((PickCode & ~0xFF) / 256);
  PreviewSelectedFace = PickedFace;
  if (const int entry = FindSolidListIndex(CurrentSolid); entry >= 0)
    SolidList().SetListIndex(entry);

  const int reply = platform::MsgBox(QStringLiteral("もようをつけますか？"),
                                     platform::kYesNoCancel | platform::kQuestion);
  if (reply == platform::kCancel) {
    ShowGuide(kGuideCancelled);
    return;
  }
  if (reply == platform::kNo) {
    if (platform::MsgBox(QStringLiteral("色をつけますか？"),
                         platform::kYesNo | platform::kQuestion) != platform::kYes) {
      ShowGuide(kGuideCancelled);
      return;
    }
    // With no picked face the colour information is shown for zeros.
    FaceLookType shown;
    if (PickedFace >= 0)
      shown = FaceLookOf(PickCode / 256, PickedFace);
    ShowFaceColourInfo(shown.a1, shown.a2);
    int colour = 0;
    if (!platform::ShowColorDialog(colour)) {
      ShowGuide(kGuideCancelled);
      return;
    }
    ShowGuide(kGuideClear);
    RestyleType with;
    with.colour = true;
    with.colourAttrs = EncodeColour(colour);
    RestyleAndRedraw(target, with);
    DrawWithPatterns();
    return;
  }

  ShowGuide(kGuideChooseAPattern);
  TexWin &menu = TheTexWin();
  for (platform::CommandButton *b : {&menu.Command5, &menu.Command6}) {
    b->SetVisible(false);
    b->SetEnabled(false);
  }
  // Starts at 1 and is read back below as the chosen pattern number.
  PatternPickMode = 1;
  menu.Show(1, &TheModel());
  // Asked for again instead of using `menu`, since the window may have been unloaded while it was
  // open.
  if (platform::IsLoaded<TexWin>())
    ShowPickButtons(TheTexWin(), true);
  // Tested before PatternPickMode, which may still hold its starting 1 and would then be taken for
  // pattern 1.
  if (ThumbnailClicked == 0) {
    ShowGuide(kGuideClear);
    PatternPickMode = 0;
    return;
  }
  ClearFacePatternMarks();
  if (PatternPickMode <= 0) {
    PatternPickMode = 0;
    ShowGuide(kGuideCancelled);
    return;
  }
  RestyleType with;
  // Read before PatternPickMode is reset to 0 below.
  with.patternNo = PatternPickMode;
  RestyleAndRedraw(target, with);
  PatternPickMode = 0;
  DrawWithPatterns();
}

void Model::tex_Click(int index) {
  if (JobRunning == 1)
    return;
  // Taken before RestyleFaces, which changes the attributes without a snapshot of its own.
  SaveUndoSnapshot();
  const RestyleType with = PaletteReplacement(index);
  FaceLookType target;
  // The solid is the pick code divided by 256, so 773 means slot 3. If any of the three tests
  // fails, the most common look is restyled.
  if (PickedFace >= 0 && SelectedPart >= 1 && PickCode >= 0) {
    target = FaceLookOf(PickCode / 256, PickedFace);
    CurrentSolid = static_cast<int16_t>(PickCode / 256);
    PreviewSelectedFace = PickedFace;
  } else {
    target = MostCommonFaceLook();
  }
  const int changed = RestyleFaces(target, with);
  // Unlike M_BTN5_Click, which redraws twice, the palette draws once, directly in mode 2.
  DisplayMode = 2;
  SelectedPart = -1;
  ApplyEditModePen();
  platform::DoEvents();
  RefreshEditCanvas(-1);
  DrawModelView();
  DisplayMode = 1;
  // The guide line has no text for it; a listener is told what the swatch changed.
  GuideTextShown(
      QStringLiteral("%1を面 %2 個につけました").arg(tex[index].AccessibleName()).arg(changed));
}

void Model::Command12_Click() {
  if (SelectedPart <= 0) {
    ShowMessage(kMsgClickAFaceFirst);
    return;
  }
  SaveUndoSnapshot();
  const QString path = platform::ShowOpenDialog(
      QStringLiteral("画像の選択"), QStringLiteral("Picture (*.jpg)|*.jpg|BMP file (*.bmp)|*.bmp"),
      QString());
  const QImage picture =
      path.isEmpty() ? QImage() : platform::LoadPicture(platform::RealPath(path));
  // A cancelled dialog leaves the path empty and an unreadable file gives a null picture, so both
  // end here, with the cut-out window hidden if it was loaded.
  if (picture.isNull()) {
    if (platform::IsLoaded<Picz>())
      ThePicz().Hide();
    ShowGuide(kGuideClear);
    return;
  }
  Picz &cutOut = ThePicz();
  cutOut.Show();
  // Only the size on screen is fitted; the copy below still reads the whole source picture and
  // scales it into the top left of P2.
  const QSize fit = FitPictureSize(picture.width(), picture.height());
  cutOut.P2.Cls();
  const platform::Bitmap source(picture);
  platform::StretchBlt(cutOut.P2, 0, 0, fit.width(), fit.height(), source, 0, 0, picture.width(),
                       picture.height());
  ShowGuide(kGuideCutOutHowTo);
  platform::DoEvents();
}
