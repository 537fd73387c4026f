// Answers the genre dialog of the next model save, as the user picks a genre and clicks OK.
#pragma once

#include "app/genre_dialog.h"
#include "platform/dialogs.h"

namespace apptest {

// `code` is the genre's code (its item data); -1 closes the dialog with its close box.
inline void ScriptGenre(int code) {
  platform::DialogSeam::ScriptModal([code](platform::Form &) {
    Genre &g = TheGenre();
    if (code < 0) {
      g.Unload(platform::kCloseBox);
      return;
    }
    for (int i = 0; i < g.Combo1.ListCount(); ++i)
      if (g.Combo1.ItemData(i) == code)
        g.Combo1.SetListIndex(i);
    g.Command1.PerformClick();
  });
}

} // namespace apptest
