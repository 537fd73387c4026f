// The DXF header template (moyou/ex.dxf) that begins every net file.
#include <QFile>

#include "fuzz_support.h"
#include "nets/dxf_export.h"
#include "nets/dxf_writer.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = fuzz::Stage(data, size, QStringLiteral("ex.dxf"));
  QList<QByteArray> lines;
  if (!ReadDxfTemplate(path, lines))
    return 0;
  // The lines as the net files copy them, read again as a template, are the same lines.
  DxfWriter out;
  for (const QByteArray &line : lines)
    out.RawLine(line);
  const QString back = fuzz::Scratch() + QStringLiteral("/back.dxf");
  QFile file(back);
  Require(file.open(QIODevice::WriteOnly) && file.write(out.Text()) == out.Text().size(),
          "the template's lines are written");
  file.close();
  QList<QByteArray> again;
  Require(ReadDxfTemplate(back, again) && again == lines,
          "the written template reads back to the same lines");
  return 0;
}
