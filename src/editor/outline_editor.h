// The outline editor: clicks on the canvas become a closed outline, the outline a prism in
// the work slot, and the name dialog registers it. The same mouse events pick and turn the
// preview while no outline is drawn.
#pragma once

#include <cstdint>

// Canvas events (x, y in canvas pixels).
void CanvasMouseDown(int button, int shift, double x, double y);
void CanvasMouseMove(int button, int shift, double x, double y);
void CanvasMouseUp(int button, int shift, double x, double y);
void CanvasClick();
void CanvasDblClick();

// Starts drawing a new outline on a cleared work slot.
void StartNewShape();
// Snaps a canvas coordinate to the 16-pixel grid (points at 16k + 2).
int SnapToGrid(int v);
// Whether a pointer move to (x, y), snapped as the editor snaps it, is in the area where the
// canvas's moves draw the rubber band and drag a corner.
bool InMoveArea(int x, int y);
