// Where the net DXF lines go while the net DXF export runs. The export installs a sink over
// its open file; the unfolder writes LINE entities into it.
#pragma once

#include <QByteArray>
#include <QString>

class NetDxfSink {
public:
  virtual ~NetDxfSink() = default;
  // One line of the file; the sink ends it with CR LF.
  virtual void WriteLine(const QString &text) = 0;
};

// A sink that collects the lines in memory, CR LF after each.
class NetDxfBuffer : public NetDxfSink {
public:
  void WriteLine(const QString &text) override;
  QByteArray Data;
};

// The sink in use, or nullptr when none is open (nothing is written then).
NetDxfSink *NetDxfOutput();
void SetNetDxfOutput(NetDxfSink *sink);

// One LINE entity on the layer; with colour >= 0 it carries the colour group "62". The four
// coordinates are already the texts to write.
void WriteDxfLineEntity(const QString &layer, int colour, const QString &x1, const QString &y1,
                        const QString &x2, const QString &y2);
