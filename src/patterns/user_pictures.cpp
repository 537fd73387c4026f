/*
 * Turns an image the user made into a pattern: it is scaled to fit, given a slot and a file
 * number, written to the temporary folder and entered in the pattern list. The slot search leaves
 * its result in the shared page and thumb selection as well as in `chosen`. Registering comes
 * last, because it needs the path that saving returns.
 */
#include "patterns/user_pictures.h"

#include <algorithm>

#include "core/app_state.h"
#include "core/shared_state.h"
#include "patterns/pattern_list.h"
#include "patterns/pattern_picture.h"
#include "platform/basic.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/picture.h"

namespace {

constexpr int kJpegQuality = 100;

} // namespace

QSize FitPictureSize(int w, int h) {
  if (w <= kPatternPictureSide && h <= kPatternPictureSide)
    return {w, h};
  // The tighter side sets the scale for both: 600 x 400 gives min(0.5, 0.75) = 0.5, so 300 x 200.
  const double s = std::min(static_cast<double>(kPatternPictureSide) / w,
                            static_cast<double>(kPatternPictureSide) / h);
  return {platform::RoundToInt(w * s), platform::RoundToInt(h * s)};
}

bool ChooseToolPictureSlot(int16_t patternNo, const QString &patternFile, const QString &prefix,
                           ToolPictureSlot &chosen) {
  PatternPage = kFirstToolPictureSlot / kThumbsPerPage;
  SelectedThumb = 0;
  const bool ownPicture =
      patternFile.isEmpty() || PathBaseName(patternFile).left(prefix.size()) == prefix;
  // Pattern numbers are one above their slot, hence the strict comparison: number 71 is slot 70,
  // file number 0. Reusing the slot overwrites the face's earlier picture.
  if (patternNo > kFirstToolPictureSlot && patternNo <= kLastPatternNo && ownPicture) {
    PatternPage = static_cast<int16_t>((patternNo - 1) / kThumbsPerPage);
    SelectedThumb = static_cast<int16_t>((patternNo - 1) % kThumbsPerPage);
    chosen = {static_cast<int16_t>(patternNo - 1),
              static_cast<int16_t>(patternNo - 1 - kFirstToolPictureSlot)};
    return true;
  }
  // `tryNo` can serve as the file number because it advances in step with the slot. After a failed
  // search the page and thumb stand one past the last slot tried.
  for (int tryNo = 0; tryNo < kToolPictureSlotTries; ++tryNo) {
    int16_t slot = static_cast<int16_t>(PatternPage * kThumbsPerPage + SelectedThumb);
    if (ParsePatternEntry(slot) != 0) {
      chosen = {slot, static_cast<int16_t>(tryNo)};
      return true;
    }
    if (++SelectedThumb > kThumbsPerPage - 1) {
      SelectedThumb = 0;
      ++PatternPage;
    }
  }
  return false;
}

QString UserPicturePath(const QString &prefix, int number, const QString &extension) {
  return TempFolder + prefix + QString::number(number, 16).toUpper() + extension;
}

QString SaveToolPicture(const QImage &image, const QString &prefix, int16_t fileNo) {
  QString path = UserPicturePath(prefix, fileNo, QStringLiteral(".bmp"));
  if (!platform::SavePictureBmp(image, platform::RealPath(path)))
    return {};
  if (CheckPatternBitmap(path) == 0) {
    // The pattern code takes bitmaps of at most 24 bits; a deeper one is named by its JPEG copy.
    const QString jpeg = UserPicturePath(prefix, fileNo, QStringLiteral(".jpg"));
    // The bitmap stays on disk even if this fails.
    if (!platform::SaveJpeg(image, platform::RealPath(jpeg), kJpegQuality, image.width(),
                            image.height()))
      return {};
    path = jpeg;
  }
  return path;
}

void RegisterUserPicture(int16_t slot, const QString &path) {
  // AddPatternEntry takes no arguments, so the fields and the current slot must be set before the
  // call.
  PatternFields[0] = platform::NumText(static_cast<int>(slot));
  PatternFields[1] = path;
  CurrentPatternSlot = slot;
  AddPatternEntry();
}
