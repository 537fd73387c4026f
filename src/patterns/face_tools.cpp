/*
 * Starts the two ways of decorating the face in PreviewSelectedFace: choosing a pattern beside a
 * preview, or painting on the face's template. Both take an undo snapshot before drawing and set
 * PatternTarget first, since the template goes into whichever picture it names. Painting ends by
 * copying the solid, face, template origin and pattern file into the Tablet variables, which tie
 * the finished picture to its face.
 */
#include "patterns/face_tools.h"

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "nets/net_state.h"
#include "patterns/face_colours.h"
#include "patterns/face_template.h"
#include "patterns/pattern_list.h"
#include "patterns/pattern_picture.h"
#include "patterns/pattern_windows.h"
#include "patterns/tablet.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

int16_t SkipPatterns = 0;

namespace {

constexpr int32_t kNoColourFill = platform::RGB(190, 205, 205);

} // namespace

void OpenPatternToolsForFace() {
  PatternTarget = kTargetPreviewWindow;
  TilePatternMode = 0;
  ShowGuide(kGuideChooseAPattern);
  TexWin &menu = TheTexWin();
  menu.Show();
  SaveUndoSnapshot();
  PatternTargetSurface(kTargetPreviewWindow).Cls();
  // Cleared before the menu gets the focus, so that the test at the end can tell whether
  // activation has already shown the face's page.
  PatternPageSynced = 0;
  RedrawFacePreview();
  // Beside the menu, which keeps the keys: the focus goes to the menu below all the same.
  Thettest().ShowBeside();
  PatternApplyPending = 1;
  if (platform::IsLoaded<TexWin>()) {
    TheTexWin().SetFocus();
    // The face's page is shown when the window becomes active; a window system that does not
    // activate it (or a headless run) gets the same here.
    if (PatternPageSynced != 1)
      TheTexWin().Form_Activate();
  }
}

void OpenPaintingForFace() {
  SaveUndoSnapshot();
  HidePatternWindows();
  PatternTarget = kTargetPreviewWindow;
  TilePatternMode = 0;
  SaveUndoSnapshot();
  const QImage blank =
      platform::LoadPicture(platform::RealPath(AppPath + QStringLiteral("/blank300.bmp")));
  if (blank.isNull()) {
    platform::MsgBox(QStringLiteral("blank300.bmp を読み込めません。"), platform::kCritical);
    return;
  }
  Tablet &tablet = TheTablet();
  platform::PictureBox &area = tablet.P2;
  area.SetPicture(blank);
  area.Line(0, 0, 300, 300, 0, platform::LineKind::FilledBox);
  area.SetPicture(area.Image());
  area.Cls();

  PatternPageSynced = 0;
  PatternTarget = kTargetTablet;
  TabletFaceColour = -1;
  PrepareFaceForPattern();
  ApplyFacePattern();
  // Kept in a local because PrepareFaceForPattern leaves CurrentSolid at 0: the attribute reads
  // need it set again, and the second call below clears it once more.
  const int solid = SelectedSolidSlot();
  CurrentSolid = static_cast<int16_t>(solid);
  const bool patterned = GetFaceAttr(PreviewSelectedFace, kAttrPattern) >= 1;
  if (!patterned) {
    // Green is the low byte and blue the high one: 0x8040 gives green 64 and blue 128. A colour of
    // 0 counts as none and is filled with kNoColourFill.
    const uint16_t gb = static_cast<uint16_t>(GetFaceAttr(PreviewSelectedFace, kAttrGreenBlue));
    const int red = GetFaceAttr(PreviewSelectedFace, kAttrRed) & 0xFF;
    const int32_t colour = platform::RGB(red, gb & 0xFF, (gb & 0xFF00) >> 8);
    TabletFaceColour = colour == 0 ? kNoColourFill : colour;
    PrepareFaceForPattern();
  }
  // The painting is stored on this face whatever the canvas selects meanwhile.
  TabletSolid = static_cast<int16_t>(solid);
  TabletFace = PreviewSelectedFace;
  TabletOriginX = TabletPatternOrigin.X;
  TabletOriginY = TabletPatternOrigin.Y;
  TabletPatternFile = patterned ? CurrentPatternFile : QString();
  area.SetPicture(area.Image());
  tablet.Show();
}

void HidePaintingWindow() {
  if (platform::IsLoaded<Tablet>())
    TheTablet().Hide();
}

void ClearFacePatternMarks() { MarkedFaces.Fill(0); }
