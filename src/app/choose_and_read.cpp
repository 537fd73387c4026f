#include "app/choose_and_read.h"

#include <QFileInfo>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/model_file_status.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace {

int DefaultCheckFileExists(const QString& path) {
  if (path.isEmpty()) return -2;
  const QFileInfo info(path);
  return info.isFile() && !info.isHidden() ? 0 : -1;
}

// The file's name without folder and without its last extension; empty when the last part
// of the path has no extension. A bare name is cut at its first ".".
QString DefaultGetBaseName(const QString& path) {
  const int sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  if (sep < 0) {
    const int dot = path.indexOf(u'.');
    return dot < 0 ? path : path.left(dot);
  }
  const QString last = path.mid(sep + 1);
  const int dot = last.lastIndexOf(u'.');
  return dot < 0 ? QString() : last.left(dot);
}

int DefaultConfirmOverwrite() {
  FileHooks().showMessage(12);
  const int reply =
      platform::MsgBox(QStringLiteral("上書きしてよろしいですか？"),
                       platform::kYesNo | platform::kQuestion, QStringLiteral("紙凪"));
  return reply == platform::kYes ? 0 : -1;
}

// The common file dialog, starting in the working folder (tests answer it through the seam).
std::optional<QString> DefaultFileDialog(const FileDialogRequest& request) {
  const QString folder = platform::WorkingFolder();
  const QString chosen =
      request.save
          ? platform::ShowSaveDialog(request.title, request.filter, folder, request.fileName)
          : platform::ShowOpenDialog(request.title, request.filter, folder);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

FileHooksType Defaults() {
  FileHooksType h;
  h.showMessage = [](int code) { ShowMessage(code); };
  h.showGuide = [](int code) { ShowGuide(code); };
  h.checkFileExists = DefaultCheckFileExists;
  h.getBaseName = DefaultGetBaseName;
  h.confirmOverwrite = DefaultConfirmOverwrite;
  h.fileDialog = DefaultFileDialog;
  h.endFineDeformIfOn = [] {};
  h.hideToolWindows = [] {};
  h.resetDrawState = [] {};
  h.clearPreviewSelection = [] {};
  h.refreshEditCanvas = [](int) {};
  h.setCanvasBusy = [](bool) {};
  h.focusMainWindow = [] {};
  h.previewAngles = [] { return std::array<int16_t, 3>{0, 0, 0}; };
  h.setPreviewAngles = [](const std::array<int16_t, 3>&) {};
  h.applyEditModePen = [] {};
  h.stopAnimation = [] {};
  h.clearZoomHalf = [] {};
  h.clearPartViewTables = [] {};
  h.modelWindowVisible = [] { return false; };
  h.showModelWindow = [] {};
  h.drawModelView = [] {};
  h.refreshModelPicture = [] {};
  h.libraryShownModally = [] { return ModalShown == 1; };
  h.clearJoinAfterUndo = [] {};
  h.openModelPackage = [](const QString& path) { OpenModelPackage(path); };
  h.saveModelPackage = [] { SaveModelPackage(); };
  return h;
}

}  // namespace

FileHooksType& FileHooks() {
  static FileHooksType hooks = Defaults();
  return hooks;
}

void ResetFileHooks() { FileHooks() = Defaults(); }

void ReportFileStatus(const FileStatus& status) {
  if (status.message != 0) FileHooks().showMessage(status.message);
  if (status.guide != 0) FileHooks().showGuide(status.guide);
}

FileStatus CheckChosenFile(const QString& path) {
  const int exists = FileHooks().checkFileExists(path);
  if (exists == -2) return MakeFileStatus(FileCode::kEmptyName);
  if (exists == -1) {
    // Message 10: the file is not there.
    const FileStatus status = MakeFileStatus(FileCode::kNotFound, 10);
    ReportFileStatus(status);
    return status;
  }
  return MakeFileStatus(FileCode::kOk);
}

FileStatus ChooseAndReadModelFile(bool ask, const QString& title, const QString& filter,
                                  QString& path, FileStatus (*read)(const QString&)) {
  FileHooksType& h = FileHooks();
  if (ask) {
    h.showGuide(52);  // choose the model file
    const auto chosen = h.fileDialog({false, title, filter, QString()});
    if (!chosen) {
      h.showGuide(12);  // cancelled
      h.refreshEditCanvas(-1);
      return MakeFileStatus(FileCode::kCancelled);
    }
    path = *chosen;
  }
  if (const FileStatus found = CheckChosenFile(path); !found.ok()) return found;
  const FileStatus status = read(path);
  if (!status.ok()) {
    ReportFileStatus(status);
    if (status.code == FileCode::kReadFailed) h.refreshEditCanvas(-1);
  }
  return status;
}
