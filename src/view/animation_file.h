// The animation file (.toa): the key poses of parts 0..99 and their views as little-endian
// 16-bit values, with the commands of the animation window that save and open it.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "view/animation.h"

// What reading an animation file found.
enum class AnimationFileCode {
  kOk,
  kReadFailed,   // the file could not be opened or read
  kNotAnimation, // its third byte is not "A"
  kTooManyPoses, // a key pose count above 50
};

// An animation file as read: K key poses, and K + 2 poses of every channel of parts 0..99 and
// of the view.
struct AnimationFileImage {
  int count = 0;
  std::vector<int16_t> channels; // part p, channel c, pose f at (p * 5 + c) * (K + 2) + f
  std::vector<KeyframeViewRecord> views;
  int16_t Channel(int part, int channel, int pose) const {
    return channels.at(static_cast<size_t>((part * kKeyChannels + channel) * (count + 2) + pose));
  }
};

// The size of a file of K key poses.
inline constexpr int AnimationFileSize(int count) { return 211 + 1010 * (count + 2); }

// Reads the file at `path` into `image`; a short file reads as zeros beyond its end.
AnimationFileCode ReadAnimationFile(const QString &path, AnimationFileImage &image);
// Parses the bytes of an animation file.
AnimationFileCode ParseAnimationFile(const QByteArray &bytes, AnimationFileImage &image);
// The file of the first `count` key poses (0..50) as they stand in the tables.
QByteArray AnimationFileBytes(int count);
// Writes those bytes under a temporary name beside `path` and renames it over `path` once it is
// whole, so a failed write leaves an old file as it was.
bool WriteAnimationFile(const QString &path, int count);

// The animation window's "保存" and "開く" buttons.
void SaveAnimationCommand();
void OpenAnimationCommand();
