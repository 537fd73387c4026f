// What small buttons show: pictures for those whose captions cannot be shown at all (the arrows
// of the angle and small-move buttons, the turning arrow of a reset button; the caption becomes
// the tool tip), and captions made smaller until they fit.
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

// Gives every button of `form` that shows its caption (not a picture) the largest size, down to
// the smallest legible one, at which the caption fits whole inside the part of the button the
// buttons made after it leave uncovered (CommandButton::FitCaption; done when first shown).
void FitButtonCaptions(platform::Form &form);
