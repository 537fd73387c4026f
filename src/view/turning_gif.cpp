#include "view/turning_gif.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/app_state.h"
#include "core/shared_state.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/free_image.h"
#include "platform/picture.h"
#include "ui/window_calls.h"
#include "view/model_view.h"
#include "view/model_window.h"

namespace {

namespace fi = platform::freeimage;

constexpr BYTE kDisposalLeaveInPlace = 1; // the next frame is drawn over this one
constexpr LONG kLoopForEver = 0;

// The library's reference count, held for the length of one export.
class FreeImageSession {
public:
  FreeImageSession() { fi::Initialise(FALSE); }
  ~FreeImageSession() { fi::DeInitialise(); }
  FreeImageSession(const FreeImageSession &) = delete;
  FreeImageSession &operator=(const FreeImageSession &) = delete;
};

// One value of the animation metadata model attached to a frame.
bool SetAnimationTag(FIBITMAP *dib, const char *key, FREE_IMAGE_MDTYPE type, const void *value,
                     DWORD length) {
  FITAG *tag = fi::CreateTag();
  if (!tag)
    return false;
  const bool ok = fi::SetTagKey(tag, key) && fi::SetTagType(tag, type) && fi::SetTagCount(tag, 1) &&
                  fi::SetTagLength(tag, length) && fi::SetTagValue(tag, value) &&
                  fi::SetMetadata(FIMD_ANIMATION, dib, key, tag);
  fi::DeleteTag(tag);
  return ok;
}

// The frame picture read back and reduced to an 8-bit palette with Wu's quantiser; null on
// failure.
FIBITMAP *LoadReducedFrame(const QByteArray &framePath) {
  FIBITMAP *loaded = fi::Load(FIF_BMP, framePath.constData(), 0);
  if (!loaded)
    return nullptr;
  if (fi::GetBPP(loaded) != 24) {
    FIBITMAP *converted = fi::ConvertTo24Bits(loaded);
    fi::Unload(loaded);
    loaded = converted;
    if (!loaded)
      return nullptr;
  }
  FIBITMAP *reduced = fi::ColorQuantize(loaded, FIQ_WUQUANT);
  fi::Unload(loaded);
  return reduced;
}

// Appends the current view as the next frame.
bool AppendFrame(FIMULTIBITMAP *gif, const QString &framePath, bool first) {
  Model &m = TheModel();
  if (!platform::SavePictureBmp(m.medit.ImageCopy(), framePath))
    return false;
  platform::DoEvents();
  FIBITMAP *frame = LoadReducedFrame(QFile::encodeName(framePath));
  if (!frame)
    return false;
  platform::DoEvents();
  const LONG frameTime = kGifFrameTime;
  const BYTE disposal = kDisposalLeaveInPlace;
  const LONG loop = kLoopForEver;
  bool ok = SetAnimationTag(frame, "FrameTime", FIDT_LONG, &frameTime, sizeof frameTime) &&
            SetAnimationTag(frame, "DisposalMethod", FIDT_BYTE, &disposal, sizeof disposal);
  if (ok && first)
    ok = SetAnimationTag(frame, "Loop", FIDT_LONG, &loop, sizeof loop);
  platform::DoEvents();
  if (ok)
    fi::AppendPage(gif, frame);
  fi::Unload(frame);
  return ok;
}

// The view turned on by one frame.
void TurnView() {
  ViewAzimuth = static_cast<int16_t>(ViewAzimuth + kGifTurnPerFrame);
  if (ViewAzimuth >= 360)
    ViewAzimuth = static_cast<int16_t>(ViewAzimuth - 360);
  ApplyEditModePen();
  DrawModelView();
  platform::DoEvents();
}

} // namespace

bool SaveTurningModelGif(const QString &path) {
  // Through a symbolic link, the file it finally names is replaced and the link stays.
  const std::optional<QString> real = platform::WriteTarget(platform::RealPath(path));
  if (!real)
    return false;
  const QString target = *real;
  const QString framePath = platform::RealPath(QDir(TempFolder).filePath(GifFrameFile));
  // A fresh name beside the target: the GIF is written there and renamed over the target.
  const QFileInfo info(target);
  QTemporaryFile partial(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                         QStringLiteral("-XXXXXX.gif"));
  if (!partial.open())
    return false;
  partial.close();

  bool ok = false;
  if (fi::Load()) {
    FreeImageSession session;
    FIMULTIBITMAP *gif =
        fi::OpenMultiBitmap(FIF_GIF, QFile::encodeName(partial.fileName()), TRUE, FALSE, FALSE, 0);
    if (gif) {
      ok = true;
      for (int i = 0; i < kGifFrames && ok; ++i) {
        ok = AppendFrame(gif, framePath, i == 0);
        if (ok)
          TurnView();
      }
      // Closing writes the file.
      ok = fi::CloseMultiBitmap(gif, 0) && ok;
    }
  }
  QFile::remove(framePath);
  if (ok)
    ok = platform::RenameFile(partial.fileName(), target);
  // On failure the partial GIF goes with the temporary file object.
  return ok;
}
