#include "nets/glue_tabs.h"

#include <cmath>

#include "core/model_store.h"
#include "geometry/plane_geometry.h"
#include "nets/dxf_writer.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/placement.h"
#include "platform/basic.h"
#include "platform/forms.h"

namespace {

struct TabClass {
  int sideAngle;
  int sideLength;
  int inset;
};

// The edge's direction on the output with y down, measured from +x towards +y.
int TabDirection(int x1, int y1, int x2, int y2) {
  return platform::RoundToInt(360.0f - DirectionAngle(x1, y1, x2, y2));
}

int Wrap(int phi) { return phi > 359 ? phi - 360 : phi; }

// Single-precision sine and cosine of whole degrees, as CosDeg and SinDeg give them; the tabs
// of a net need a few hundred of them.
struct WholeDegreeTrig {
  static constexpr int kLow = -720, kHigh = 720;
  float cosines[kHigh - kLow + 1], sines[kHigh - kLow + 1];
  WholeDegreeTrig() {
    for (int d = kLow; d <= kHigh; ++d) {
      cosines[d - kLow] = platform::CosDeg(d);
      sines[d - kLow] = platform::SinDeg(d);
    }
  }
  static const WholeDegreeTrig &Get() {
    static const WholeDegreeTrig table;
    return table;
  }
};
float Cos(int d) {
  return d >= WholeDegreeTrig::kLow && d <= WholeDegreeTrig::kHigh
             ? WholeDegreeTrig::Get().cosines[d - WholeDegreeTrig::kLow]
             : platform::CosDeg(d);
}
float Sin(int d) {
  return d >= WholeDegreeTrig::kLow && d <= WholeDegreeTrig::kHigh
             ? WholeDegreeTrig::Get().sines[d - WholeDegreeTrig::kLow]
             : platform::SinDeg(d);
}

int32_t StrokeColour(int j) {
  return j == 0 ? platform::RGB(105, 205, 255) : platform::RGB(220, 240, 255);
}

// A line three pixels wide, dark in the middle and light at the edges, as six lines added to
// `out`: for j = -1, +1, 0 the line moved down by j, then moved right by j. The dark centre
// comes last: drawn before the +1 strokes, a step of the +1 stroke moved right (or down) would
// cover it wherever the line steps along x (or y), and a line along an axis would keep its dark
// colour in one pixel only.
NetSurface::ColourLine *AddStroke(NetSurface::ColourLine *out, int x1, int y1, int x2, int y2) {
  for (int j : {-1, 1, 0}) {
    *out++ = {x1, y1 + j, x2, y2 + j, StrokeColour(j)};
    *out++ = {x1 + j, y1, x2 + j, y2, StrokeColour(j)};
  }
  return out;
}

} // namespace

void DrawGlueTab(int mode) {
  if (GlueTabsOff == 1)
    return;
  const int start = FaceStart.Get(CurrentNetFace) + 3 * CurrentEdgeIndex;
  int x1 = NetCoords.Get(start + 1), y1 = NetCoords.Get(start + 2);
  int x2 = NetCoords.Get(start + 4), y2 = NetCoords.Get(start + 5);
  const float s = NetScale;

  const int dx = platform::RoundToInt(static_cast<float>(x2) * s - static_cast<float>(x1) * s);
  const int dy = platform::RoundToInt(static_cast<float>(y2) * s - static_cast<float>(y1) * s);
  const int length =
      platform::RoundToInt(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  TabClass tab{20, 11, 0};
  if (length > 44 * s)
    tab = {49, 17, 7};
  else if (length >= 23 * s)
    tab = {38, 15, 2};

  int theta = TabDirection(x1, y1, x2, y2);
  if (tab.inset != 0) {
    const int insetX = platform::RoundToInt(tab.inset * Cos(theta));
    const int insetY = platform::RoundToInt(tab.inset * Sin(theta));
    x1 += insetX;
    y1 += insetY;
    x2 -= insetX;
    y2 -= insetY;
    theta = TabDirection(x1, y1, x2, y2);
  }

  const int phi1 = Wrap(theta + 90 - tab.sideAngle);
  RotCos = Cos(phi1);
  RotSin = Sin(phi1);
  const int e1x = platform::RoundToInt((x1 + platform::RoundToInt(tab.sideLength * RotCos)) * s);
  const int e1y = platform::RoundToInt((y1 + platform::RoundToInt(tab.sideLength * RotSin)) * s);
  const int phi2 = Wrap(theta + 90 + tab.sideAngle);
  RotCos = Cos(phi2);
  RotSin = Sin(phi2);
  const int e2x = platform::RoundToInt((x2 + platform::RoundToInt(tab.sideLength * RotCos)) * s);
  const int e2y = platform::RoundToInt((y2 + platform::RoundToInt(tab.sideLength * RotSin)) * s);

  const int ox = NetOrigin.X, oy = NetOrigin.Y;
  const float s1x = NetOutputX(x1), s1y = NetOutputY(y1);
  const float s2x = NetOutputX(x2), s2y = NetOutputY(y2);
  if (mode != 0 && TabPass == 1) {
    if (WritingNetDxf(mode)) {
      if (DxfWriter *dxf = DxfOutput()) {
        using platform::NumText;
        using platform::NumTextSingle;
        const QString layer = QStringLiteral("STEP"), type = QStringLiteral("CONTINUOUS");
        dxf->LineEntity(layer, type, -1, NumTextSingle(s1x), NumTextSingle(s1y), NumText(ox + e1x),
                        NumText(oy + e1y));
        dxf->LineEntity(layer, type, -1, NumTextSingle(s2x), NumTextSingle(s2y), NumText(ox + e2x),
                        NumText(oy + e2y));
        dxf->LineEntity(layer, type, -1, NumText(ox + e1x), NumText(oy + e1y), NumText(ox + e2x),
                        NumText(oy + e2y));
      }
    } else {
      // The tab's two sides and its outer edge, drawn at once.
      NetSurface::ColourLine lines[18];
      NetSurface::ColourLine *end = lines;
      end =
          AddStroke(end, platform::RoundToInt(s1x), platform::RoundToInt(s1y), ox + e1x, oy + e1y);
      end =
          AddStroke(end, platform::RoundToInt(s2x), platform::RoundToInt(s2y), ox + e2x, oy + e2y);
      end = AddStroke(end, ox + e1x, oy + e1y, ox + e2x, oy + e2y);
      NetPicture().Lines(lines, static_cast<int>(end - lines));
    }
  }
  WidenNetBounds(ox + e1x, oy + e1y);
  WidenNetBounds(ox + e2x, oy + e2y);
}
