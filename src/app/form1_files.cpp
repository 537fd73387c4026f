// The main window's file commands and its net command: each runs the file module's own procedure,
// which traps its failures and tells the user itself.
#include "app/library.h"
#include "app/model_file.h"
#include "app/model_import.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "app/solid_file.h"
#include "app/undo.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/form1.h"
#include "nets/dxf_export.h"
#include "nets/part_net_solid.h"
#include "patterns/face_tools.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"

namespace {

// Undo as both undo commands share it; the button also redraws both views.
void UndoCommand(bool redrawViews) {
  LoadUndoSnapshot();
  TheForm1().SetFocus();
  if (redrawViews) {
    HidePaintingWindow();
    DrawModelView();
    RefreshEditCanvas(-1);
  }
}

} // namespace

void Form1::ConnectFileCommands() {
  model_save.Click = [] { SaveModelCommand(); };
  Command15.Click = [] { SaveModelCommand(); };
  model_load.Click = [] { OpenModelCommand(); };
  me1.Click = [] { ShowModelLibrary(); };
  obj_load.Click = [] {
    int16_t mode = 0;
    QString path;
    LoadSolidFile(mode, path);
  };
  obj_save.Click = [] { SaveSolidCommand(); };
  import.Click = [] { QString path;
  ImportModelFile(path);
};
go_undo.Click = [] { UndoCommand(false); };
Command10.Click = [] { UndoCommand(true); };
// Opening the edit menu: undo is offered only while a snapshot is held.
edit.Click = [this] {
  go_undo.SetEnabled(HasUndoSnapshot());
  obj_copy.SetEnabled(true);
  obj_kill.SetEnabled(true);
};
obj_ten.Click = [] { Form1_obj_ten_Click(); };
Picture4.SetOLEDropEnabled(true);
Picture4.OLEDragDrop = [](const QStringList &files, int, int, float, float) {
  OpenDroppedFiles(files);
};
}
