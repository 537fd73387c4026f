// The common file dialog as the file commands use it, and the choose-and-read flow of the model
// readers (opening and importing): ask for a file, check that it is there, read it and report
// what went wrong.
#pragma once

#include <QString>
#include <optional>

#include "core/model_file_status.h"

struct FileDialogRequest {
  bool save = false;
  QString title;
  QString filter;
  QString fileName; // proposed name
};

// The common open or save dialog, starting in the working folder: the chosen path, or nullopt
// for Cancel.
std::optional<QString> ChooseFile(const FileDialogRequest &request);

// Shows the status's message and guide text (nothing for kOk without them).
void ReportFileStatus(const FileStatus &status);
// Checks a chosen path before it is read: an empty name ends quietly, a missing file shows
// message 10. Returns kOk when the file is there.
FileStatus CheckChosenFile(const QString &path);
// Asks for a model file (when `ask`), checks it is there and reads it with `read`; a failed
// read shows its message. The path chosen is left in `path`.
FileStatus ChooseAndReadModelFile(bool ask, const QString &title, const QString &filter,
                                  QString &path, FileStatus (*read)(const QString &));
