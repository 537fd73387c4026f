// Patterned faces of the 3-D views: each screen pixel of a face is carried back onto the face's
// plane in view space and takes the matching pixel of the face's flat template (Model.Bpic),
// behind a per-pixel depth test; a face too degenerate for that takes its template drawn in
// screen space instead. Black template pixels are never copied.
#pragma once

#include <QPoint>
#include <cstdint>

#include "nets/net_list.h"

// The face's corners in target pixels (9999 in TexPolyX after the last) and their view depths.
// TexPolyX and TexPolyY are the net code's lists, shared with it; at most 17 corners are read.
extern NetList<int32_t> TexPolyZ;
// 1 when the last face could not be mapped (the caller clears it).
extern uint8_t PatternMapFailed;

// The perspective mapping. modelFace 1: a face of the model window, drawn on Model.medit;
// 0: a face of the main window's solid, drawn on Form1.Picture4.
void MapPatternOntoFace(int16_t &OriginX, int16_t &OriginY, double &Axis1X, double &Axis1Y,
                        double &Axis2X, double &Axis2Y, int16_t &Mode, int16_t &modelFace);
// The screen-space copy of Model.Bpic (its box at (0, 0)) with the depth test; model faces only.
void FillFaceWithPatternZ(int16_t &OriginX, int16_t &OriginY, double &Axis1X, double &Axis1Y,
                          double &Axis2X, double &Axis2Y, int16_t &Mode, int16_t &modelFace);

// One face of the painting pass on the pattern path.
struct PatternPathFace {
  int slot = 0; // its solid slot
  int face = 0; // its face number
  bool modelFace = false;
  bool withoutPattern = false;
  const QPoint *corners = nullptr; // screen pixels
  const int16_t *depths = nullptr; // view depths
  int count = 0;
};
// Before the face's polygon is drawn: lays the face flat into Model.Bpic, tiles its pattern and
// sets the fill of both view pictures for a patterned face.
void PrepareFacePattern(const PatternPathFace &face);
// After it: draws the face's mask and maps the template onto the face, with the screen-space
// fallback when the mapping fails. False when the face had no template to map (it is then drawn
// plain).
bool MapFacePattern(const PatternPathFace &face);
