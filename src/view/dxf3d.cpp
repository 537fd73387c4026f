/*
 * Formats faces as DXF text and hands each one to a sink in a single write.
 */
#include "view/dxf3d.h"

#include <QIODevice>

#include "platform/basic.h"

int16_t ModelDxfExport = 0;
Dxf3dSink *ModelDxfSink = nullptr;

QByteArray DxfCoordinate(int modelUnits) {
  return platform::NumText(modelUnits / 100.0).toLatin1();
}

void Write3dFace(Dxf3dSink &sink, const QString &layer, const DxfCorner corners[4]) {
  // The entity's head lines end with CR LF, every group code and value with CR alone.
  QByteArray t = "0\r\n3DFACE\r\n8\r\n" + layer.toLatin1() + "\r\n";
  // Corner c uses the group codes 10 + c, 20 + c and 30 + c, so the third corner writes 12, 22 and
  // 32.
  for (int c = 0; c < 4; ++c) {
    const QByteArray digit = QByteArray::number(c);
    t += "1" + digit + "\r" + DxfCoordinate(corners[c].x) + "\r";
    t += "2" + digit + "\r" + DxfCoordinate(corners[c].y) + "\r";
    t += "3" + digit + "\r" + DxfCoordinate(corners[c].z) + "\r";
  }
  sink.Write(t);
}

void Dxf3dDeviceSink::Write(const QByteArray &bytes) {
  // A partial write counts as failed too, and the flag stays set afterwards.
  if (device_.write(bytes) != bytes.size())
    failed_ = true;
}
