#include "editor/shape_dialogs.h"

#include "editor/atsusa.h"
#include "editor/hineri.h"
#include "editor/size_dialog.h"

void HideShapeDialogs() {
  if (platform::IsLoaded<HINERI>())
    TheHINERI().Hide();
  if (platform::IsLoaded<Atsusa>())
    TheAtsusa().Hide();
  if (platform::IsLoaded<size>())
    Thesize().Hide();
}
