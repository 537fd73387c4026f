/*
 * Builds DXF text in memory as alternating lines of group code and value. The entity methods go
 * through Group and Line, which converts to Shift-JIS, down to RawLine, the one place that appends
 * to the buffer. Entities land in call order, so callers must add sections and the end of file in
 * sequence themselves.
 */
#include "nets/dxf_writer.h"

#include "platform/basic.h"
#include "platform/sjis.h"

namespace {
// Not owned: the writer must outlive its registration here, and a second registration replaces the
// first.
DxfWriter *g_output = nullptr;

const char *EndOf(DxfLineEnd end) { return end == DxfLineEnd::kCr ? "\r" : "\r\n"; }
} // namespace

void DxfWriter::RawLine(const QByteArray &bytes, DxfLineEnd end) {
  text_ += bytes;
  text_ += EndOf(end);
}

void DxfWriter::Line(const QString &text, DxfLineEnd end) { RawLine(platform::ToSjis(text), end); }

void DxfWriter::Group(const QString &code, const QString &value, DxfLineEnd end) {
  Line(code, end);
  Line(value, end);
}

void DxfWriter::LineEntity(const QString &layer, const QString &lineType, int colour,
                           const QString &x1, const QString &y1, const QString &x2,
                           const QString &y2) {
  Group(QStringLiteral("0"), QStringLiteral("LINE"));
  Group(QStringLiteral("8"), layer);
  Group(QStringLiteral("6"), lineType);
  // A negative colour, as the glue tabs pass, leaves group 62 out altogether.
  if (colour >= 0)
    Group(QStringLiteral("62"), QString::number(colour));
  Group(QStringLiteral("10"), x1);
  Group(QStringLiteral("20"), y1);
  Group(QStringLiteral("11"), x2);
  Group(QStringLiteral("21"), y2);
}

void DxfWriter::TextEntity(const QString &layer, const QString &x, const QString &y,
                           const QString &height, const QString &text) {
  Group(QStringLiteral("0"), QStringLiteral("TEXT"));
  Group(QStringLiteral("8"), layer);
  Group(QStringLiteral("10"), x);
  Group(QStringLiteral("20"), y);
  Group(QStringLiteral("40"), height);
  Group(QStringLiteral("1"), text);
}

void DxfWriter::Face3d(const QString &layer, const DxfCorner corners[4]) {
  Group(QStringLiteral("0"), QStringLiteral("3DFACE"));
  Group(QStringLiteral("8"), layer);
  for (int c = 0; c < 4; ++c) {
    const QByteArray digit = QByteArray::number(c);
    const int values[3] = {corners[c].x, corners[c].y, corners[c].z};
    for (int axis = 0; axis < 3; ++axis) {
      // The axis gives the tens digit and the corner the units: y of corner 2 gets code "22".
      RawLine(QByteArray::number(axis + 1) + digit, DxfLineEnd::kCr);
      RawLine(DxfCoordinate(values[axis]), DxfLineEnd::kCr);
    }
  }
}

DxfWriter *DxfOutput() { return g_output; }
void SetDxfOutput(DxfWriter *writer) { g_output = writer; }

// Dividing by 100.0 keeps the fraction: 250 becomes " 2.5", where integer division would give 2.
QByteArray DxfCoordinate(int modelUnits) {
  return platform::NumText(modelUnits / 100.0).toLatin1();
}
