// The canvas as the face renderer's preview picture: the main window registers its canvas when it
// loads and takes it back when it goes, and the preview's pick polygons are the renderer's.
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "view/view_state.h"

std::vector<int16_t> &PreviewPickColumn() { return PreviewPickPolys; }

void LinkEditorToModelView(SurfaceTarget &canvas) { SetPreviewCanvasPicture(&canvas); }

void UnlinkEditorFromModelView(SurfaceTarget &canvas) {
  if (PreviewCanvasPicture() == &canvas)
    SetPreviewCanvasPicture(nullptr);
}
