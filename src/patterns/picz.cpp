/*
 * Lets the user draw around part of a picture and makes that part the pattern of the picked face.
 * Pressing in P2 starts the lasso and keeps a copy of the picture, moving records and marks
 * points, and releasing restores the picture and runs CutOut. CutOut stretches the points'
 * bounding box into P1 at the flattened face's size, saves P1 as a file, registers it in the
 * pattern list and writes its number into the face's attributes. Each early exit ends the lasso
 * and hides the window.
 */
#include "patterns/picz.h"

#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/net_state.h"
#include "patterns/face_colours.h"
#include "patterns/face_template.h"
#include "patterns/pattern_list.h"
#include "patterns/pattern_picture.h"
#include "patterns/texwin.h"
#include "patterns/user_pictures.h"
#include "platform/dialogs.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_view_input.h"

int16_t LassoActive = 0, LassoCount = 0;
// The extra element holds the -1 after a full set of 1024 points.
int16_t LassoX[kLassoCapacity + 1] = {}, LassoY[kLassoCapacity + 1] = {};

namespace {

constexpr int kAreaTwips = platform::PixelsToTwips(kPatternPictureSide + 4); // 300 inside
constexpr int32_t kLassoMark = platform::RGB(255, 0, 0);

// The picture P2 showed before the lasso's marks.
QImage g_beforeMarks;

void EndLasso(Picz &w) {
  LassoActive = 0;
  w.Hide();
  ShowGuide(kGuideClear);
}

} // namespace

Picz::Picz() {
  SetCaption(QStringLiteral("Picture"));
  SetScaleMode(3);
  SetBorderStyle(1);
  // First shown beside the main window.
  Move(TheForm1().Left() + TheForm1().Width(), TheForm1().Top(), 2 * kAreaTwips + 600,
       kAreaTwips + 1200);
  P2.Move(120, 120, kAreaTwips, kAreaTwips);
  P1.Move(240 + kAreaTwips, 120, kAreaTwips, kAreaTwips);
  P1.SetBackColor(platform::RGB(255, 255, 255));
  Label1.Move(120, kAreaTwips + 200, 2 * kAreaTwips + 120, 480);
  Label1.SetCaption(QStringLiteral("マウス等の左ボタンを押しながら、貼り付けたい部分を囲って、"
                                   "ボタンを離してください"));

  P2.MouseDown = [this](int b, int s, float x, float y) { P2_MouseDown(b, s, x, y); };
  P2.MouseMove = [this](int b, int s, float x, float y) { P2_MouseMove(b, s, x, y); };
  P2.MouseUp = [this](int b, int s, float x, float y) { P2_MouseUp(b, s, x, y); };
}

void Picz::P2_MouseDown(int, int, float, float) {
  LassoActive = 1;
  LassoCount = 0;
  LassoX[0] = -1;
  g_beforeMarks = P2.Image().copy();
}

void Picz::P2_MouseMove(int, int, float x, float y) {
  if (LassoActive != 1)
    return;
  // A drag can leave the picture; such points are still recorded, and CutOut then refuses the
  // whole lasso.
  LassoX[LassoCount] = static_cast<int16_t>(std::clamp<double>(std::floor(x), -32768, 32767));
  LassoY[LassoCount] = static_cast<int16_t>(std::clamp<double>(std::floor(y), -32768, 32767));
  ++LassoCount;
  LassoX[LassoCount] = -1;
  // A full lasso stops recording, but releasing the button still cuts out what was gathered.
  if (LassoCount >= kLassoCapacity)
    LassoActive = 0;
  P2.PSet(x, y, kLassoMark);
}

void Picz::P2_MouseUp(int, int, float, float) {
  // The red marks must be gone before CutOut copies from P2, or they would end up in the pattern.
  if (!g_beforeMarks.isNull()) {
    P2.Image() = g_beforeMarks;
    g_beforeMarks = QImage();
    P2.Changed();
  }
  CutOut();
}

void Picz::CutOut() {
  if (LassoCount < kLassoMinPoints) {
    EndLasso(*this);
    return;
  }
  ShowGuide(kGuideWorking);
  // The start values lie outside the picture, so a point on it replaces all four.
  int minX = 9999, minY = 9999, maxX = -1, maxY = -1;
  for (int i = 0; i < LassoCount; ++i) {
    minX = std::min<int>(minX, LassoX[i]);
    maxX = std::max<int>(maxX, LassoX[i]);
    minY = std::min<int>(minY, LassoY[i]);
    maxY = std::max<int>(maxY, LassoY[i]);
  }
  if (maxX >= kPatternPictureSide || maxY >= kPatternPictureSide || minX < 0 || minY < 0) {
    EndLasso(*this);
    return;
  }
  // The piece goes on the face picked last in the model view; a pick of a solid that is no longer
  // listed has no face to go on.
  const int solid = PickCode / 256;
  platform::ListEntries &list = SolidList();
  const int entry = FindSolidListIndex(solid);
  // A negative code needs its own test because -1 / 256 is 0 and would pass for slot 0. SolidTable
  // is read last, once the slot is known to be registered.
  if (PickCode < 0 || !IsRegisteredSlot(solid) || entry < 0 || PickedFace < 0 ||
      PickedFace >= SolidTable(solid, kRowFaceCount)) {
    ShowMessage(kMsgClickAFaceFirst);
    EndLasso(*this);
    return;
  }
  CurrentSolid = static_cast<int16_t>(solid);
  list.SetListIndex(entry);
  PreviewSelectedFace = PickedFace;
  platform::DoEvents();

  // The face is laid flat into the model window's scratch picture, never over an open painting.
  const int16_t keepTarget = PatternTarget;
  PatternTarget = kTargetScratch;
  PrepareFaceForPattern();
  PatternTarget = keepTarget;
  const int tw = TemplateMax.X - TemplateMin.X, th = TemplateMax.Y - TemplateMin.Y;
  // Proportions are not kept: a box of 100 by 50 on a face of 200 by 200 grows twice across and
  // four times down.
  const int bw = maxX - minX, bh = maxY - minY;
  for (int y = 0; y <= th; y += kPatternPictureSide)
    for (int x = 0; x <= tw; x += kPatternPictureSide)
      platform::StretchBlt(P1, x, y, tw, th, P2, minX, minY, bw, bh);
  P1.Refresh();

  // Set again before the attributes are read, since the events run above can change this shared
  // variable.
  CurrentSolid = static_cast<int16_t>(solid);
  const int16_t patternNo = GetFaceAttr(PickedFace, kAttrPattern);
  CurrentPatternFile.clear();
  if (patternNo > 0) {
    int16_t slot = static_cast<int16_t>(patternNo - 1);
    ParsePatternEntry(slot);
    CurrentPatternFile = PatternFields[1];
  }
  ToolPictureSlot chosen;
  if (!ChooseToolPictureSlot(patternNo, CurrentPatternFile, QString::fromLatin1(kCutOutPrefix),
                             chosen)) {
    ShowMessage(kMsgNoMoreEntries);
    EndLasso(*this);
    return;
  }
  // The file is written before the list and the face are touched, so a failed save leaves both as
  // they were.
  const QString path =
      SaveToolPicture(P1.Image(), QString::fromLatin1(kCutOutPrefix), chosen.fileNo);
  if (path.isEmpty()) {
    // EndLasso is not used here because it would replace this guide with kGuideClear.
    ShowGuide(kGuideCancelled);
    LassoActive = 0;
    Hide();
    return;
  }
  RegisterUserPicture(chosen.slot, path);
  CurrentSolid = static_cast<int16_t>(SelectedSolidSlot());
  SetFaceAttr(PickedFace, kAttrPattern, static_cast<int16_t>(chosen.slot + 1));
  SetFaceAttr(PickedFace, kAttrGreenBlue, 0);
  SetFaceAttr(PickedFace, kAttrRed, 0);
  // The piece was drawn from P1's corner, so the template's minimum becomes the pattern's offset.
  SetFaceAttr(PickedFace, kAttrPatternDX, TemplateMin.X);
  SetFaceAttr(PickedFace, kAttrPatternDY, TemplateMin.Y);
  SetFaceAttr(PickedFace, kAttrSinglePicture, 0);
  ModelChanged = 1;
  LassoActive = 0;
  Hide();
  PatternPage = kFirstToolPictureSlot / kThumbsPerPage;
  TheTexWin().bar1.SetValue(PatternPage);
  // DisplayMode is 2 for this redraw and goes to 1 only after the pending events have run.
  DisplayMode = 2;
  ApplyEditModePen();
  DrawModelView();
  RefreshEditCanvas(-1);
  platform::DoEvents();
  DisplayMode = 1;
  ShowGuide(kGuideClear);
}
