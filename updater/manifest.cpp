/*
 * Turns the text of a package's file list into pairs of product name and local name, in the order
 * ProductFileNames() gives and not that of the lines. ReadManifest loads the file and passes its
 * text to ParseManifest, which fills one slot per product and builds the Manifest only once the
 * whole text is read. A single bad line or an unfilled slot rejects the list, so callers never get
 * a partial one.
 */
#include "updater/manifest.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace updater {

namespace {

bool IsPlainFileName(const QString &name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.contains(QChar(0));
}

} // namespace

const std::vector<QString> &ProductFileNames() {
  static const std::vector<QString> names = {QStringLiteral("kirevo2.exe"),
                                             QStringLiteral("blank300.bmp"),
                                             QStringLiteral("freeimage.dll")};
  return names;
}

std::optional<Manifest> ParseManifest(const QString &text) {
  const std::vector<QString> &product = ProductFileNames();
  std::vector<QString> local(product.size());
  static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    // The line is trimmed, so no field is empty; a local name with a blank inside makes three
    // fields and is refused.
    const QStringList fields = line.split(blanks);
    if (fields.size() != 2 || !IsPlainFileName(fields[1]))
      return std::nullopt;
    size_t i = 0;
    while (i < product.size() && product[i].compare(fields[0], Qt::CaseInsensitive) != 0)
      ++i;
    // The bound is tested first because local[i] does not exist for an unknown product name; a
    // filled slot means the product came twice.
    if (i == product.size() || !local[i].isEmpty())
      return std::nullopt;
    local[i] = fields[1];
  }
  Manifest manifest;
  for (size_t i = 0; i < product.size(); ++i) {
    if (local[i].isEmpty())
      return std::nullopt;
    // Two products in one file (names compared without regard to case, as the installation's
    // are found) could not both be replaced.
    for (size_t j = 0; j < i; ++j)
      if (local[j].compare(local[i], Qt::CaseInsensitive) == 0)
        return std::nullopt;
    manifest.files.push_back({product[i], local[i]});
  }
  return manifest;
}

std::optional<Manifest> ReadManifest(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return std::nullopt;
  return ParseManifest(QString::fromUtf8(f.readAll()));
}

} // namespace updater
