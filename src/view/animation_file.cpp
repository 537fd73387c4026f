/*
 * Converts the key pose tables AnimationKeyframes and KeyframeView to and from a binary file, and
 * runs the save and open dialogs around that. Opening goes through LoadAnimationFile and
 * ReadAnimationFile to ParseAnimationFile, which fills a separate image; the tables change only
 * after the parse has succeeded. Saving turns the tables into bytes in memory first and then
 * writes them in one go. The reader works by offsets and the writer by append order, so a change
 * of layout has to be made in both and in AnimationFileSize.
 */
#include "view/animation_file.h"

#include <QFile>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/whole_file.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "view/anime.h"
#include "view/model_view.h"
#include "view/model_window_controls.h"

namespace {

constexpr int kFileMark = 1234; // the value after the header
constexpr int kBlockEnd = -1;   // after the part blocks and after the view records
constexpr int kHeaderSize = 7;

// The offset of the part block of part p in a file of `poses` poses per channel.
int PartBlockOffset(int p, int poses) { return kHeaderSize + p * (2 + 10 * poses); }
// With K = 3 there are 5 poses: a part block takes 2 + 50 = 52 bytes, the hundred blocks end at
// 5207, and the 2-byte end mark puts the view records at 5209.
int ViewRecordsOffset(int poses) { return PartBlockOffset(kAnimatedParts, poses) + 2; }

class Bytes {
public:
  explicit Bytes(const QByteArray &b) : b_(b) {}
  // A byte beyond the end of the file reads as 0.
  int Byte(qsizetype at) const { return at < b_.size() ? static_cast<uint8_t>(b_[at]) : 0; }
  int16_t Int16(qsizetype at) const {
    return static_cast<int16_t>(static_cast<uint16_t>(Byte(at) | (Byte(at + 1) << 8)));
  }

private:
  // Held by reference, so the byte array has to outlive this reader.
  const QByteArray &b_;
};

// Low byte first, whatever the machine's own order: 300 goes out as 2C 01 and -1 as FF FF, which
// Bytes::Int16 turns back into the same numbers.
void Put16(QByteArray &out, int v) {
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
  out.append(static_cast<char>(u & 0xFF));
  out.append(static_cast<char>(u >> 8));
}

} // namespace

AnimationFileCode ParseAnimationFile(const QByteArray &bytes, AnimationFileImage &image) {
  const Bytes in(bytes);
  // Only the third letter of "TOA" has ever been tested.
  if (in.Byte(2) != 'A')
    return AnimationFileCode::kNotAnimation;
  const int count = in.Byte(3);
  if (count > kUsedKeyPoses)
    return AnimationFileCode::kTooManyPoses;
  // Two more poses follow the counted ones in each channel, so even a count of 0 reads two.
  const int poses = count + 2;
  // Filled apart from `image`, which keeps its old content on every return other than kOk.
  AnimationFileImage read;
  read.count = count;
  read.channels.resize(static_cast<size_t>(kAnimatedParts * kKeyChannels * poses));
  for (int p = 0; p < kAnimatedParts; ++p) {
    // The block's own part number is not used: blocks are taken in file order.
    const int values = PartBlockOffset(p, poses) + 2;
    // The poses of one channel lie side by side, in the order AnimationFileImage::Channel expects.
    // With 5 poses, part 1, channel 2, pose 3 is read at byte 59 + 2 + 26 = 87 and stored in
    // element 38.
    for (int c = 0; c < kKeyChannels; ++c)
      for (int f = 0; f < poses; ++f)
        read.channels[static_cast<size_t>((p * kKeyChannels + c) * poses + f)] =
            in.Int16(values + 2 * (c * poses + f));
  }
  const int views = ViewRecordsOffset(poses);
  for (int f = 0; f < poses; ++f) {
    const int at = views + 10 * f;
    KeyframeViewRecord v;
    v.azimuth = in.Int16(at);
    v.elevation = in.Int16(at + 2);
    v.unused = in.Int16(at + 4);
    v.zoom = in.Int16(at + 6);
    v.scheme = in.Int16(at + 8);
    read.views.push_back(v);
  }
  image = std::move(read);
  return AnimationFileCode::kOk;
}

AnimationFileCode ReadAnimationFile(const QString &path, AnimationFileImage &image) {
  QFile f(platform::RealPath(path));
  if (!f.open(QIODevice::ReadOnly))
    return AnimationFileCode::kReadFailed;
  // Nothing beyond the longest file the layout allows is read.
  const QByteArray bytes = f.read(AnimationFileSize(kUsedKeyPoses));
  // A failed read can look like a short file, which the parser would fill up with zeros, so the
  // error is asked for separately.
  if (f.error() != QFileDevice::NoError)
    return AnimationFileCode::kReadFailed;
  return ParseAnimationFile(bytes, image);
}

QByteArray AnimationFileBytes(int count) {
  const int poses = count + 2;
  QByteArray out;
  out.reserve(AnimationFileSize(count));
  out.append("TOA", 3);
  out.append(static_cast<char>(count));
  // The count is a single byte, and this zero fills offset 4, so that the mark lands at 5 and the
  // first part block at 7, as kHeaderSize demands.
  out.append('\0');
  Put16(out, kFileMark);
  for (int p = 0; p < kAnimatedParts; ++p) {
    Put16(out, p);
    for (int c = 0; c < kKeyChannels; ++c)
      for (int f = 0; f < poses; ++f)
        Put16(out, AnimationKeyframes(p, c, f));
  }
  Put16(out, kBlockEnd);
  for (int f = 0; f < poses; ++f) {
    const KeyframeViewRecord &v = KeyframeView[f];
    // The order has to match the offsets +0 to +8 at which ParseAnimationFile picks the fields up.
    for (int value : {v.azimuth, v.elevation, v.unused, v.zoom, v.scheme})
      Put16(out, value);
  }
  Put16(out, kBlockEnd);
  return out;
}

bool WriteAnimationFile(const QString &path, int count) {
  return platform::WriteFileWhole(path, AnimationFileBytes(count));
}

void LoadAnimationFile(const QString &path) {
  // -2 ends the command without a word, -1 is a missing file, 0 goes on to the read, and other
  // results are handled like a failed read.
  const int found = CheckFileExists(path);
  if (found == -2)
    return;
  if (found == -1) {
    ShowMessage(kMsgFileNotFound);
    return;
  }
  AnimationFileImage image;
  const AnimationFileCode code =
      found == 0 ? ReadAnimationFile(path, image) : AnimationFileCode::kReadFailed;
  if (code == AnimationFileCode::kReadFailed) {
    ShowGuide(kGuideCancelled);
    return;
  }
  if (code != AnimationFileCode::kOk) {
    // Not an animation file: the key poses in memory stay as they were.
    ShowMessage(kMsgNotAnimationFile);
    return;
  }
  // Cleared only now that the file has parsed, and before the copy, which overwrites just the
  // first count + 2 poses of each channel.
  ClearAnimation();
  const int poses = image.count + 2;
  for (int p = 0; p < kAnimatedParts; ++p)
    for (int c = 0; c < kKeyChannels; ++c)
      for (int f = 0; f < poses; ++f)
        AnimationKeyframes(p, c, f) = image.Channel(p, c, f);
  for (int f = 0; f < poses; ++f)
    KeyframeView[f] = image.views[static_cast<size_t>(f)];
  ApplyKeyPose(0, kAnimatedParts - 1);
  DrawModelView();
  // Pose 0 was just applied to the model, so the counter goes back to it; the count of the file
  // serves only to bound the copy above.
  KeyframeCount = 0;
  ShowKeyPoseCounter();
  EnableAnimationPlay(true);
  AnimationFlags.Present = 1;
  platform::DoEvents();
  ShowGuide(kGuideClear);
}

void SaveAnimationCommand() {
  if (JobRunning == 1)
    return;
  // Channel 0 of the first pose stands for the whole part: one part with a value there is enough
  // to go on to the dialog.
  bool nothingRecorded = true;
  for (int p = 0; p < kAnimatedParts; ++p)
    if (AnimationKeyframes(p, 0, 0) != kNoKeyPose)
      nothingRecorded = false;
  if (nothingRecorded) {
    if (RequireModel() != 0)
      return;
    ShowMessage(kMsgQuietEnd);
    return;
  }
  ShowGuide(kGuideSaveAnimation);
  const QString path =
      platform::ShowSaveDialog(QStringLiteral("アニメデータの保存"),
                               QStringLiteral("紙凪アニメファイル (*.toa)|*.toa|") +
                                   QStringLiteral("すべてのファイル (*.*)|*.*"),
                               QString(), QString());
  if (path.isEmpty()) {
    ShowGuide(kGuideCancelled);
    return;
  }
  if (CheckFileExists(path) == 0) {
    const int answer = ConfirmOverwrite();
    ShowGuide(kGuideClear);
    if (answer != 0) {
      ShowGuide(kGuideCancelled);
      return;
    }
    // The old file is replaced only once the new one is written whole.
    platform::DoEvents();
  }
  // Every recorded part of parts 0..49 has each of the first K poses.
  const int count = LeadingPoseCount(kSteppedParts - 1);
  KeyframeCount = static_cast<int16_t>(count);
  if (!WriteAnimationFile(path, count)) {
    ShowGuide(kGuideCancelled);
    return;
  }
  ShowGuide(kGuideSaveAnimation);
}

void OpenAnimationCommand() {
  if (JobRunning == 1)
    return;
  ProcResult = 0;
  ShowGuide(kGuideOpenAnimation);
  const QString path =
      platform::ShowOpenDialog(QStringLiteral("アニメデータの読み込み"),
                               QStringLiteral("アニメデータファイル (*.toa)|*.toa|") +
                                   QStringLiteral("すべてのファイル (*.*)|*.*"),
                               QString());
  if (path.isEmpty()) {
    ShowGuide(kGuideCancelled);
    return;
  }
  // The other results are left to LoadAnimationFile, which checks the path again.
  if (CheckFileExists(path) == -1) {
    ShowMessage(kMsgFileNotFound);
    return;
  }
  LoadAnimationFile(path);
}
