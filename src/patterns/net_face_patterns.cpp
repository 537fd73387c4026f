#include "patterns/net_face_patterns.h"

// will prepare the face's template and tile its pattern entry's picture over it
bool DrawFacePattern(int, int32_t &) { return false; }

void MapPatternOntoNetFace() {} // will map the scratch picture's pattern onto the net face
