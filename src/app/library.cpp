/*
 * Runs the model library window, a paged grid of thumbnails from which a model is opened or
 * deleted. ScanModelLibrary chooses the folder, fills ModelLibraryFiles and works out the last
 * page; ShowLibraryPage then draws one page of that list, so the scan has to come first. A click
 * is turned back into an index into the same list, and the stem of that name leads to the package
 * or model file. Drawing lets events through, so handlers test LibraryPageDrawing to stay out
 * meanwhile. ShowModelLibrary shows the window modally and tells a cancel from a choice by
 * LibraryCancelled.
 */
#include "app/library.h"

#include <QDate>

#include "app/choose_and_read.h"
#include "app/genre_dialog.h"
#include "app/model_file.h"
#include "app/open_by_type.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "app/undo.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/form1.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/long_job.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/animation.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/preview_window.h"
#include "view/small_buttons.h"

QStringList ModelLibraryFiles;
QString LibraryFolder;
int16_t LibraryLastPage = 0;
int16_t LibraryCancelled = 0;

namespace {

// The value LibraryDeleteMode holds between the delete button and the next thumbnail click.
// Listing another folder or genre with the buttons or Combo3 sets it back to 0.
constexpr int16_t kDeleteArmed = -123;
const QString kNoModels = QStringLiteral("モデルはありません");

// Set while ShowLibraryPage moves the scroll bar, so its Change handler does not draw the page a
// second time.
bool g_movingScroll = false;

void ShowPaging(VIEW &v, bool on) {
  v.Command1.SetVisible(on);
  v.Command2.SetVisible(on);
  v.HScroll1.SetVisible(on);
}

QString InLibrary(const QString &name) { return LibraryFolder + QLatin1Char('/') + name; }

void ApplyPen() { ApplyEditModePen(); }

// What a thumbnail box says it shows: the model's name, the stem of the thumbnail's name as a
// save names it, with the genre whose code follows its "+".
QString ThumbnailName(const QString &file) {
  const QString stem = PackageStem(file);
  // The length is tested first, so that the character after the stem and the one behind it can be
  // read within the name.
  if (file.size() <= stem.size() + 1 || file[stem.size()] != QLatin1Char('+'))
    return stem;
  bool ok = false;
  // With the stem "cat" and the file "cat+3.jpg", the digit at position 4 is 3 and the result is
  // "cat（動物）". A character that is no hexadecimal digit, or a code missing from kGenres, leaves
  // the stem alone.
  const int code = file.mid(stem.size() + 1, 1).toInt(&ok, 16);
  for (const GenreItem &g : kGenres)
    if (ok && g.code == code)
      return stem + QStringLiteral("（") + QString::fromUtf16(g.text) + QStringLiteral("）");
  return stem;
}
const QString kEmptyBox = QStringLiteral("（空き）");

} // namespace

VIEW::VIEW() {
  SetCaption(QStringLiteral("Model View"));
  // The thumbnail grid ends at 5655; the year and month lists with the page labels and, below
  // them, the paging controls sit under it.
  Move(0, 0, 9660, 7290);
  for (int i = 0; i < kLibraryPageSize; ++i) {
    pr[i] = std::make_unique<platform::PictureBox>(this);
    // Six boxes to a row: box 7 is in column 1 of row 1, at 120 + 1560 = 1680 across and 840 +
    // 1680 = 2520 down. A third row ends at 840 + 3360 + 1455 = 5655, the height given above.
    pr[i]->Move(120 + 1560 * (i % 6), 840 + 1680 * (i / 6), 1455, 1455);
    pr[i]->Click = [this, i] { pr_Click(i); };
  }
  // Stays out of sight; ShowLibraryPage puts each picture it loads in here.
  P1.SetVisible(false);
  Command5.Move(120, 120, 1800, 495);
  Command5.SetCaption(QStringLiteral("モデルの読み込み"));
  Command5.SetToolTipText(QStringLiteral("モデルのファイルを読み込む"));
  Combo3.Move(2040, 150, 2000, 330);
  Combo3.SetStyle(2);
  Combo3.SetPlaceholderText(QStringLiteral("ジャンルを選択"));
  Command7.Move(4160, 120, 900, 495);
  Command7.SetCaption(QStringLiteral("削除"));
  Command7.SetToolTipText(QStringLiteral("注意：モデルの差削除"));
  // Hidden until Command6_Click lists the "original" folder.
  Command7.SetVisible(false);
  Command6.Move(5180, 120, 1400, 495);
  Command6.SetCaption(QStringLiteral("作ったモデル"));
  Command6.SetToolTipText(QStringLiteral("作ったモデルを表示"));
  Command4.Move(6700, 120, 1400, 495);
  Command4.SetCaption(QStringLiteral("付属のモデル"));
  Command4.SetToolTipText(QStringLiteral("付属のモデルを表示"));
  Command3.Move(8220, 120, 1200, 495);
  Command3.SetCaption(QStringLiteral("キャンセル"));
  Command3.SetCancel(true);
  // The paging buttons are picture buttons: arrows, drawn when the window is first shown.
  Command1.Move(120, 6225, 600, 495);
  Command1.SetPicture([this] { return ArrowPicture(ArrowWay::kLeft, Command1, kMoveArrowColour); });
  Command2.Move(8820, 6225, 600, 495);
  Command2.SetPicture(
      [this] { return ArrowPicture(ArrowWay::kRight, Command2, kMoveArrowColour); });
  HScroll1.Move(840, 6285, 7860, 300);
  HScroll1.SetMin(0);
  HScroll1.SetMax(0);
  Combo1.Move(120, 5775, 900, 330);
  Label2.Move(1060, 5805, 300, 300);
  Label2.SetCaption(QStringLiteral("年"));
  Combo2.Move(1400, 5775, 700, 330);
  Label3.Move(2140, 5805, 300, 300);
  Label3.SetCaption(QStringLiteral("月"));
  Label1.Move(3000, 5805, 3000, 300);
  Label1.SetCaption(QStringLiteral("現在１ページ目を表示"));
  Label4.Move(6100, 5805, 3000, 300);
  Label4.SetCaption(QStringLiteral("全部で１ページあります"));
  Combo3.SetAccessibleName(Combo3.PlaceholderText());
  Combo1.SetLabelledBy(&Label2);
  Combo2.SetLabelledBy(&Label3);
  Command1.SetAccessibleName(QStringLiteral("前のページ"));
  Command2.SetAccessibleName(QStringLiteral("次のページ"));

  // Index 0 means no filter: ScanModelLibrary looks at the item data only from index 1 on.
  Combo3.AddItem(QStringLiteral("すべて表示"));
  Combo3.SetItemData(Combo3.NewIndex(), -1);
  for (const GenreItem &g : kGenres) {
    Combo3.AddItem(QString::fromUtf16(g.text));
    Combo3.SetItemData(Combo3.NewIndex(), g.code);
  }

  Combo1.Click = [this] { Combo1_Click(); };
  Combo2.Click = [this] { Combo2_Click(); };
  Combo3.Click = [this] { Combo3_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  HScroll1.Change = [this] { HScroll1_Change(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  // Plain pointers for the group; the boxes stay owned by `pr`.
  std::vector<platform::PictureBox *> boxes;
  for (auto &box : pr)
    boxes.push_back(box.get());
  // The test reads thumbnailsShown at the time of the call, so the group follows the page as it is
  // drawn and leaves out the empty boxes.
  prKeys = std::make_unique<platform::PictureGroup>(boxes,
                                                    [this](int i) { return i < thumbnailsShown; });
  prKeys->SetAccessibleName(QStringLiteral("モデル一覧"));
}

void VIEW::Form_Load() {
  const QDate today = QDate::currentDate();
  Combo1.Clear();
  for (int y = 2002; y <= 2010; ++y)
    Combo1.AddItem(QString::number(y));
  Combo1.SetText(QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0')));
  Combo2.Clear();
  for (int m = 1; m <= 12; ++m)
    Combo2.AddItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
  // Padded to two digits like the list entries, so March is "03".
  Combo2.SetText(QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
  platform::DoEvents();
}

// ShowModelLibrary sets ModalWait to 1 before showing the window; a 0 tells it that the window has
// already lost activation.
void VIEW::Form_Deactivate() { ModalWait = 0; }

void VIEW::Combo1_Click() {
  // With both texts filled, the scan goes to the "newmodel" folder. The page returns to 0 because
  // the new list may be shorter than the old one.
  ScanModelLibrary(Combo1.Text(), Combo2.Text());
  LibraryPage = 0;
  ShowLibraryPage(0);
}

void VIEW::Combo2_Click() { Combo1_Click(); }

void VIEW::Combo3_Click() {
  if (LibraryPageDrawing == 1)
    return;
  Command4.SetVisible(true);
  // Lists the same folder again, this time through the genre now selected in Combo3.
  ScanModelLibrary(LibraryFolderKey, QString());
  LibraryPage = 0;
  ShowLibraryPage(0);
  LibraryDeleteMode = 0;
}

void VIEW::Command1_Click() {
  if (LibraryPageDrawing == 1)
    return;
  // The page stops at 0. It is not drawn here: moving the bar leads to HScroll1_Change, which
  // draws it.
  LibraryPage = static_cast<int16_t>(std::max(0, LibraryPage - 1));
  HScroll1.SetValue(LibraryPage);
}

void VIEW::Command2_Click() {
  if (LibraryPageDrawing == 1)
    return;
  // The counterpart of Command1_Click, stopping at LibraryLastPage.
  LibraryPage = static_cast<int16_t>(std::min<int>(LibraryLastPage, LibraryPage + 1));
  HScroll1.SetValue(LibraryPage);
}

void VIEW::HScroll1_Change() {
  if (LibraryPageDrawing == 1 || g_movingScroll)
    return;
  // ShowLibraryPage lets events through before it sets this flag itself, so setting it here keeps
  // clicks out from the start.
  LibraryPageDrawing = 1;
  LibraryPage = static_cast<int16_t>(HScroll1.Value());
  ShowLibraryPage(LibraryPage);
  LibraryPageDrawing = 0;
}

void VIEW::Command3_Click() {
  if (LibraryPageDrawing == 1)
    return;
  // Set before Hide, because ShowModelLibrary reads it as soon as the modal window has gone.
  LibraryCancelled = 1;
  LibraryDeleteMode = 0;
  Hide();
}

void VIEW::Command4_Click() {
  if (LibraryPageDrawing == 1)
    return;
  LibraryFolderKey.clear();
  // The genre goes back to "all" before the scan, which would otherwise filter the new folder by
  // the old choice.
  Combo3.SetListIndex(0);
  Command4.SetVisible(true);
  ScanModelLibrary(QString(), QString());
  LibraryPage = 0;
  ShowLibraryPage(0);
  LibraryDeleteMode = 0;
}

void VIEW::Command6_Click() {
  if (LibraryPageDrawing == 1)
    return;
  LibraryFolderKey = QStringLiteral("original");
  Combo3.SetListIndex(0);
  Command7.SetVisible(true);
  ScanModelLibrary(LibraryFolderKey, QString());
  LibraryPage = 0;
  ShowLibraryPage(0);
  LibraryDeleteMode = 0;
}

void VIEW::Command7_Click() {
  if (LibraryPageDrawing == 1)
    return;
  // Nothing is deleted yet; the next thumbnail click asks and deletes instead of opening.
  LibraryDeleteMode = kDeleteArmed;
  ShowGuide(kGuideClickModelToDelete);
  platform::DoEvents();
}

void VIEW::Command5_Click() {
  if (LibraryPageDrawing == 1)
    return;
  LibraryDeleteMode = 0;
  // The window is hidden, and events are let through, before the open command starts.
  // LibraryCancelled is not set, so ShowModelLibrary goes on as after a choice.
  Hide();
  platform::DoEvents();
  OpenModelCommand();
}

void VIEW::pr_Click(int index) {
  if (LibraryPageDrawing == 1)
    return;
  Hide();
  // Box 0 of page 1 is entry kLibraryPageSize of the list. A click on a box beyond the last name
  // just closes the window.
  const int at = LibraryPage * kLibraryPageSize + index;
  if (at < 0 || at >= ModelLibraryFiles.size())
    return;
  const QString name = ModelLibraryFiles[at];
  if (name.isEmpty())
    return;
  // The stem names the package, the model file and the thumbnail, all in the listed folder.
  const QString stem = InLibrary(name.left(name.size() - 4));

  if (LibraryDeleteMode == kDeleteArmed) {
    LibraryDeleteMode = 0;
    PromptText = QStringLiteral("モデルを完全に消していいですか？");
    const int answer = platform::MsgBox(PromptText, platform::kQuestion | platform::kYesNo);
    if (answer != platform::kYes) {
      ShowGuide(kGuideCancelled);
      return;
    }
    // These two results are not checked, since a model may have only one of the two files. The
    // thumbnail goes last and decides the outcome, because it is what puts the model in the list.
    platform::DeleteFile(stem + QStringLiteral(".tmo"));
    platform::DeleteFile(stem + QStringLiteral(".lzh"));
    if (!platform::DeleteFile(InLibrary(name))) {
      ShowGuide(kGuideCancelled);
      return;
    }
    ShowGuide(kGuideClear);
    // With both names empty, ShowModelLibrary shows no information about the deleted model when it
    // resumes.
    ModelName.clear();
    ModelText1.clear();
    return;
  }
  // Lasts until the handler returns, so it covers the whole load; the delete question above is
  // outside it.
  const platform::LongJob job;
  EnableAnimationPlay(false);
  ClearAnimation();
  platform::DoEvents();
  const QString package = stem + QStringLiteral(".lzh");
  // A missing package and a failed search are both negative, and both fall back to the plain model
  // file.
  if (CheckFileExists(package) < 0) {
    int16_t mode = 99;
    QString path = stem + QStringLiteral(".tmo");
    LoadModelFile(mode, path);
  } else if (ExtractModelArchive(package)) {
    // Reached only when the archive was unpacked; a failed extraction opens nothing.
    OpenPathByType(TempFolder);
  }
  LibraryDeleteMode = 0;
  PatternListEdited = 0;
}

void VIEW::CMB3max(platform::ComboBox &, int) {
  // The toolkit's drop-down lists already show ten items, more than the nine genres.
}

// Two filled arguments choose "newmodel", even when the key is "original". Otherwise "original"
// chooses its own folder and other keys, the empty one included, choose "model". Returns 0 when
// names were found and -1 when not.
int16_t ScanModelLibrary(const QString &key, const QString &second) {
  VIEW &v = TheVIEW();
  if (!key.isEmpty() && !second.isEmpty())
    LibraryFolder = AppPath + QStringLiteral("/newmodel");
  else if (key != QLatin1String("original"))
    LibraryFolder = AppPath + QStringLiteral("/model");
  else
    LibraryFolder = AppPath + QStringLiteral("/original");
  // Emptied before the folder is entered, so a failure cannot leave the names of the previous
  // folder behind.
  ModelLibraryFiles.clear();

  // The shared ending for a folder that cannot be entered and for a listing without names. It
  // resets the last page too, so the scroll bar gets no stale range.
  const auto nothing = [&]() -> int16_t {
    LibraryLastPage = 0;
    v.Label1.SetCaption(kNoModels);
    v.Label4.SetCaption(QString());
    ShowPaging(v, false);
    return -1;
  };
  if (!platform::SetWorkingFolder(LibraryFolder))
    return nothing();
  QString pattern = QStringLiteral("*.jpg");
  // A genre with code 8 gives "*+8.jpg"; the code is written as an upper-case hexadecimal digit
  // after the "+".
  if (v.Combo3.ListIndex() >= 1)
    pattern = QStringLiteral("*+") +
              QString::number(v.Combo3.ItemData(v.Combo3.ListIndex()), 16).toUpper() +
              QStringLiteral(".jpg");
  QStringList names = platform::ListFiles(InLibrary(pattern));
  if (names.isEmpty())
    return nothing();
  // Cut before the pages are counted, so the page count and the list agree.
  if (names.size() > kLibraryMaxNames)
    names = names.mid(0, kLibraryMaxNames);
  ModelLibraryFiles = names;
  const int n = static_cast<int>(names.size());
  // Rounds up to whole pages, then counts from 0. With a page size of 18, 18 names give 35 / 18 -
  // 1 = 0 and 19 names give 36 / 18 - 1 = 1.
  LibraryLastPage =
      static_cast<int16_t>(std::max(0, (n + kLibraryPageSize - 1) / kLibraryPageSize - 1));
  ShowPaging(v, LibraryLastPage != 0);
  return 0;
}

// Returns 0 when the page was drawn, and -1 when it has no models or a picture could not be
// loaded.
int16_t ShowLibraryPage(int16_t page) {
  VIEW &v = TheVIEW();
  g_movingScroll = true;
  // The maximum goes first, so that the value falls within the new range.
  v.HScroll1.SetMax(LibraryLastPage);
  v.HScroll1.SetValue(page);
  g_movingScroll = false;

  const int first = kLibraryPageSize * page;
  const int count = static_cast<int>(ModelLibraryFiles.size());
  const bool present = page == 0 ? count >= 1 : count >= first;
  platform::DoEvents();
  // All boxes are blanked first, since a short last page draws only some of them.
  for (auto &box : v.pr) {
    box->Cls();
    box->SetAccessibleName(kEmptyBox);
  }
  v.thumbnailsShown = 0;

  int16_t result = -1;
  if (present) {
    LibraryPageDrawing = 1;
    for (int j = 0; j < kLibraryPageSize && first + j < count; ++j) {
      const QString name = ModelLibraryFiles[first + j];
      if (name.isEmpty())
        break;
      const QImage picture = platform::LoadPicture(InLibrary(name));
      // One unreadable picture ends the page, with the thumbnails before it left in place. The
      // flag must be cleared on this way out too, or the handlers that test it would stay blocked.
      if (picture.isNull()) {
        LibraryPageDrawing = 0;
        ShowGuide(kGuideCancelled);
        return -1;
      }
      v.P1.SetPicture(picture);
      const platform::Bitmap source(picture);
      platform::StretchBlt(*v.pr[j], 0, 0, kThumbnailPixels, kThumbnailPixels, source, 0, 0,
                           kThumbnailSourceWidth, kThumbnailSourceHeight, platform::kSrcCopy,
                           platform::StretchMode::ColorOnColor);
      v.pr[j]->Refresh();
      v.pr[j]->SetAccessibleName(ThumbnailName(name));
      v.thumbnailsShown = j + 1;
      // The total is a full page even when fewer pictures remain, so a short page ends below it.
      ProgressTotal = kLibraryPageSize;
      ProgressDone = static_cast<int16_t>(j + 1);
      ShowGuide(kGuideWaiting);
      // Events are let through after each second picture, at j = 1, 3, 5 and so on, while
      // LibraryPageDrawing keeps clicks from starting another page.
      if (j % 2 == 1)
        platform::DoEvents();
    }
    LibraryPageDrawing = 0;
    ShowGuide(kGuideClickAModel);
    // Pages count from 0 in the code and from 1 on the screen.
    v.Label1.SetCaption(QStringLiteral("現在") + QString::number(page + 1) +
                        QStringLiteral("ページ目を表示"));
    v.Label4.SetCaption(QStringLiteral("全部で") + QString::number(LibraryLastPage + 1) +
                        QStringLiteral("ページあります"));
    result = 0;
  } else {
    v.Label1.SetCaption(kNoModels);
    v.Label4.SetCaption(QString());
  }
  platform::DoEvents();
  return result;
}

void ShowModelLibrary() {
  if (JobRunning == 1)
    return;
  // Taken before the window opens, because a thumbnail click there may replace the model.
  SaveUndoSnapshot();
  // The mode is 1 while the library is up; both ways out put the old one back and apply its pens
  // again.
  const int16_t mode = DisplayMode;
  DisplayMode = 1;
  ApplyPen();
  const bool previewWasVisible = PreviewWindowVisible();
  if (previewWasVisible)
    HidePreviewWindow();
  // The folder key and page keep their last values, so the library reopens where it was left.
  ScanModelLibrary(LibraryFolderKey, QString());
  ShowLibraryPage(LibraryPage);
  LibraryCancelled = 0;
  ModalShown = 1;
  ModalWait = 1;
  VIEW &v = TheVIEW();
  v.CentreOver(TheForm1());
  // Modal: this returns once a handler has hidden the window.
  v.Show(1, &TheForm1());
  v.Hide();
  // Holds off the commands that test JobRunning while waiting events are handled. It must return
  // to 0 before either way out.
  JobRunning = 1;
  if (ModalWait == 1)
    platform::DoEvents();
  JobRunning = 0;
  if (LibraryCancelled == 1) {
    LibraryCancelled = 0;
    ModalShown = 0;
    DisplayMode = mode;
    ApplyPen();
    if (previewWasVisible)
      ShowPreviewWindow();
    ShowGuide(kGuideCancelled);
    return;
  }
  // After a choice the preview is emptied and not shown again, unlike after a cancel.
  if (previewWasVisible)
    ClearPreview();
  DisplayMode = mode;
  ApplyPen();
  if (!ModelName.isEmpty())
    ShowModelInfo();
  if (!ModelText1.isEmpty()) {
    // Counts the parts whose kPartSolid entry is not 0, for the guide text below.
    int parts = 0;
    for (int p = 0; p < kModelParts; ++p)
      if (PartsTable(p, kPartSolid) != 0)
        ++parts;
    ShowGuideLabelText(ModelText1 + QStringLiteral("(部品数 ") + QString::number(parts) +
                       QStringLiteral(")個です。印刷するときは「印刷」をクリック♪"));
  }
  DrawModelView();
  ModalShown = 0;
  ShowModelWindowDrawn();
}
