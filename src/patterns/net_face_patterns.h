// Patterns on the net faces: a face's template with its pattern drawn into the scratch picture,
// and copied onto the face as it lies in the net picture.
#pragma once

#include <cstdint>

// The net face's corner 0 before the corners were made relative to it.
struct NetFaceOriginType {
  double X = 0, Y = 0;
};
extern NetFaceOriginType NetFaceOrigin;

// Draws face `face`'s template into the scratch picture and tiles its pattern there; true when a
// pattern picture was loaded, and then patternLineColour is the colour for the face's fill.
bool DrawFacePattern(int face, int32_t &patternLineColour);
// Copies the template onto the net face placed last, by FaceMap.
void MapPatternOntoNetFace();
// Maps every pixel of the bounding box of the net face placed last (NetFaceCornerX/Y, corner 0
// first, 9999 after the last) back into the template through the affine map that takes the net
// face's corners 0, 1 and Mode onto the template's P0, P0 + Axis1 and P0 + Axis2, and copies the
// template's pixel when it is not black. The arguments are the fields of FaceMap in order.
void MapPatternOntoNetFace(int16_t &OriginX, int16_t &OriginY, int32_t &Axis1X, int32_t &Axis1Y,
                           int32_t &Axis2X, int32_t &Axis2Y, int16_t &Mode);
