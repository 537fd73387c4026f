// The canvas by keys. While the canvas has the keyboard it shows a cursor on a grid point: the
// arrow keys move it, and the other keys click there as the mouse does (through the canvas's own
// mouse events), step it to a face of the preview or to a corner mark of fine deformation, carry
// a corner, and turn the preview to the front. What the cursor stands on is told in words.
#pragma once

#include <QString>

// The grid points the cursor stands on, each way: the points the outline editor accepts.
inline constexpr int kCursorFirst = 18, kCursorLast = 210;
// Where the cursor starts: the grid point at the crossing of the red axes.
inline constexpr int kCursorHome = 114;

// The keys of the canvas (virtual-key codes of letters).
inline constexpr int kKeyNextFace = 'F';   // Shift+F: the previous face
inline constexpr int kKeyNextCorner = 'V'; // Shift+V: the previous corner

struct CursorPoint {
  int x = kCursorHome, y = kCursorHome;
  bool operator==(const CursorPoint &) const = default;
};
CursorPoint CanvasCursor();
// Puts the cursor on a canvas point (a new window starts it at home).
void SetCanvasCursor(CursorPoint at);

// True for the keys the focused canvas keeps for its cursor, which the main window's key handler
// then leaves alone: the arrows, Enter, Space, the context-menu key, Shift+F10, the two stepping
// keys (with or without Shift), and Escape while a corner is carried.
bool CanvasKeepsKey(int keyCode, int shift);
// A key on the focused canvas: a kept key does its work and is used up (keyCode 0); Home turns the
// preview to the front as a double click beside the solid does, Ctrl+Home as "アングル真横" does.
void CanvasKeyDown(int &keyCode, int shift);

// What a listener hears of the cursor: where it stands, in the numbers of the coordinate label
// (0, 0 at the red axes' crossing); what lies there (a point of the outline, the first point, a
// face of the preview and whether it is the picked one, a corner mark); how many points are
// placed; and, after a key that could not do its work, why.
QString CanvasCursorText();
// Shows the cursor where it is and gives the canvas the text above as its description.
void ShowCanvasCursor();
// Has a screen reader say the text above at once, after the guide text the key left standing.
void TellCanvasCursor();
