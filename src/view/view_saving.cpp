// The model window's commands that save and copy the view.
#include "view/view_saving.h"

#include <QFileInfo>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/long_job.h"
#include "platform/picture.h"
#include "platform/shell.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/turning_gif.h"
#include "view/view_state.h"

namespace {

// The background the view is left with after its picture was saved.
constexpr int32_t kAfterSaveBackground = platform::RGB(40, 30, 30);
constexpr int kGifWindowWidth = 3000; // asked for; the size rule makes it the smallest size
// Added to the view's width to give the window's height.
constexpr int kGifHeightOverView = 150;

// The picture dialog keeps its folder and file name from one use to the next.
QString pictureFolder;
QString pictureName;

bool AnyPartUsed() {
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) != 0)
      return true;
  return false;
}

// The view settings the GIF export changes for its frames.
struct GifViewSettings {
  // The initialisers copy the globals at the moment an object is made, so it has to be made before
  // the export changes any of them.
  int16_t horizon = ShowHorizon, shadow = ShowShadow, frameLinesOff = FrameLinesOff;
  int32_t backColour = BackColour;
  void Restore() const {
    ShowHorizon = horizon;
    ShowShadow = shadow;
    FrameLinesOff = frameLinesOff;
    BackColour = backColour;
    // The picture control holds its own back colour, so restoring the global alone would leave the
    // view white. Nothing is redrawn here; the caller does that once its other settings are back.
    TheModel().medit.SetBackColor(BackColour);
  }
};

} // namespace

void Model::GSAVE_Click() { SaveViewPicture(); }
void Model::PIC_CLIP_COPY_Click() { CopyViewPicture(); }
void Model::Command13_Click() { MakeTurningModelGif(); }

void SaveViewPicture() {
  Model &m = TheModel();
  const int16_t horizon = ShowHorizon, shadow = ShowShadow;
  if (platform::MsgBox(QStringLiteral("背景を白くしますか？"),
                       platform::kQuestion | platform::kYesNo) == platform::kYes) {
    ShowHorizon = 0;
    ShowShadow = 0;
    m.medit.SetBackColor(platform::kWhite);
    // The saved picture is a copy of what the view shows, so the white version has to be drawn
    // before the copy is taken further down.
    DrawModelView();
  }
  ShowGuide(kGuideSaveViewPicture);
  const QString workingFolder = platform::WorkingFolder();
  const QString path =
      platform::ShowSaveDialog(QStringLiteral("画面の保存"),
                               QStringLiteral("ＢＭＰ画像ファイル (*.bmp)|*.bmp|") +
                                   QStringLiteral("すべてのファイル (*.*)|*.*"),
                               pictureFolder, pictureName);
  // Put back straight after the dialog, before the file is written, so that browsing to another
  // folder does not move the program's working folder.
  platform::SetWorkingFolder(workingFolder);
  platform::DoEvents();

  bool saved = false, declined = false;
  if (!path.isEmpty()) {
    const QFileInfo chosen(path);
    pictureFolder = chosen.absolutePath();
    pictureName = chosen.fileName();
    // -1 means that no such file exists; with any other result the user is asked before it is
    // replaced.
    if (CheckFileExists(path) != -1) {
      const int answer = ConfirmOverwrite();
      ShowGuide(kGuideClear);
      if (answer == -1) {
        ShowGuide(kGuideCancelled);
        declined = true;
      }
    }
    // BMP whatever the name's extension; the old file is replaced only by a whole new one.
    if (!declined)
      saved = platform::SavePictureBmp(m.medit.ImageCopy(), platform::RealPath(path));
  }

  ShowHorizon = horizon;
  ShowShadow = shadow;
  m.medit.SetBackColor(kAfterSaveBackground);
  DrawModelView();
  ShowGuide(kGuideClear);
  platform::DoEvents();
  // Reached with nothing saved when the dialog gave no path or the write failed. It has to follow
  // the clearing above, which would wipe the message.
  if (!saved && !declined)
    ShowGuide(kGuideCancelled);
}

void CopyViewPicture() {
  // Clearing comes first, so the earlier clipboard contents are gone even when placing the picture
  // fails.
  platform::ClipboardClear();
  if (!platform::ClipboardSetPicture(TheModel().medit.ImageCopy())) {
    ShowGuide(kGuideCancelled);
    return;
  }
  platform::MsgBox(QStringLiteral("画像をクリップボードにコピーしました"), platform::kOkOnly);
}

void MakeTurningModelGif() {
  // The export turns the view 60 degrees after each frame and comes back to the start only after
  // all six. Stopped after two frames from 30, it would stay at 150, so the angle is kept here.
  const int16_t azimuth = ViewAzimuth;
  if (!AnyPartUsed()) {
    ShowMessage(kMsgOpenAModelFirst);
    return;
  }
  const platform::LongJob job;
  platform::SetWorkingFolder(AppPath);
  Model &m = TheModel();
  const int width = m.Width(), height = m.Height();
  const QString desktop = platform::DesktopFolder();
  ShowGuide(kGuideMakeGif);
  platform::DoEvents();
  const QString path =
      platform::ShowSaveDialog(QStringLiteral("アニメーションの保存"),
                               QStringLiteral("アニメーションGIFファイル (*.gif)|*.gif|"), desktop);
  if (path.isEmpty()) {
    ShowGuide(kGuideCancelled);
    RefreshEditCanvas(-1);
    return;
  }
  ShowGuide(kGuideGifRunning);
  platform::MsgBox(QStringLiteral("Escキーで中止すると不完全な画像となります"),
                   platform::kInformation, QStringLiteral("情報"));

  const GifViewSettings settings;
  ShowHorizon = 0;
  ShowShadow = 0;
  FrameLinesOff = 1;
  BackColour = platform::kWhite;
  m.medit.SetBackColor(BackColour);
  m.SetWidth(kGifWindowWidth);
  // Has to follow the width change: the height is taken from the view's width, which the window's
  // size rule may have altered. A view 2800 wide gives a height of 2950.
  m.SetHeight(m.medit.Width() + kGifHeightOverView);
  const int16_t mode = DisplayMode;
  DisplayMode = 2;
  ApplyEditModePen();
  DrawModelView();
  platform::DoEvents();

  const bool written = SaveTurningModelGif(path);

  // The settings, size, angle and mode all go back before the one redraw at the end, which draws
  // from them. This also runs when the export failed.
  settings.Restore();
  m.SetWidth(width);
  m.SetHeight(height);
  platform::DoEvents();
  ViewAzimuth = azimuth;
  DisplayMode = mode;
  ApplyEditModePen();
  DrawModelView();
  ShowGuide(written ? kGuideGifDone : kGuideCancelled);
}
