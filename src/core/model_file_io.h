// Reading and writing whole files for the model and solid files.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/model_file_status.h"

// Reads the whole file; a file longer than `maxBytes` is not read (kTooLarge, message 21), a
// file that cannot be read gives kReadFailed with guide 12.
FileStatus ReadWholeFile(const QString &path, qint64 maxBytes, QByteArray &out);
// Writes the file whole into a temporary name beside `path`, then renames it over `path`, so a
// failed write leaves the old file as it was. kWriteFailed with guide 12 on failure.
FileStatus WriteWholeFile(const QString &path, const QByteArray &bytes);
