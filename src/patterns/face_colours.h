// Face colours: the colour command for the face selected on the main window's canvas, and the
// guide text that shows a face's colour.
#pragma once

#include <QString>
#include <cstdint>

// Face attributes of the colour: 1 = green + 256 blue (signed), 2 = red; both 0 = no colour.
inline constexpr int kAttrGreenBlue = 1;
inline constexpr int kAttrRed = 2;

// Asks for a colour for face PreviewSelectedFace of the solid selected in the main window's list
// and offers it to every face; cancelling offers to remove the face's colour, then all faces'.
void SetFaceColour();
// The colour of attributes 1 and 2 in the guide line, or guide 87 when the face has none.
void ShowFaceColourInfo(int16_t &a1, int16_t &a2);
// The guide line's text for a face colour (attributes not both 0).
QString FaceColourText(int16_t a1, int16_t a2);
