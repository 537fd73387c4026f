// The editor and the model view meet here: the face renderer paints the preview on the canvas,
// and the editor's commands reach the model window.
#include "app/guide_line.h"
#include "app/model_store.h"
#include "app/undo.h"
#include "editor/canvas.h"
#include "editor/editor_hooks.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "view/face_engine.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/view_state.h"

namespace {
constexpr int kModelWindowFlag = 3;

Model* ShownModelWindow() {
  Model* m = LoadedModelWindow();
  return m && m->Visible() ? m : nullptr;
}
}  // namespace

std::vector<int16_t>& PreviewPickColumn() { return PreviewPickPolys; }

void LinkEditorToModelView(SurfaceTarget& canvas) {
  SetPreviewCanvasPicture(&canvas);
  EditorHooks& h = Hooks();
  h.RenderFaces = [](int16_t pass, int16_t target) { RenderFaces(pass, target); };
  h.SetScreenCentre = [](int x, int y) { ScreenCentre = {x, y}; };
  h.DrawModelView = [] { DrawModelView(); };
  h.ShowModelWindow = [] { ModelWindow().Show(); };
  h.HideModelWindow = [] {
    if (Model* m = LoadedModelWindow()) m->Hide();
  };
  h.FocusModelWindow = [] {
    if (Model* m = ShownModelWindow()) m->SetFocus();
  };
  h.ModelWindowVisible = [] { return ShownModelWindow() != nullptr; };
  h.SetModelViewPen = [](int fillStyle, int32_t colour) {
    if (Model* m = LoadedModelWindow()) {
      m->medit.SetFillStyle(fillStyle);
      m->medit.SetForeColor(colour);
    }
  };
  h.SetModelViewBackColour = [](int32_t colour) {
    if (Model* m = LoadedModelWindow()) m->medit.SetBackColor(colour);
  };
  h.ToolWindows[kModelWindowFlag] = {[] { return ShownModelWindow() != nullptr; },
                                     [] { ModelWindow().Hide(); }, [] { ModelWindow().Show(); }};
  ModelViewHooks.canvasBusy = [] { return CanvasBusy(); };
  ModelViewHooks.setBusyState = [](int state) { SetBusyState(state); };
  ModelViewHooks.refreshEditCanvas = [] { RefreshEditCanvas(-1); };
  h.SaveUndoSnapshot = [] { SaveUndoSnapshot(); };
}

void UnlinkEditorFromModelView(SurfaceTarget& canvas) {
  if (PreviewCanvasPicture() == &canvas) SetPreviewCanvasPicture(nullptr);
}
