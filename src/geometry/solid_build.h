// Building solids: a closed outline becomes a prism (front cap, one side quad per edge, back cap)
// in a slot of SolidTable, and the shape every view, net and pattern tool uses is derived from the
// stored prism with its two twist angles and its size.
#pragma once

// Builds the prism of the outline triples in WorkList (x, y, z; the last triple a copy of the
// first; 30583 after it; at most 17 triples read) with half thickness SolidDepth into slot
// CurrentSolid. For n outline points: vertices 0..n-1 the front points at z - SolidDepth, n..2n-1
// their back twins at +SolidDepth, 30583 after them; row 6 = 2n + 2; face 0 the front cap (1..n),
// faces 1..n the side quads, face n + 1 the back cap in reverse order; row 9 = n + 2. Attribute
// words are left as the slot held them. Fewer than 3 points write only the vertex rows and their
// end mark.
void BuildPrismFromOutline();

// Builds the prism of Outline3D in slot CurrentSolid (callers set it and PointListPos to 0) and
// writes the faces of slot 0 as one pen list into VertexList (30583 after it). The editor's
// BuildDrawnSolid then shows that list in the preview.
void BuildDrawnPrism();

// Copies slot CurrentSolid into slot 0, turns its front cap by RotAngleX / RotAngleY and its back
// cap by the negated angles (about the solid's origin), then scales every vertex by (row 10 + 100)
// / 100, halves to even. CurrentSolid is left unchanged; RotAngleX/Y end as the negated angles. An
// invalid slot sets ProcResult = -1 and changes nothing.
void PrepareSolidGeometry();

// Turns the corners of face `face` of slot CurrentSolid by xAngle about the x axis and yAngle about
// the y axis and writes them as the same vertices of slot 0. Leaves RotAngleX = xAngle and
// RotAngleY = yAngle. An absent face writes nothing (ProcResult = -1).
void TwistFaceVertices(int face, int yAngle, int xAngle);
