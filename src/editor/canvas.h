// The main window's drawing canvas: grid, axes, the outline being drawn, the pens of the
// display modes and the one redraw that brings the canvas in line with the editor state.
#pragma once

#include <cstdint>

#include "ui/window_calls.h" // RefreshEditCanvas, ApplyEditModePen, EndFineDeform, ...

// Canvas size in pixels (3375 x 3390 twips).
inline constexpr int kCanvasWidth = 225;
inline constexpr int kCanvasHeight = 226;

// Draws the grid and the axis lines when mode is 4; any mode sets the line width to 1.
void DrawEditGrid(int16_t mode);
// Draws the grid and the edges of the outline being drawn over the picture.
void DrawPendingOutline();
// Clears the canvas.
void ClearCanvas();
// Ends fine deformation and redraws the canvas when it is on; otherwise does nothing.
void EndFineDeformIfOn();

// The canvas's drawing primitives, in canvas pixels.
void CanvasLine(int x1, int y1, int x2, int y2, int32_t colour);
void CanvasSetDrawWidth(int width);
// A filled rectangle from (x1, y1) to (x2, y2), both corners inside it.
void CanvasFilledBox(int x1, int y1, int x2, int y2, int32_t colour);
// Takes the background picture off the canvas.
void CanvasRemovePicture();
// Solid lines of width 1 and no background picture, for drawing an outline.
void CanvasPrepareForOutline();
// Fill style (0 solid, 1 transparent) and pen colour used by the renderer on the canvas.
void CanvasSetPen(int fillStyle, int32_t colour);
int32_t CanvasBackColour();
void SetCanvasBusy(bool busy); // the hourglass over the canvas, or the default pointer
int CanvasScaleWidth();
int CanvasScaleHeight();
