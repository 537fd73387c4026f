// Picking faces of the preview and turning it by dragging, while no outline is drawn.
#pragma once

// Mouse-down on the canvas while the editor is idle and fine deformation is off.
void IdleMouseDown(int button, int shift, double x, double y);
// A mouse move with a button held that turns the preview.
void DragTurnPreview(double x, double y);
