// The ready-made shapes: a new outline whose corners are played into the canvas as left-button
// clicks, so the outline editor checks, draws and closes them as the user's own clicks. While
// the clicks run, the mouse hook drops the user's mouse moves.
#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

// Shape codes of the five buttons: a circle of that radius (70, 20), the square, the two
// bearing blocks.
inline constexpr int16_t kHelperCircle = 70;
inline constexpr int16_t kHelperSmallCircle = 20;
inline constexpr int16_t kHelperSquare = 4;
inline constexpr int16_t kHelperBearing = 7;
inline constexpr int16_t kHelperSmallBearing = 8;

// The handle of the installed mouse hook; 0 when none is installed.
extern int MouseHookHandle;
// Installs the hook that drops this program's mouse moves (buttons pass) and keeps its handle.
void InstallMouseHook();
// Removes the hook when one is installed; the main window's Escape calls it too.
void RemoveMouseHook();

// The points a shape is clicked at, in canvas pixels around (112, 112), y downwards; the last
// point repeats the first (the closing click). Empty for an unknown code.
std::vector<QPoint> HelperShapePoints(int16_t code);

// Starts a new outline and clicks the shape's points into the canvas one by one, letting
// events run between them; the closing click asks its question and opens the name dialog.
void DrawHelperShape(int16_t code);
