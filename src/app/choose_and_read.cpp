/*
 * Lets the user choose a file, checks that it exists and hands it to a reader, reporting failures
 * on the way. ChooseAndReadModelFile ties the steps together: the dialog if asked for, then
 * CheckChosenFile, then the reader passed in as a function. Each step returns a FileStatus, and
 * the first one that is not ok ends the sequence.
 */
#include "app/choose_and_read.h"

#include "core/message_catalogue.h"
#include "core/model_file_status.h"
#include "editor/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/file_names.h"
#include "ui/messages.h"

std::optional<QString> ChooseFile(const FileDialogRequest &request) {
  const QString folder = platform::WorkingFolder();
  const QString chosen =
      request.save
          ? platform::ShowSaveDialog(request.title, request.filter, folder, request.fileName)
          : platform::ShowOpenDialog(request.title, request.filter, folder);
  if (chosen.isEmpty())
    return std::nullopt;
  return chosen;
}

// Message and guide are independent: 0 means there is none, and a status may show both.
void ReportFileStatus(const FileStatus &status) {
  if (status.message != 0)
    ShowMessage(status.message);
  if (status.guide != 0)
    ShowGuide(status.guide);
}

// A missing file is reported here, so callers must not report it again. An empty name comes back
// without any message.
FileStatus CheckChosenFile(const QString &path) {
  const int exists = CheckFileExists(path);
  if (exists == -2)
    return MakeFileStatus(FileCode::kEmptyName);
  if (exists == -1) {
    // Message 10: the file is not there.
    const FileStatus status = MakeFileStatus(FileCode::kNotFound, kMsgFileNotFound);
    ReportFileStatus(status);
    return status;
  }
  return MakeFileStatus(FileCode::kOk);
}

FileStatus ChooseAndReadModelFile(bool ask, const QString &title, const QString &filter,
                                  QString &path, FileStatus (*read)(const QString &)) {
  // Without asking, the path is used as the caller passed it. On cancel it keeps its old value, as
  // it is assigned only after a choice.
  if (ask) {
    ShowGuide(kGuideChooseModelFile); // choose the model file
    const auto chosen = ChooseFile({false, title, filter, QString()});
    if (!chosen) {
      ShowGuide(kGuideCancelled); // cancelled
      RefreshEditCanvas(-1);
      return MakeFileStatus(FileCode::kCancelled);
    }
    path = *chosen;
  }
  if (const FileStatus found = CheckChosenFile(path); !found.ok())
    return found;
  const FileStatus status = read(path);
  if (!status.ok()) {
    ReportFileStatus(status);
    // Only a failed read redraws the canvas here; other failures just report.
    if (status.code == FileCode::kReadFailed)
      RefreshEditCanvas(-1);
  }
  return status;
}
