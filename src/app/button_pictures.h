// Pictures for the small buttons whose captions cannot be shown whole: the arrows of the angle
// and small-move buttons and the turning arrow of a reset button. The caption becomes the
// button's tool tip.
#pragma once

#include <QColor>
#include <QImage>

#include "platform/forms.h"

enum class ArrowWay { kLeft, kUp, kRight, kDown };

// The arrows' colours: turning the view, and moving a part.
inline const QColor kTurnArrowColour(0, 100, 0);
inline const QColor kMoveArrowColour(0, 70, 160);

// A filled triangle pointing its way, leaving three pixels of the button free on each side; its
// base runs across the button's narrow side and is twice its length.
QImage ArrowPicture(ArrowWay way, const platform::CommandButton &button, const QColor &colour);
// Three quarters of a circle ending in an arrowhead, turning back, leaving three pixels free.
QImage ResetPicture(const platform::CommandButton &button, const QColor &colour);
