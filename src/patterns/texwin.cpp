/*
 * Shows the pattern list a page at a time and gives the chosen pattern to faces, or returns a
 * pattern number to a waiting pick. A thumbnail click on a registered slot sets the current slot
 * and preview number, marks the selected face in MarkedFaces and previews the pattern; OK then
 * writes the marks to the solid and Cancel drops them. Adding, renaming and deleting work on the
 * slot that Slot() derives from page and thumbnail. Face attributes go through CurrentSolid, so it
 * has to be set first. While PatternPickMode is not 0, thumbnail clicks, OK and Cancel leave the
 * faces untouched.
 */
#include "patterns/texwin.h"

#include <algorithm>
#include <vector>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "nets/net_state.h"
#include "patterns/face_template.h"
#include "patterns/pattern_list.h"
#include "patterns/pattern_picture.h"
#include "patterns/pattern_windows.h"
#include "patterns/ttest.h"
#include "patterns/user_pictures.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

int16_t PatternPickMode = 0;
int16_t ThumbnailClicked = 0;
int16_t SlotChosen = 0;

namespace {

constexpr int kThumbSide = 1200; // twips
constexpr int kThumbPitch = 1440;
constexpr int kThumbColumns = 5;
constexpr int kMargin = 240;
constexpr int kFrameInset = 14;
constexpr int kFrameGrowth = 30;
constexpr int32_t kFrameColour = 0xFF0000; // RGB(0, 0, 255)
constexpr char kUnregistered[] = "（未登録）";

// Kept across unloading: the window's place at its last close.
int g_rememberedLeft = 0, g_rememberedTop = 0;
bool g_framed = false; // a frame was drawn since the window was loaded

// Slots are numbered from 0 across the pages: at ten to a page, page 3 and thumbnail 4 give slot
// 34.
int Slot() { return PatternPage * kThumbsPerPage + SelectedThumb; }

// The solid the window works on, re-read from the main window's list.
int ReadCurrentSolid() {
  CurrentSolid = static_cast<int16_t>(SelectedSolidSlot());
  return CurrentSolid;
}

int FaceCount(int solid) { return SolidTable(solid, kRowFaceCount); }

// Clears the pattern, its offsets and the single-picture flag of one face of `solid`.
void ClearFacePattern(int solid, int face) {
  CurrentSolid = static_cast<int16_t>(solid);
  // This counts on the pattern, its two offsets and the single-picture flag having consecutive
  // attribute numbers, with the flag last.
  for (int attr = kAttrPattern; attr <= kAttrSinglePicture; ++attr)
    SetFaceAttr(face, attr, 0);
}

void PutPatternOnFace(int solid, int face, int16_t patternNo) {
  CurrentSolid = static_cast<int16_t>(solid);
  SetFaceAttr(face, kAttrPattern, patternNo);
  for (int attr : {kAttrPatternDX, kAttrPatternDY, kAttrSinglePicture, 1, 2})
    SetFaceAttr(face, attr, 0);
}

// Every solid of the main window's list, in list order.
template <class F> void ForEachListedSolid(F f) {
  const platform::ListEntries &list = SolidList();
  for (int i = 0; i < list.ListCount(); ++i) {
    // ItemData holds the solid's slot, which need not equal its position in the list. Entries
    // whose slot is not registered are passed over.
    const int slot = list.ItemData(i);
    if (IsRegisteredSlot(slot))
      f(slot);
  }
}

int Ask(const QString &question, int buttons) {
  return platform::MsgBox(question, buttons | platform::kQuestion);
}

// The picture's file name in an entry that names it by an absolute path (a user's picture);
// empty for a picture of the installation's pattern folder.
QString UserPictureOfEntry(const QString &entry) {
  QString fields[kPatternFieldCount];
  SplitPatternEntry(entry, fields);
  return IsAbsolutePicturePath(fields[1]) ? fields[1] : QString();
}

} // namespace

TexWin::TexWin() {
  SetCaption(QStringLiteral("もようのメニュー"));
  SetBorderStyle(1);
  const int w = kMargin * 2 + kThumbPitch * kThumbColumns + 400;
  Move(Left(), Top(), w, 5300);
  frameMark.SetBackStyle(1);
  frameMark.SetBackColor(kFrameColour);
  frameMark.SetVisible(false);
  for (int i = 0; i < kThumbsPerPage; ++i) {
    // Five to a row: thumbnail 7 is in column 2, row 1, at left 3120, top 1680.
    tex[i].Move(kMargin + (i % kThumbColumns) * kThumbPitch,
                kMargin + (i / kThumbColumns) * kThumbPitch, kThumbSide, kThumbSide);
    tex[i].SetBorderStyle(0);
  }
  const int right = kMargin + kThumbPitch * kThumbColumns;
  bar1.Move(right, kMargin, 255, kThumbPitch * 2 - 240);
  bar1.SetMin(0);
  bar1.SetMax(kLastPatternPage);
  page.Move(right - 150, kMargin + kThumbPitch * 2 - 150, 600, 330);
  page.SetLocked(true);
  info.Move(kMargin, 3260, 4200, 330);
  Command1.SetCaption(QStringLiteral("新規(ファイル)"));
  Command7.SetCaption(QStringLiteral("新規(貼り付け)"));
  Command2.SetCaption(QStringLiteral("削除"));
  Command3.SetCaption(QStringLiteral("ＯＫ(&Y)"));
  Command4.SetCaption(QStringLiteral("キャンセル(&N)"));
  Command4.SetCancel(true);
  Command5.SetCaption(QStringLiteral("もよう消す"));
  Command6.SetCaption(QStringLiteral("全部の面"));
  Command1.Move(kMargin, 3720, 1500, 420);
  Command7.Move(kMargin + 1560, 3720, 1500, 420);
  Command2.Move(kMargin + 3120, 3720, 900, 420);
  Command5.Move(kMargin + 4080, 3720, 1200, 420);
  Command6.Move(kMargin + 5340, 3720, 1200, 420);
  Command3.Move(4560, 3200, 1200, 420);
  Command4.Move(5820, 3200, 1200, 420);
  texwin_pop.SetVisible(false);

  for (int i = 0; i < kThumbsPerPage; ++i)
    tex[i].Click = [this, i] { tex_Click(i); };
  bar1.Change = [this] { bar1_Change(); };
  info.GotFocus = [this] { info_GotFocus(); };
  info.KeyPress = [this](int &k) { info_KeyPress(k); };
  Command1.Click = [this] { Command1_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  clip_past.Click = [this] { clip_past_Click(); };
  clip_copy.Click = [this] { clip_copy_Click(); };
  std::vector<platform::PictureBox *> boxes;
  for (int i = 0; i < tex.Count(); ++i)
    boxes.push_back(&tex[i]);
  texKeys = std::make_unique<platform::PictureGroup>(boxes, [](int) { return true; });
  texKeys->SetAccessibleName(QStringLiteral("もよう"));
  bar1.SetAccessibleName(QStringLiteral("ページ"));
  page.SetAccessibleName(QStringLiteral("ページ番号"));
  info.SetAccessibleName(QStringLiteral("もようの名前"));
}

void TexWin::Form_Load() {
  g_framed = false;
  frameMark.SetVisible(false);
  Move(g_rememberedLeft, g_rememberedTop, Width(), Height());
  // With the flag at 0 the first activation turns to the page of the selected face's pattern. The
  // marks are cleared so that OK cannot apply choices from an earlier loading.
  PatternPageSynced = 0;
  MarkedFaces.Fill(0);
}

void TexWin::Form_QueryUnload(int &, int unloadMode) {
  // Just the close box is handled here; for other kinds of unloading the pick and the remembered
  // place stay as they are.
  if (unloadMode != platform::kCloseBox)
    return;
  if (PatternPickMode != 0) {
    // Closing the window during a pick answers it as Cancel does.
    ThumbnailClicked = 0;
    PatternPickMode = -1;
  }
  HidePatternWindows();
  g_rememberedLeft = Left();
  g_rememberedTop = Top();
  PatternPageSynced = 0;
}

void TexWin::Form_Activate() {
  SlotChosen = 0;
  ThumbnailClicked = 0;
  const int solid = ReadCurrentSolid();
  if (solid < 1) {
    HidePatternWindows();
    return;
  }
  // The jump to the face's own pattern is made once, until PatternPageSynced is reset; later
  // activations keep the page the user turned to. Pattern 23 is slot 22, thus page 2, thumbnail 2.
  if (PatternPageSynced != 1) {
    const int16_t n = GetFaceAttr(PreviewSelectedFace, kAttrPattern);
    if (n > 0 && n <= kLastPatternNo) {
      CurrentPatternSlot = static_cast<int16_t>(n - 1);
      PatternPage = static_cast<int16_t>((n - 1) / kThumbsPerPage);
      SelectedThumb = static_cast<int16_t>(n - 1 - kThumbsPerPage * PatternPage);
      page.SetText(platform::NumText(static_cast<int>(PatternPage)));
      // PatternPage already holds this value, so bar1_Change returns at once and the page is
      // loaded by the call below, not twice.
      bar1.SetValue(PatternPage);
      ShowPatternPage();
      selebox();
    } else {
      CurrentPatternSlot = 0;
      ShowPatternPage();
    }
  }
  PatternPageSynced = 1;
  if (PatternThumbsDue)
    ShowPatternPage();
}

void TexWin::Form_MouseDown(int button, int, float, float) {
  if (button == platform::kRightButton)
    PopupMenu(texwin_pop);
}

// The position window beside the menu, where the pattern is placed by the arrow keys.
platform::Form *TexWin::KeyPartner() { return platform::IsLoaded<ttest>() ? &Thettest() : nullptr; }

void TexWin::ShowThumbnails() {
  for (int i = 0; i < kThumbsPerPage; ++i)
    tex[i].SetAccessibleName(PatternPageNames[i]);
  // Names and the info text are updated even while the pictures are due; the boxes then keep what
  // they showed. A slot with no thumbnail is left white.
  for (int i = 0; i < kThumbsPerPage && !PatternThumbsDue; ++i) {
    platform::PictureBox &t = tex[i];
    t.Image().fill(Qt::white);
    t.Changed();
    if (!PatternPageThumbs[i].isNull())
      platform::PaintPicture(t, PatternPageThumbs[i], 0, 0, t.ScaleWidth(), t.ScaleHeight());
  }
  info.SetText(PatternPageInfo);
}

void TexWin::selebox() {
  // The clamp keeps the index inside tex. The frame is a larger label around the box: a thumbnail
  // from 240 to 1440 gets a frame from 226 to 1456.
  const platform::PictureBox &t = tex[std::clamp<int>(SelectedThumb, 0, kThumbsPerPage - 1)];
  frameMark.Move(t.Left() - kFrameInset, t.Top() - kFrameInset, t.Width() + kFrameGrowth,
                 t.Height() + kFrameGrowth);
  frameMark.SetVisible(true);
  g_framed = true;
  SlotChosen = 1;
}

void TexWin::bar1_Change() {
  // Code that sets PatternPage before moving the bar ends here. SelectedThumb is left alone on a
  // page turn, so Slot() then means the same position on the new page.
  if (bar1.Value() == PatternPage)
    return;
  PatternPage = static_cast<int16_t>(bar1.Value());
  page.SetText(platform::NumText(static_cast<int>(PatternPage)));
  ShowPatternPage();
}

void TexWin::tex_Click(int i) {
  ThumbnailClicked = 1;
  // A pick touches no face: it records the number for OK to return, with 0 for an unregistered
  // slot.
  if (PatternPickMode != 0) {
    SelectedThumb = static_cast<int16_t>(i);
    int16_t slot = static_cast<int16_t>(Slot());
    CurrentPatternSlot = slot;
    PreviewPatternNo = static_cast<int16_t>(slot + 1);
    if (ParsePatternEntry(slot) != 0)
      PreviewPatternNo = 0;
    selebox();
    TellChosenPattern(PreviewPatternNo != 0 ? PatternFields[2] : QString::fromUtf8(kUnregistered));
    return;
  }
  const int solid = ReadCurrentSolid();
  SelectedThumb = static_cast<int16_t>(i);
  const int16_t oldSlot = CurrentPatternSlot;
  int16_t slot = static_cast<int16_t>(Slot());
  CurrentPatternSlot = slot;
  PreviewPatternNo = static_cast<int16_t>(slot + 1);
  // An empty slot has no pattern to give, so CurrentPatternSlot goes back to the previous one and
  // the pattern number is 0. SelectedThumb still points at the empty box, which lets clipbord_p
  // add a picture there.
  if (ParsePatternEntry(slot) != 0) {
    info.SetText(QString::fromUtf8(kUnregistered));
    CurrentPatternSlot = oldSlot;
    PreviewPatternNo = 0;
  } else {
    info.SetText(PatternFields[2]);
    QString picture = PatternFields[1];
    LoadPatternPicture(picture);
    // Marks gather while the selection moves from face to face, and OK applies them together. The
    // value is the pattern number, so 0 can mean no mark.
    if (PreviewSelectedFace >= 0 && PreviewSelectedFace < kMarkedFaceCount)
      MarkedFaces[PreviewSelectedFace] = static_cast<int16_t>(slot + 1);
    if (solid > 0 && PreviewSelectedFace >= 0 && PreviewSelectedFace < FaceCount(solid)) {
      CurrentSolid = static_cast<int16_t>(solid);
      // The offsets are zeroed on the face itself, but PreviewFaceWithPattern lends it the pattern
      // just for the drawing and then puts its own back.
      SetFaceAttr(PreviewSelectedFace, kAttrPatternDX, 0);
      SetFaceAttr(PreviewSelectedFace, kAttrPatternDY, 0);
      PreviewFaceWithPattern(static_cast<int16_t>(slot + 1));
    }
  }
  selebox();
  TellChosenPattern(info.Text());
}

// The thumbnail keeps the focus as it is chosen, and nothing the window shows there changes
// for a screen reader (the frame is drawn, the name box written): the chosen pattern's name is
// told, as the name box shows it.
void TexWin::TellChosenPattern(const QString &name) { Announce(WithStandingGuide(name)); }

void TexWin::clipbord_p(int16_t mode) {
  if (SlotChosen == 0) {
    ShowMessage(kMsgChooseASlotFirst);
    return;
  }
  const int16_t slot = static_cast<int16_t>(Slot());
  QImage picture;
  if (mode == 0) {
    ShowGuide(kGuideAddAPicture);
    const QString path = platform::ShowOpenDialog(
        QStringLiteral("テクスチャ画像の読み込み"),
        QStringLiteral("ビットマップデータ (*.bmp)|*.bmp|Jpegデータ (*.jpg)|*.jpg"), QString());
    ShowGuide(kGuideClear);
    if (path.isEmpty())
      return;
    picture = platform::LoadPicture(platform::RealPath(path));
  } else {
    if (!platform::ClipboardHasPicture()) {
      ShowMessage(kMsgClipboardNotAPicture);
      return;
    }
    picture = platform::ClipboardPicture();
  }
  if (picture.isNull()) {
    ShowGuide(kGuideCancelled); // not a picture: the list stays as it was
    return;
  }
  const int w = picture.width(), h = picture.height();
  QImage stored = picture;
  // Pictures within the limit are stored at their own size. A larger one is scaled into the top
  // left of blank300.bmp, so the stored picture has the blank's size and the blank remains
  // wherever the scaled copy does not reach.
  if (w > kPatternPictureSide || h > kPatternPictureSide) {
    const QImage blank =
        platform::LoadPicture(platform::RealPath(AppPath + QStringLiteral("/blank300.bmp")));
    if (blank.isNull()) {
      ShowGuide(kGuideCancelled);
      return;
    }
    platform::Bitmap canvas(blank);
    const platform::Bitmap source(picture);
    const QSize fit = FitPictureSize(w, h);
    platform::StretchBlt(canvas, 0, 0, fit.width(), fit.height(), source, 0, 0, w, h);
    stored = canvas.Image();
  }
  const QString path =
      UserPicturePath(QString::fromLatin1(kAddedPicturePrefix), slot, QStringLiteral(".bmp"));
  // The file is written before the entry is registered, so a failed save leaves the list entry
  // unchanged.
  if (!platform::SavePictureBmp(stored, platform::RealPath(path))) {
    ShowGuide(kGuideCancelled);
    return;
  }
  RegisterUserPicture(slot, path);
  RedrawFacePreview();
  PreviewPatternNo = static_cast<int16_t>(slot + 1);
  int16_t again = slot;
  ParsePatternEntry(again);
  Thettest().ShowTemplate();
  ShowPatternPage();
}

void TexWin::Command1_Click() { clipbord_p(0); }
void TexWin::Command7_Click() { clipbord_p(1); }
void TexWin::clip_past_Click() { clipbord_p(0); }

void TexWin::clip_copy_Click() {
  platform::ClipboardClear();
  platform::ClipboardSetPicture(PatternTargetSurface(kTargetPreviewWindow).Image());
  platform::MsgBox(QStringLiteral("クリップボードに形をコピー"));
}

void TexWin::Command2_Click() {
  ShowGuide(kGuideDeletePatternEntry);
  const int reply = Ask(QStringLiteral("削除しますか？"), platform::kYesNo);
  ShowGuide(kGuideClear);
  if (reply != platform::kYes)
    return;
  const int slot = Slot();
  const QString picture = UserPictureOfEntry(PatternList[slot]);
  if (picture.isEmpty()) {
    platform::MsgBox(QStringLiteral("システムの模様です"));
    return;
  }
  // Only the base name is taken: whatever folder the entry names, the files deleted are the
  // program's own in its temporary folder.
  const QString base = GetBaseName(picture);
  for (const char *ext : {".bmp", ".jpg"}) {
    const QString file = TempFolder + base + QString::fromLatin1(ext);
    // CheckFileExists returns 0 for a file that is there. Both extensions are tried, whichever one
    // the entry names.
    if (CheckFileExists(file) == 0)
      platform::DeleteFile(platform::RealPath(file));
  }
  // The entry is emptied, not taken out of the list: taking it out would shift the later slots and
  // change which pattern the numbers stored on faces refer to.
  PatternList[slot].clear();
  ShowPatternPage();
  RedrawFacePreview();
}

// Entering the box clears it for typing; Enter on the empty box brings a registered pattern's name
// back.
void TexWin::info_GotFocus() { info.SetText(QString()); }

void TexWin::info_KeyPress(int &keyAscii) {
  if (keyAscii != 13)
    return;
  keyAscii = 0;
  int16_t slot = static_cast<int16_t>(Slot());
  const bool usable = ParsePatternEntry(slot) == 0;
  const QString text = info.Text();
  if (text.isEmpty() && usable) {
    info.SetText(PatternFields[2]);
    return;
  }
  if (usable) {
    PatternFields[2] = text;
    QStringList fields;
    // The entry is rebuilt from the fields up to the first empty one, so a gap ends it: a, b, c
    // and then an empty field give a,b,c.
    for (int f = 0; f < kPatternFieldCount && !PatternFields[f].isEmpty(); ++f)
      fields << PatternFields[f];
    PatternList[slot] = fields.join(QLatin1Char(','));
  }
  Command3.SetFocus();
}

void TexWin::Command3_Click() {
  if (PatternPickMode != 0) {
    PatternPickMode = PreviewPatternNo;
    Hide();
    return;
  }
  const int solid = ReadCurrentSolid();
  // Command5_Click leaves -1 here after removing patterns; OK then gives the selected face no
  // pattern unless a mark says otherwise.
  if (CurrentPatternSlot == -1)
    PreviewPatternNo = 0;
  int took = 0; // the faces that took a pattern
  if (solid > 0) {
    const int faces = FaceCount(solid);
    CurrentSolid = static_cast<int16_t>(solid);
    // There is a flag per face and no running count, because the selected face can be marked too
    // and would be counted twice.
    std::vector<bool> patterned(static_cast<size_t>(std::max(faces, 0)), false);
    const auto give = [&patterned](int face, int16_t pattern) {
      SetFaceAttr(face, kAttrPattern, pattern);
      patterned[static_cast<size_t>(face)] = pattern != 0;
    };
    if (PreviewSelectedFace >= 0 && PreviewSelectedFace < faces)
      give(PreviewSelectedFace, PreviewPatternNo);
    ModelChanged = 1;
    // Marks are applied after the selected face's own pattern, so a mark on that face wins. Marks
    // beyond the solid's face count are cleared without being written, so that none is left for
    // the next solid.
    for (int f = 0; f < kMarkedFaceCount; ++f) {
      if (MarkedFaces[f] == 0)
        continue;
      if (f < faces)
        give(f, MarkedFaces[f]);
      MarkedFaces[f] = 0;
    }
    took = static_cast<int>(std::count(patterned.begin(), patterned.end(), true));
  }
  const QString name = info.Text().trimmed();
  HidePatternWindows();
  const bool pending = PatternApplyPending == 1;
  // Both redraws run in display mode 2 when an application is pending, and the mode goes back to 1
  // after DoEvents has handled the waiting events.
  if (pending)
    DisplayMode = 2;
  DrawModelView();
  RefreshEditCanvas(-1);
  platform::DoEvents();
  if (pending) {
    DisplayMode = 1;
    PatternApplyPending = 0;
  }
  ShowGuide(kGuideClear);
  // The guide line has no text for it; a listener is told what the pattern was given to, as a
  // swatch of the model window tells it.
  if (took > 0 && !name.isEmpty())
    GuideTextShown(QStringLiteral("もよう %1を面 %2 個につけました").arg(name).arg(took));
}

void TexWin::Command4_Click() {
  ThumbnailClicked = 0;
  if (PatternPickMode != 0) {
    PatternPickMode = -1;
    HidePatternWindows();
    return;
  }
  HidePatternWindows();
  ShowGuide(kGuideClear);
  // The marks would otherwise still be there for the next OK if the window is shown again without
  // being loaded anew.
  MarkedFaces.Fill(0);
}

void TexWin::Command5_Click() {
  ShowGuide(kGuideRemovePatterns);
  int reply = Ask(QStringLiteral("すべての面のもようを消しますか？"), platform::kYesNoCancel);
  ShowGuide(kGuideClear);
  if (reply == platform::kCancel)
    return;
  const int solid = ReadCurrentSolid();
  // An answer of No leads to the next question: the faces of this solid, then the whole model,
  // then the selected face. Cancel on either of the first two, or No on the last, removes nothing.
  if (reply == platform::kYes) {
    if (solid > 0)
      for (int f = 0; f < FaceCount(solid); ++f)
        ClearFacePattern(solid, f);
  } else {
    reply = Ask(QStringLiteral("モデル全体のもようを消しますか？"), platform::kYesNoCancel);
    if (reply == platform::kCancel)
      return;
    if (reply == platform::kYes) {
      ForEachListedSolid([](int slot) {
        for (int f = 0; f < FaceCount(slot); ++f)
          ClearFacePattern(slot, f);
      });
    } else {
      if (Ask(QStringLiteral("この面のもようを消しますか？"), platform::kYesNo) != platform::kYes)
        return;
      if (solid > 0 && PreviewSelectedFace >= 0 && PreviewSelectedFace < FaceCount(solid))
        ClearFacePattern(solid, PreviewSelectedFace);
    }
  }
  RedrawFacePreview();
  HidePatternWindows();
  ShowGuide(kGuideClear);
  // With no slot chosen and the number at 0, Command6_Click asks for a pattern first.
  CurrentPatternSlot = -1;
  PreviewPatternNo = 0;
}

void TexWin::Command6_Click() {
  if (PreviewPatternNo <= 0) {
    ShowMessage(kMsgChooseAPattern);
    return;
  }
  ShowGuide(kGuidePatternAllFaces);
  int reply = Ask(QStringLiteral("すべての面にもようを貼りますか？"), platform::kYesNoCancel);
  ShowGuide(kGuideClear);
  if (reply == platform::kCancel)
    return;
  bool wholeModel = false;
  // No leads on to the whole model; anything but Yes there ends without a change.
  if (reply == platform::kNo) {
    ShowGuide(kGuidePatternWholeModel);
    reply = Ask(QStringLiteral("モデル全体にもようを貼りますか？"), platform::kYesNo);
    ShowGuide(kGuideClear);
    if (reply != platform::kYes)
      return;
    wholeModel = true;
  }
  if (CurrentPatternSlot == -1)
    PreviewPatternNo = 0;
  // The lambda captures this copy, so the faces get the same number whatever the calls do to
  // PreviewPatternNo.
  const int16_t patternNo = PreviewPatternNo;
  auto cover = [patternNo](int slot) {
    for (int f = 0; f < FaceCount(slot); ++f)
      PutPatternOnFace(slot, f, patternNo);
  };
  if (wholeModel) {
    ForEachListedSolid(cover);
  } else if (const int solid = ReadCurrentSolid(); solid > 0) {
    cover(solid);
  }
  HidePatternWindows();
  RefreshEditCanvas(-1);
}
