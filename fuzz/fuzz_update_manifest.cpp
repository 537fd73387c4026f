// Update manifests (up/manifest.txt), as the updater reads them before it replaces anything.
#include <QDir>
#include <QFile>

#include "fuzz_support.h"
#include "updater/manifest.h"
#include "updater/update_files.h"

using fuzz::Require;

namespace {

// A file that cannot be read gives empty bytes, which never equal the "new N" expected below, so a
// missing file fails the check.
QByteArray ReadBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares entry by entry, so order counts, and names must match exactly, including case.
bool SameFiles(const updater::Manifest &a, const updater::Manifest &b) {
  if (a.files.size() != b.files.size())
    return false;
  for (size_t i = 0; i < a.files.size(); ++i)
    if (a.files[i].productName != b.files[i].productName ||
        a.files[i].localName != b.files[i].localName)
      return false;
  return true;
}

// The program files of an accepted manifest are replaced all together or not at all: an
// installation holding an old copy of each, and an "up" folder holding the new ones.
void RequireAllOrNone(const updater::Manifest &manifest) {
  const QString root = fuzz::Scratch() + QStringLiteral("/update");
  // Each input uses the same folder; files left by the last one would upset the count of installed
  // files at the end.
  QDir(root).removeRecursively();
  const QString up = root + QStringLiteral("/up"), install = root + QStringLiteral("/install");
  QDir().mkpath(up);
  QDir().mkpath(install);
  QStringList sources, targets;
  for (size_t i = 0; i < manifest.files.size(); ++i) {
    const QString &name = manifest.files[i].localName;
    // Both files are closed, and so flushed, at the end of each pass, before the updater touches
    // them. The early return leaves a partial layout, which the next call removes.
    QFile old(install + QLatin1Char('/') + name), fresh(up + QLatin1Char('/') + name);
    // A name the file system does not take (too long, say) cannot be laid out.
    if (!old.open(QIODevice::WriteOnly) || !fresh.open(QIODevice::WriteOnly))
      return;
    // The index makes each file's bytes distinct: entry 2 starts as "old 2" and must end as "new
    // 2". Finding "new 1" there would show that sources and targets were paired wrongly.
    old.write("old " + QByteArray::number(static_cast<int>(i)));
    fresh.write("new " + QByteArray::number(static_cast<int>(i)));
  }
  // The two lists run in parallel: sources[i] replaces targets[i], and both follow the manifest's
  // order, which the check by index relies on.
  for (const updater::ProgramFile &f : manifest.files) {
    sources << updater::ChildPath(up, f.localName);
    targets << updater::ChildPath(install, f.localName);
  }
  // An empty result is taken as success.
  const bool replaced = updater::ReplaceFilesTogether(sources, targets).isEmpty();
  Require(replaced, "the program files of an accepted manifest are replaced");
  for (size_t i = 0; i < manifest.files.size(); ++i)
    Require(ReadBytes(targets[static_cast<qsizetype>(i)]) ==
                "new " + QByteArray::number(static_cast<int>(i)),
            "every program file holds its own new bytes");
  // The count works only because the caller has already checked that local names differ regardless
  // of case; two names sharing one file would make it too small. Hidden and system files are
  // counted so that a leftover of either kind is noticed.
  Require(QDir(install).entryList(QDir::Files | QDir::Hidden | QDir::System).size() ==
              static_cast<qsizetype>(manifest.files.size()),
          "no temporary file is left in the installation");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = fuzz::Stage(data, size, QStringLiteral("manifest.txt"));
  const std::optional<updater::Manifest> manifest = updater::ReadManifest(path);
  if (!manifest)
    return 0;
  const std::vector<QString> &products = updater::ProductFileNames();
  // Comes before the loop, which indexes products by the manifest's positions and would run past
  // the end if the manifest were longer.
  Require(manifest->files.size() == products.size(), "every product is named");
  for (size_t i = 0; i < manifest->files.size(); ++i) {
    Require(manifest->files[i].productName == products[i], "the products come in their order");
    // Compares each entry with the earlier ones only, so each pair is checked once: entry 2
    // against 0 and 1. Case is ignored because Windows file names do not distinguish it.
    for (size_t j = 0; j < i; ++j)
      Require(manifest->files[i].localName.compare(manifest->files[j].localName,
                                                   Qt::CaseInsensitive) != 0,
              "each product has a file of its own");
  }
  // Written again as a manifest, it reads back the same.
  QByteArray written;
  // One line per product: the product name, a tab, the local name, then CR LF.
  for (const updater::ProgramFile &f : manifest->files)
    written += f.productName.toUtf8() + '\t' + f.localName.toUtf8() + "\r\n";
  const QString back = fuzz::Stage(reinterpret_cast<const uint8_t *>(written.constData()),
                                   static_cast<size_t>(written.size()), QStringLiteral("back.txt"));
  const std::optional<updater::Manifest> again = updater::ReadManifest(back);
  // Tests that the second read succeeded before dereferencing it.
  Require(again && SameFiles(*manifest, *again), "the manifest reads back the same");
  // Runs last, since it needs the distinct local names established above.
  RequireAllOrNone(*manifest);
  return 0;
}
