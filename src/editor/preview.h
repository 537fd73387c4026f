// The preview of a solid on the canvas: turned, depth ordered and painted by the face
// renderer; turned by buttons, keys and drags; its faces picked for the face tools.
#pragma once

#include <cstdint>

// Turns the outline list left in the point list by the preview angles and draws it.
void RedrawPointList(int16_t mode);
// Builds the prism of the drawn outline in slot CurrentSolid, lists it and shows it in the preview.
void BuildDrawnSolid();
// Shows the solid selected in the solid list (nothing when none or not registered).
void ShowSelectedSolid();
// Turn codes: 37..40 the angle buttons (20 degrees), 47..50 the arrow keys (10 degrees);
// any other code only redraws. Angles change only while the editor is idle.
void TurnPreview(int16_t code);
// The face under a canvas point from the pick polygons of `column`, or -1.
int PickPreviewFace(int x, int y, int column);

// Window commands of the preview.
void ResetPreviewAngles();    // "アングル真横"
void ShowAsLines();           // "線で表示"
void ShowAsFaces();           // "面で表示(推奨)"
void ShowWithPatterns();      // "もようを描く(確認用)"
void CycleCanvasBackground(); // "背景の色を変える"
void ColourPickedFace();      // "色を変える(&C)"
void PaintPickedFace();       // "絵を描く(らくがきしよう)"
void PatternPickedFace();     // "模様をつける(&T)"
// The pattern tools for the picked face (the steps of the pattern command, without its
// tests); also reached by a second click on the same face.
void OpenPatternToolsForPick();
