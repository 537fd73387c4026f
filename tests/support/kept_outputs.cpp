/*
 * Copies what tests produce into a tree below the folder an environment variable names, and does
 * nothing when that is unset or empty. Each kept item gets its destination from KeptPath, which
 * builds it from the running test and keeps repeated names apart. Scratch folders are only noted
 * during a test; the end-of-test step searches them, and must run while that test is still the
 * current one, or the files land in the wrong folder.
 */
#include "support/kept_outputs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace testsupport {

namespace {

QString OutputRoot() { return qEnvironmentVariable("KIREVO_TEST_OUTPUT_DIR"); }

// A name's characters that a path cannot hold as one part ("Cases/Test/3").
QString PathPart(QString name) {
  for (QChar &c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
      c = QLatin1Char('_');
  return name;
}

// The running test's folder of kept outputs (outside a test, the program's own).
QString TestFolder() {
  QString folder = OutputRoot() + QLatin1Char('/') +
                   PathPart(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  if (const auto *info = ::testing::UnitTest::GetInstance()->current_test_info())
    folder += QLatin1Char('/') + PathPart(QString::fromLatin1(info->test_suite_name())) +
              QLatin1Char('/') + PathPart(QString::fromLatin1(info->name()));
  return folder;
}

// The path for `name` in the running test's folder; a name kept before in the same test gets
// the count of its keeping before its suffix, so that a table's rows never overwrite each other.
QString KeptPath(const QString &name) {
  // The counts last as long as the process and are held per full path, so equal names in different
  // tests don't affect each other. A second "a.tar.gz" in one test becomes "a~2.tar.gz":
  // baseName() stops at the first dot and completeSuffix() holds the rest.
  static std::map<QString, int> seen;
  const QString base = TestFolder() + QLatin1Char('/') + name;
  const int n = ++seen[base];
  QString path = base;
  if (n > 1) {
    const QFileInfo info(base);
    const QString suffix = info.completeSuffix();
    path = info.path() + QLatin1Char('/') + info.baseName() + QStringLiteral("~%1").arg(n) +
           (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
  }
  // The name may itself hold folders, so the parent of the final path is made, not just the test's
  // folder.
  QDir().mkpath(QFileInfo(path).path());
  return path;
}

std::vector<QString> &WatchedFolders() {
  static std::vector<QString> folders;
  return folders;
}

// Only the part after the last dot counts, in either case: "PAGE.PNG" passes, "page.png.txt" does
// not.
bool IsOutput(const QString &file) {
  static const char *const kSuffixes[] = {"png", "pdf", "gif", "jpg", "bmp", "ps"};
  const QString suffix = QFileInfo(file).suffix().toLower();
  for (const char *s : kSuffixes)
    if (suffix == QLatin1String(s))
      return true;
  return false;
}

} // namespace

bool KeepingOutputs() { return !OutputRoot().isEmpty(); }

void KeepOutput(const QString &path, const QString &name) {
  if (!KeepingOutputs())
    return;
  const QFileInfo info(path);
  const QString as = name.isEmpty() ? info.fileName() : name;
  if (info.isDir()) {
    const QDir dir(path);
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
      files << it.next();
    files.sort();
    // Each file comes back through this function under its relative path: "sub/a.png" in a folder
    // kept as "out" becomes "out/sub/a.png".
    for (const QString &file : files)
      KeepOutput(file, as + QLatin1Char('/') + dir.relativeFilePath(file));
    return;
  }
  if (!info.isFile())
    return;
  const QString to = KeptPath(as);
  // QFile::copy() refuses to overwrite, so a file kept by an earlier run has to go first.
  QFile::remove(to);
  QFile::copy(path, to);
}

void KeepPicture(const QImage &picture, const QString &name) {
  if (KeepingOutputs())
    picture.save(KeptPath(name + QStringLiteral(".png")), "PNG");
}

void KeepBytes(const QByteArray &bytes, const QString &name) {
  if (!KeepingOutputs())
    return;
  QFile file(KeptPath(name));
  if (file.open(QIODevice::WriteOnly))
    file.write(bytes);
}

void KeepOutputsOfAtTestEnd(const QString &folder) {
  if (!KeepingOutputs())
    return;
  auto &folders = WatchedFolders();
  // A folder registered twice in one test is listed once; otherwise its files would be kept again
  // under "~2" names.
  if (std::find(folders.begin(), folders.end(), folder) == folders.end())
    folders.push_back(folder);
}

void KeepOutputsOfEndedTest() {
  std::vector<QString> folders;
  // Taking the list over leaves the shared one empty, so the next test starts with no folders of
  // this one.
  folders.swap(WatchedFolders());
  for (const QString &folder : folders) {
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
      if (const QString file = it.next(); IsOutput(file))
        files << file;
    files.sort();
    const QDir dir(folder);
    for (const QString &file : files)
      KeepOutput(file, QDir(folder).dirName() + QLatin1Char('/') + dir.relativeFilePath(file));
  }
}

} // namespace testsupport
