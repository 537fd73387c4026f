#include "view/joined_part_alignment.h"

// will turn and move the part's own face onto its parent's face and record PartVertexTable
bool AlignJoinedPartFaces(int, FaceList &) { return false; }
