// Answers the genre dialog of the next model save, as the user picks an item and clicks OK.
#pragma once

#include "app/genre_dialog.h"
#include "platform/dialogs.h"

namespace apptest {

// `item` is the list position (0 = the first genre, whose code is 1).
inline void ScriptGenre(int item) {
  platform::DialogSeam::ScriptModal([item](platform::Form &) {
    Genre &g = TheGenre();
    g.Combo1.SetListIndex(item);
    g.Command1.PerformClick();
  });
}

} // namespace apptest
