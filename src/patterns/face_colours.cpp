#include "patterns/face_colours.h"

void SetFaceColour() {} // will store the chosen colour in the face's attributes 1 and 2
