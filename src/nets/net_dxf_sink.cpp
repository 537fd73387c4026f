/*
 * Builds DXF LINE entities as alternating group codes and values and hands them to one shared
 * sink, which is not owned here and must outlive its installation.
 */
#include "nets/net_dxf_sink.h"

#include <QStringList>

namespace {
NetDxfSink *g_sink = nullptr;
}

void NetDxfBuffer::WriteLine(const QString &text) {
  Data += text.toLatin1();
  Data += "\r\n";
}

NetDxfSink *NetDxfOutput() { return g_sink; }
void SetNetDxfOutput(NetDxfSink *sink) { g_sink = sink; }

void WriteDxfLineEntity(const QString &layer, int colour, const QString &x1, const QString &y1,
                        const QString &x2, const QString &y2) {
  if (!g_sink)
    return;
  QStringList lines{QStringLiteral("0"), QStringLiteral("LINE"),      QStringLiteral("8"), layer,
                    QStringLiteral("6"), QStringLiteral("CONTINUOUS")};
  // A negative colour omits group 62, so the line takes its layer's colour.
  if (colour >= 0)
    lines << QStringLiteral("62") << QString::number(colour);
  lines << QStringLiteral("10") << x1 << QStringLiteral("20") << y1 << QStringLiteral("11") << x2
        << QStringLiteral("21") << y2;
  for (const QString &l : lines)
    g_sink->WriteLine(l);
}
