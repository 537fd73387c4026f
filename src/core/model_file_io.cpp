#include "core/model_file_io.h"
#include "core/message_catalogue.h"

#include <QFile>

#include "platform/whole_file.h"

FileStatus ReadWholeFile(const QString &path, qint64 maxBytes, QByteArray &out) {
  out.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return MakeFileStatus(FileCode::kReadFailed, 0, kGuideCancelled);
  // Read one byte more than allowed so a longer file is told apart without reading it all.
  out = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    out.clear();
    return MakeFileStatus(FileCode::kReadFailed, 0, kGuideCancelled);
  }
  if (out.size() > maxBytes) {
    out.clear();
    return RefusedFile(FileCode::kTooLarge);
  }
  return {};
}

FileStatus WriteWholeFile(const QString &path, const QByteArray &bytes) {
  if (!platform::WriteFileWhole(path, bytes))
    return MakeFileStatus(FileCode::kWriteFailed, 0, kGuideCancelled);
  return {};
}
