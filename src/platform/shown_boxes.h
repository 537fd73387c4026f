// What message boxes have been shown, for code that decides what a screen reader is told beside
// them.
#pragma once

#include <QString>

namespace platform {

// How many message boxes have been shown so far (those a test answers in advance too), and the
// text of the last one.
int MessageBoxesShown();
QString LastMessageBoxText();

} // namespace platform
