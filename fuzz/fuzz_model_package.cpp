// Model packages (.lzh): extracted into the temporary folder and opened from there.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>

#include "app/open_by_type.h"
#include "app/package_open.h"
#include "core/app_state.h"
#include "fuzz_support.h"

using fuzz::Require;
using fuzz::StoreImage;

namespace {

// The temporary folder as it ships: its placeholder only.
void ResetTempFolder() {
  QDir temp(TempFolder);
  // The entry list is complete before the first removal, so deleting inside the loop skips
  // nothing. Hidden and system entries are listed too, or leftovers of one input would show up in
  // the next.
  for (const QString &name :
       temp.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (name == QLatin1String("dontdel.bmp"))
      continue;
    const QString path = temp.filePath(name);
    if (QFileInfo(path).isDir())
      QDir(path).removeRecursively();
    else
      QFile::remove(path);
  }
}

// Maps each path to its bytes. The map is sorted by path, so two snapshots compare equal whatever
// order the folder iterator walks in.
std::map<QString, QByteArray> TempFiles() {
  std::map<QString, QByteArray> files;
  QDirIterator it(TempFolder,
                  QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    // A folder cannot be opened as a file and is recorded under a marker, so even a new empty
    // folder makes two snapshots differ.
    files[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>");
  }
  return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = fuzz::Stage(data, size, QStringLiteral("input+0.lzh"));
  fuzz::StartModel();
  ResetTempFolder();
  const StoreImage before = StoreImage::Take();
  const auto tempBefore = TempFiles();
  if (!ExtractModelArchive(path)) {
    Require(StoreImage::Take() == before, "a refused package leaves the model as it was");
    Require(TempFiles() == tempBefore, "a refused package leaves the temporary folder as it was");
    return 0;
  }
  OpenPathByType(TempFolder);
  // Extraction can succeed without the opened folder changing the model; the round trip is
  // required only when the store differs from its start.
  if (!(StoreImage::Take() == before))
    fuzz::RequireWrittenAndReadBack();
  return 0;
}
