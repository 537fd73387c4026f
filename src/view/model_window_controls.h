// Controls of the model window that the loaders, the undo and the editor set: the zoom-halving
// box, the join button, the frame-lines item and the animation's play item and button.
#pragma once

// Unticks the zoom-halving box Model.Check1 (its click recomputes the zoom and redraws).
void ClearZoomHalvingBox();
// Gives the join button Model.Command6 its normal look again (empty caption, light grey).
void ResetJoinButton();
// Ticks or unticks the menu item "ワク線の表示" (Model.WAKU).
void SetFrameLinesTick(bool ticked);
// Enables or disables the play item Model.anime_play and the play button Model.animebtn.
void EnableAnimationPlay(bool on);
// The model window's click state (ModelClickState) back to 0.
void ResetModelClickState();
