// The editor and the model view meet here: the face renderer paints the preview on the canvas,
// and the editor's commands reach the model window.
#include "app/guide_line.h"
#include "app/model_store.h"
#include "app/undo.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "view/face_engine.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/view_state.h"

std::vector<int16_t>& PreviewPickColumn() { return PreviewPickPolys; }

void LinkEditorToModelView(SurfaceTarget& canvas) {
  SetPreviewCanvasPicture(&canvas);
  ModelViewHooks.canvasBusy = [] { return CanvasBusy(); };
  ModelViewHooks.setBusyState = [](int state) { SetBusyState(state); };
  ModelViewHooks.refreshEditCanvas = [] { RefreshEditCanvas(-1); };
}

void UnlinkEditorFromModelView(SurfaceTarget& canvas) {
  if (PreviewCanvasPicture() == &canvas) SetPreviewCanvasPicture(nullptr);
}
