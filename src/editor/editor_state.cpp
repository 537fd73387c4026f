/*
 * Holds the shape editor's shared variables for dragging, the rubber band, the preview and the
 * dialogs, and puts them back to their start values in one call. That call also resets values
 * defined elsewhere, such as the preview angles and the modal marks.
 */
#include "editor/editor_state.h"

#include "platform/forms.h"

int16_t FineMoveMode = 0;
int16_t SavedFineMoveMode = 0;
int16_t DraggedVertexPair[2] = {0, 0};
FineDragPoint FineDragPos;
uint8_t FineDragStarted = 0;
int16_t FineDeformEndedByPress = 0;

CanvasPoint RubberBandStart, RubberBandEnd;
int16_t RubberBandDrawn = 0;
int16_t RubberBandFirst = 0;

CanvasPoint PreviewDragPos;
int16_t PreviewDragArmed = 0;

int16_t NameDialogMode = 0;

int16_t DialogSolid = 0;
int16_t SavedThickness = 0;
int16_t TwistDialogOpen = 0;
int16_t SavedTwistX = 0, SavedTwistY = 0;
int16_t SavedSizePercent = 0;

void ResetEditorState() {
  FineMoveMode = SavedFineMoveMode = FineDeformMode = 0;
  DraggedVertexPair[0] = DraggedVertexPair[1] = 0;
  FineDragPos = {};
  FineDragStarted = 0;
  FineDeformEndedByPress = 0;
  RubberBandStart = RubberBandEnd = {};
  RubberBandDrawn = RubberBandFirst = 0;
  PreviewAngleX = PreviewAngleY = PreviewAngleZ = 0;
  // No face is -1, because 0 is the front cap's number.
  PreviewSelectedFace = -1;
  LastPreviewFace = -1;
  PreviewDragPos = {};
  PreviewDragArmed = 0;
  // A lone end mark makes PickOutlineVertex stop at once and return -1.
  PreviewPickColumn() = {kListEnd, 0};
  NameDialogMode = 0;
  ModalShown = ModalWait = 0;
  DialogSolid = SavedThickness = TwistDialogOpen = SavedTwistX = SavedTwistY = 0;
  SavedSizePercent = 0;
}
