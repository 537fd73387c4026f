// Opening whatever the user points the program at by its type: a model file, solid file, pattern
// list or animation by its extension, or a folder, from which one of each is opened.
#pragma once

#include <QString>

// Whether a path counts as a folder: its fourth character from the end is not ".".
bool IsFolderPath(const QString &path);
// A path in one pair of double quotes loses them (the command line may quote a path).
QString UnquotedPath(const QString &path);
// Opens the path by its type; the loaders report their own failures.
void OpenPathByType(const QString &path);
