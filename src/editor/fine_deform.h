// Fine deformation: the corners of the selected solid's front cap are dragged one at a time on the
// canvas, each with its back twin; a step that breaks a shape rule, the work frame or the solid's
// twist is taken back whole.
#pragma once

#include <QString>
#include <cstdint>

// "細かく変形": switches fine deformation on for the selected solid, or off.
void ToggleFineDeform();
// "細かく動かす": grid snapping off (the fine grid) or on again.
void ToggleFineMoveMode();
// Opening the menu "作画(&M)": "細かく動かす" shows whether snapping is off.
void ShowFineMoveTick();

// Marks the corners of the shown solid's front cap from the preview's pick polygons (the
// column `view`; the preview's is 3) and returns the 0-based index of the first corner within 8
// pixels of (x, y) on both axes, or -1.
int16_t PickOutlineVertex(int x, int y, int view);

// The canvas events while fine deformation is on (x, y in canvas pixels): a press starts (or
// ends, with the right button) a drag, each move is one step of it, a release ends it.
void FineDeformMouseDown(int button, double x, double y);
void FineDeformMouseMove(double x, double y);
void EndVertexDrag();

// The corner pair of the drag in progress: its 1-based front vertex number (0: no drag) and the
// stored x and y of its back twin, the coordinates the coordinate label shows.
struct DraggedCorner {
  int front = 0;
  int x = 0, y = 0;
};
DraggedCorner DraggedCornerNow();
// Where the coordinate label puts a corner whose back twin is stored at (x, y): the canvas's grid
// offset added.
inline int CornerLabelX(int x) { return x + 6; }
inline int CornerLabelY(int y) { return y - 6; }
// Whether `guide` is the coordinate label a drag step writes, and the advice it gives after the
// coordinates.
bool IsCoordinateLabel(const QString &guide);
QString CoordinateLabelAdvice();
// Keeps where the dragged pair stands, as the place PutDraggedPairBack returns it to.
void NoteDragStart();
// Writes the dragged pair back where NoteDragStart found it, as a step taken back, ends the drag
// and redraws the views with the marks; false (nothing done) when that drag no longer runs.
bool PutDraggedPairBack();
