// Patterns on the net faces: a face's pattern drawn into the scratch picture and copied onto the
// face placed last.
#pragma once

#include <cstdint>

// Draws the face's template and tiles its pattern into the scratch picture; true when a pattern
// picture was loaded, and then the pattern's line colour may be set.
bool DrawFacePattern(int face, int32_t &patternLineColour);
// Copies the pattern from the scratch picture onto the net face placed last.
void MapPatternOntoNetFace();
