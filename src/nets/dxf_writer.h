// The one DXF writer of the program: the net drawing writes its LINE and TEXT entities into it
// while the net DXF export runs, and the face engine writes its 3DFACE entities into it while the
// model DXF export runs. The writer collects the file's text; the export writes it out whole.
#pragma once

#include <QByteArray>
#include <QString>

// How a line of the file ends. The net files end every line with CR LF; the model file ends its
// section lines and the group lines of its faces with CR alone.
enum class DxfLineEnd { kCrLf, kCr };

struct DxfCorner {
  int x = 0, y = 0, z = 0;
};

class DxfWriter {
public:
  // One line of text, in the Japanese Windows code page.
  void Line(const QString &text, DxfLineEnd end = DxfLineEnd::kCrLf);
  // One line of bytes as they are (a template's lines are copied unchanged).
  void RawLine(const QByteArray &bytes, DxfLineEnd end = DxfLineEnd::kCrLf);
  // A group code and its value, each on its own line.
  void Group(const QString &code, const QString &value, DxfLineEnd end = DxfLineEnd::kCrLf);

  // A LINE entity on `layer` in `lineType`; with colour >= 0 it carries the colour group "62".
  // The coordinates are already the texts to write.
  void LineEntity(const QString &layer, const QString &lineType, int colour, const QString &x1,
                  const QString &y1, const QString &x2, const QString &y2);
  // A TEXT entity on `layer` at (x, y) of the given height.
  void TextEntity(const QString &layer, const QString &x, const QString &y, const QString &height,
                  const QString &text);
  // A 3DFACE entity on `layer` with four corners in model units: its head lines end with CR LF,
  // its group codes and values with CR alone, each value in drawing units (model units / 100).
  void Face3d(const QString &layer, const DxfCorner corners[4]);

  const QByteArray &Text() const { return text_; }
  void Clear() { text_.clear(); }

private:
  QByteArray text_;
};

// The writer the drawing passes write into, or nullptr when no export runs (nothing is written).
DxfWriter *DxfOutput();
void SetDxfOutput(DxfWriter *writer);

// A coordinate in drawing units (model units / 100) in the number form of DXF values: a blank
// before a value that is not negative, no zero before the point, no trailing zeros.
QByteArray DxfCoordinate(int modelUnits);
