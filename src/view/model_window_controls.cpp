#include "view/model_window_controls.h"

#include "view/view_state.h"

void ClearZoomHalvingBox() {} // will set Model.Check1 to 0, which recomputes the zoom

void ResetJoinButton() {} // will empty Model.Command6's caption and make it RGB(224,224,224)

void SetFrameLinesTick(bool) {} // will set the tick of Model.WAKU

void EnableAnimationPlay(bool) {} // will enable or disable Model.anime_play and Model.animebtn

void ResetModelClickState() { ModelClickState = 0; }
