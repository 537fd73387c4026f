// The perspective pattern fill of the model view: a face's pattern mapped onto its screen polygon
// in display mode 2.
#pragma once

#include <QPoint>
#include <cstdint>

// One face of the painting pass as the pattern fill receives it.
struct PatternFace {
  int32_t faceId;
  int slot;
  int face;
  bool modelFace;
  bool wide;
  bool withoutPattern;
  const QPoint *corners;
  int count;
  const int16_t *depths;
};

// Maps the pattern of the face onto its screen polygon; true when it painted the face.
bool MapPatternOntoViewFace(const PatternFace &face);
