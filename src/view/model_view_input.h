// The model view's mouse, keys and repaint state: picking faces and parts, dragging the selected
// part or turning the view, completing or cancelling the join dialogue, and the arrow keys.
#pragma once

#include <cstdint>

// The face picked last: solid slot * 256 + face number; -1 none.
extern int16_t PickCode;
// 0 no drag; 1 a button went down in the view; 99 the selected part is being moved.
extern int16_t DragState;
// The pointer in whole pixels at the press and after every handled move.
extern int16_t ViewDragX, ViewDragY;
// 1 from the press until the first move.
extern uint8_t FirstDragMove;
// Escape presses in a row on the view.
extern uint8_t EscapePressCount;
// 0 idle; 1 the window was just shown or uncovered, so the next click is swallowed; 2 the last
// click redrew the view.
extern int16_t ModelClickState;
// How many more drag steps may still leave the work frame before dragging stops.
extern uint8_t OutOfFrameAllowance;

// What a part step changes: the position of a free part, the joint offsets and the pending drag of
// a joined part. A step that leaves the work frame is taken back by restoring it exactly.
struct PartPlace {
  int part = -1;
  int16_t x = 0, y = 0, z = 0;
  int16_t offset13 = 0, offset14 = 0;
  int16_t pendingX = 0, pendingY = 0;
};
PartPlace SavePartPlace(int part);
void RestorePartPlace(const PartPlace &place);

// The model window was shown or uncovered: the next click in the view is swallowed, unless the
// last click redrew the view.
void NoteModelWindowRepaint();
