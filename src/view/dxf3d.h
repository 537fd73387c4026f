// The 3DFACE entities of a 3-D DXF file, written through a small sink so the model's DXF export and
// the face engine share one writer.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class Dxf3dSink {
public:
  virtual ~Dxf3dSink() = default;
  // Writes text as it is; a failed write is the sink's own concern and never stops a pass.
  virtual void Write(const QByteArray &bytes) = 0;
};

// A sink that collects the text in memory.
class Dxf3dBuffer : public Dxf3dSink {
public:
  void Write(const QByteArray &bytes) override { text += bytes; }
  QByteArray text;
};

// A sink that writes to an open file or other device; a failed write is skipped, so the pass always
// runs to its end and the export decides what to report.
class QIODevice;
class Dxf3dDeviceSink : public Dxf3dSink {
public:
  explicit Dxf3dDeviceSink(QIODevice &device) : device_(device) {}
  void Write(const QByteArray &bytes) override;
  bool Failed() const { return failed_; }

private:
  QIODevice &device_;
  bool failed_ = false;
};

struct DxfCorner {
  int x = 0, y = 0, z = 0;
};

// A coordinate in drawing units (model units / 100) in the number form of DXF values: a blank
// before a value that is not negative, no zero before the point, no trailing zeros.
QByteArray DxfCoordinate(int modelUnits);

// One 3DFACE entity on `layer` with four corners.
void Write3dFace(Dxf3dSink &sink, const QString &layer, const DxfCorner corners[4]);

// Set by the model's DXF export while its file is open: the model view's drawing then first writes
// every face of the placed model into `ModelDxfSink`.
extern int16_t ModelDxfExport;
extern Dxf3dSink *ModelDxfSink;
