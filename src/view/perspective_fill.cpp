#include "view/perspective_fill.h"

// will tile the face's pattern picture onto its polygon through the depth buffer
bool MapPatternOntoViewFace(const PatternFace &) { return false; }
