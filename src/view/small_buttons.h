// What small buttons show: pictures for those whose captions cannot be shown at all (the arrows
// of the angle and small-move buttons, the turning arrow of a reset button; the caption becomes
// the tool tip), pictures beside captions, and captions made smaller until they fit, never below
// the smallest legible size.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <initializer_list>
#include <vector>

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
// Names an arrow button for a screen reader by its caption and the way its arrow points
// ("アングル変更(左)"): the buttons of a cross share one caption.
void NameArrowButton(platform::CommandButton &button, ArrowWay way);

// The smallest size a caption is drawn at; below it Japanese text is no longer legible.
inline constexpr double kSmallestCaptionPoints = 7;

// Gives every button of `form` that shows its caption (not a picture) the largest size, down to
// kSmallestCaptionPoints, at which the caption fits whole inside the part of the button the
// buttons made after it leave uncovered (CommandButton::FitCaption; done when first shown). A
// caption that fits at no such size gives way to the button's fitted picture (GivePictures).
void FitButtonCaptions(platform::Form &form);

// The room a picture in place of a button's caption has: the part of the button its neighbours
// leave uncovered, less three pixels on each side.
QSize PictureRoom(const platform::CommandButton &button);

// What the pictures of the buttons show.
enum class ButtonPicture {
  kModelList,  // four thumbnails
  kPrinter,    // a printer with a sheet coming out
  kSave,       // a diskette
  kNew,        // a blank sheet with a plus
  kThickness,  // a slab with an arrow along its depth
  kSize,       // a square growing out of a smaller one
  kTwist,      // a turned square with a turning arrow
  kFineDeform, // an outline with handles at its corners
  kPaint,      // a pencil
  kLines,      // a cube in lines
  kFaces,      // a cube with shaded faces
  kPatterns,   // a cube with patterned faces
  kUndo,       // an arrow turning back
  kSideView,   // an eye looking at a solid from the side
  kJoin,       // two blocks pushed together
  kDetach,     // two blocks pulled apart
  kAngle1,     // a cube seen from the front
  kAngle2,     // a cube seen from above on the right
  kAngle3,     // a cube seen from above on the left
  kAnimation,  // a play sign
  kDressUp,    // a shirt with a pattern
  kPhoto,      // a photograph of hills under the sun
  kMovie,      // a strip of film with a star
};
// Draws `kind` as large as it fits inside `room` (pixels), centred, on a transparent ground.
QImage DrawButtonPicture(ButtonPicture kind, QSize room);
// Gives each button its picture as the one the caption fitting places (CommandButton::
// SetFittedPicture), drawn only when the button is first shown and only if it is used.
struct PictureOf {
  platform::CommandButton &button;
  ButtonPicture picture;
};
void GivePictures(std::initializer_list<PictureOf> pictures,
                  platform::CommandButton::FittedPicture place);
// An outline (closed point list, any scale) drawn filled as large as it fits inside `room`
// times `scale` (0 to 1), so that a smaller shape of a set can be drawn smaller.
QImage OutlinePicture(const std::vector<QPoint> &outline, QSize room, double scale);

// The main window's print button's colour: peach, the button the greeting points to.
inline constexpr int kPrintButtonColour = platform::RGB(255, 190, 180);

// The decorative picture behind the model window's button column, 213 x 460 pixels: paper
// with the dashed fold lines of a net.
inline constexpr int kColumnBackgroundWidth = 213, kColumnBackgroundHeight = 460;
QImage ColumnBackground();
