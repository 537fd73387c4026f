// Pictures the user makes into patterns: a picture added to the pattern window, a painting and a
// piece cut out of a picture. They live in the temporary folder (packed with the model) and are
// registered in the pattern list under the default name.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

// Paintings and cut-outs take slots from 70 on; file number = slot - 70.
inline constexpr int16_t kFirstToolPictureSlot = 70;
inline constexpr int kToolPictureSlotTries = 431; // slots 70..500
// The file name starts of the three kinds of user pictures.
inline constexpr char kAddedPicturePrefix[] = "_textureC";
inline constexpr char kPaintingPrefix[] = "__textture";
inline constexpr char kCutOutPrefix[] = "__textPure";
// Pictures are stored within a square of this many pixels.
inline constexpr int kPatternPictureSide = 300;

// The size a picture of w x h pixels takes inside the 300 x 300 square: scaled down keeping its
// shape when either side is larger (each side rounded), else unchanged.
QSize FitPictureSize(int w, int h);

// The slot of a painting or cut-out of the face whose pattern number is `patternNo`: its own slot
// when that is 70 or above and its picture `patternFile` is empty or one of this tool's
// (`prefix`), else the first slot from 70 on whose entry is not usable. Sets PatternPage and
// SelectedThumb to the slot. False when no slot is free.
struct ToolPictureSlot {
  int16_t slot = -1;
  int16_t fileNo = -1;
};
bool ChooseToolPictureSlot(int16_t patternNo, const QString &patternFile, const QString &prefix,
                           ToolPictureSlot &chosen);

// TempFolder & prefix & number in upper-case hexadecimal & extension.
QString UserPicturePath(const QString &prefix, int number, const QString &extension);
// Saves a painting or cut-out as a bitmap; when the bitmap holds more than 24 bits a pixel a JPEG
// of quality 100 is written beside it and named instead. The path to register, or empty when the
// picture could not be written.
QString SaveToolPicture(const QImage &image, const QString &prefix, int16_t fileNo);
// Writes the entry of `slot` naming `path` with the default name; CurrentPatternSlot := slot.
void RegisterUserPicture(int16_t slot, const QString &path);
