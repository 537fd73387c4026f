// State of the shape editor on the main window's canvas: the outline being drawn, the
// preview's angles and picked face, the rubber band, and the marks of the editor's dialogs.
#pragma once

#include <cstdint>
#include <vector>

#include "core/app_state.h" // colours, ModalShown, ModalWait, LastPreviewFace
#include "core/model_store.h"
#include "core/shared_state.h"       // BackColour, OutlinePenColour, PreviewSelectedFace
#include "geometry/geometry_state.h" // DrawnOutline, Outline3D, SolidDepth
#include "ui/guide_line.h"           // DrawnOutlineLength, StatusCode

// Most corners an outline may have.
inline constexpr int kMaxCorners = 12;

// Canvas colours (OutlinePenColour, GridColour, CanvasAxisColour, CanvasGrey, ThemeGrey and
// BackColour) are set at start-up.
inline constexpr int32_t kFineGridColour = platform::RGB(225, 225, 128);
inline constexpr int32_t kFineDeformBack = platform::RGB(0, 140, 0);

// Grid snapping off (fine movement) and its value saved while an outline is drawn.
extern int16_t FineMoveMode;
extern int16_t SavedFineMoveMode;
// The corner dragged in fine deformation: its 1-based vertex number and that of its back twin
// (first value 0: no drag); the pointer at the last drag event; 1 once the drag has its start.
extern int16_t DraggedVertexPair[2];
struct FineDragPoint {
  int16_t X = 0, Y = 0;
};
extern FineDragPoint FineDragPos;
extern uint8_t FineDragStarted;
// 1 from the right-button press that ended fine deformation to the next release: that release
// belongs to the click that ended the mode and offers no colour dialog.
extern int16_t FineDeformEndedByPress;

// The rubber band drawn last.
struct CanvasPoint {
  int x = 0, y = 0;
};
extern CanvasPoint RubberBandStart, RubberBandEnd;
extern int16_t RubberBandDrawn;
extern int16_t RubberBandFirst; // the first move after a new shape draws no band

// Preview of the selected solid on the canvas (its angles are in core/shared_state.h).
extern CanvasPoint PreviewDragPos;
extern int16_t PreviewDragArmed;
// The preview's pick polygons as the renderer records them: corner pairs, then (5000, face),
// per face in drawing order; kListEnd in the x place ends the column.
std::vector<int16_t> &PreviewPickColumn();

// The name dialog's mode: 0 names a new solid, 1 renames the selected one.
extern int16_t NameDialogMode;

// The solid and open marks of the thickness, size and twist dialogs.
extern int16_t DialogSolid;
extern int16_t SavedThickness;
extern int16_t TwistDialogOpen;
extern int16_t SavedTwistX, SavedTwistY;
extern int16_t SavedSizePercent;

// Puts the editor's own values back to their start state (tests and model clearing).
void ResetEditorState();
