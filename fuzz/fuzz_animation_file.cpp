// Animation files (.toa), opened as a drop or the command line opens them.
#include "fuzz_support.h"
#include "view/animation.h"
#include "view/animation_file.h"

using fuzz::Require;

namespace {

// The key poses an animation file holds (parts 0..99, up to 50 poses and the two around them)
// and their views.
std::vector<int16_t> KeyPoses() {
  std::vector<int16_t> poses;
  for (int p = 0; p < kAnimatedParts; ++p)
    for (int c = 0; c < kKeyChannels; ++c)
      for (int f = 0; f < kUsedKeyPoses + 2; ++f)
        poses.push_back(AnimationKeyframes(p, c, f));
  for (int f = 0; f < kUsedKeyPoses + 2; ++f) {
    const KeyframeViewRecord &v = KeyframeView[f];
    for (int16_t x : {v.elevation, v.azimuth, v.unused, v.zoom, v.scheme})
      poses.push_back(x);
  }
  return poses;
}

bool SameImage(const AnimationFileImage &a, const AnimationFileImage &b) {
  if (a.count != b.count || a.channels != b.channels || a.views.size() != b.views.size())
    return false;
  for (size_t i = 0; i < a.views.size(); ++i) {
    const KeyframeViewRecord &x = a.views[i], &y = b.views[i];
    if (x.elevation != y.elevation || x.azimuth != y.azimuth || x.unused != y.unused ||
        x.zoom != y.zoom || x.scheme != y.scheme)
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = fuzz::Stage(data, size, QStringLiteral("input.toa"));
  fuzz::StartModel();
  ClearAnimation();
  AnimationFileImage image;
  const AnimationFileCode code = ReadAnimationFile(path, image);
  const std::vector<int16_t> before = KeyPoses();
  LoadAnimationFile(path);
  if (code != AnimationFileCode::kOk) {
    Require(KeyPoses() == before, "a refused animation file leaves the key poses as they were");
    return 0;
  }
  // What was read is written as an animation file again and reads back to the same poses.
  AnimationFileImage again;
  Require(ParseAnimationFile(AnimationFileBytes(image.count), again) == AnimationFileCode::kOk,
          "the animation written again reads back");
  Require(SameImage(image, again), "the animation file reads back to the same key poses");
  return 0;
}
