// Opening model packages: extracting one into the temporary folder, and files dropped on the canvas
// or the model view.
#pragma once

#include <QString>
#include <QStringList>

// Empties the temporary folder of the files matching each pattern ("*.tmo", ...). False when a file
// could not be removed.
bool EmptyTempFolderOf(const QStringList &patterns);

// Extracts the package at `path` (relative paths against the working folder) into the temporary
// folder. The archive goes into a fresh staging folder first; only when every entry extracted with
// good CRCs are the temporary folder's model files, pattern lists, bitmaps and archives replaced by
// its content and the animation cleared. A failure shows the archiver's message and leaves the
// temporary folder, the pattern list and the model as they were. True on success.
bool ExtractModelArchive(const QString &path);

// Opens a package: extracts it and opens the temporary folder (nothing more on failure).
void OpenModelPackage(const QString &path);

// Files dropped on the main window's canvas or the model view: the first path is opened; a library
// thumbnail with its package beside it, or a package, opens the package.
void OpenDroppedFiles(const QStringList &paths);

// The main window's open command ("開く（モデル）"): a model file or package through the open
// dialog, then the model's title in the guide label.
void OpenModelCommand();
