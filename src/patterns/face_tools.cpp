#include "patterns/face_tools.h"

#include "patterns/pattern_list.h"

int16_t SkipPatterns = 0;

void OpenPatternToolsForFace() {} // will draw the face into ttest and show TexWin

void OpenPaintingForFace() {} // will draw the face into Tablet.P2 and show Tablet

void ClearFacePatternMarks() { MarkedFaces.Fill(0); }
