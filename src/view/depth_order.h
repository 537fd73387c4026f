// The painter's order of the model's faces and the ground contact of its parts.
#pragma once

// Sorts the faces of ViewFaces (turned into view space) far to near into ViewFacesCopy, gives each
// its id (solid slot * 256 + face number within its part) in ModelFaceIds, and turns the part
// starts of ViewFaces into face starts.
void SortFacesByDepth();

// Finds GroundLevel, the lowest y of the placed model (ViewFaces before the turn into view space),
// and marks in PartGroundMarks the lowest part (3) and the parts that rest within 3 units of it
// (2).
void MarkGroundParts();
