// What saving and opening model packages need from windows built elsewhere: the genre dialog, the
// quick-preview window, the model view's picture for the thumbnail, the pattern list commands and
// the animation. Each entry is a narrow hook with a harmless default, set once by the module that
// owns the thing (and by tests, which record the calls).
#pragma once

#include <QImage>
#include <QString>
#include <functional>

struct PackageHooksType {
  // The genre dialog, shown modally: the chosen genre (1..8), or -1 when none was chosen.
  std::function<int()> chooseGenre;

  // The quick-preview window: hidden while a dialog is up, shown again afterwards.
  std::function<bool()> previewVisible;
  std::function<void()> hidePreview;
  std::function<void()> showPreview;

  // The model view drawn for the thumbnail: the model window narrowed to the thumbnail size, faces
  // with patterns, then put back as it was. A null picture means nothing was drawn.
  std::function<QImage()> thumbnailPicture;

  // Pattern lists: the list path made the system list and read, its page shown, the reset to the
  // system list, and opening a list by its path.
  std::function<void()> showSystemPatternList;
  std::function<void()> resetPatternListToSystem;
  std::function<void(const QString&)> openPatternList;

  // The animation: reading an animation file, clearing the animation, and the model window's play
  // command and button.
  std::function<void(const QString&)> loadAnimationFile;
  std::function<void()> clearAnimation;
  std::function<void(bool)> enableAnimationPlay;

  // The model summary in the guide line.
  std::function<void()> showModelInfo;
  // Lets pending window events run once.
  std::function<void()> letEventsRun;
};

// The hooks, filled with their defaults on first use.
PackageHooksType& PackageHooks();
// Puts every hook back to its default.
void ResetPackageHooks();
