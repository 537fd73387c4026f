/*
 * Keeps one shared table of replaceable functions for the package code, where some defaults call
 * the real commands and others, such as the preview and animation hooks, do nothing.
 */
#include "app/package_hooks.h"

#include "app/app_state.h"
#include "app/genre_dialog.h"
#include "app/guide_line.h"
#include "app/package_thumbnail.h"
#include "app/shared_state.h"
#include "app/window_state.h"
#include "patterns/pattern_list.h"

namespace {

PackageHooksType Defaults() {
  PackageHooksType h;
  h.chooseGenre = [] { return ChooseGenre(); };
  h.previewVisible = [] { return false; };
  h.hidePreview = [] {};
  h.showPreview = [] {};
  h.thumbnailPicture = [] { return DrawThumbnailPicture(); };
  h.showSystemPatternList = [] {
    PatternListPath = AppPath + QStringLiteral("/moyou/system.ttx");
    LoadPatternList();
    ShowPatternPage();
  };
  h.resetPatternListToSystem = [] { ResetPatternListToSystem(); };
  h.openPatternList = [](const QString& path) {
    // The hook's path is const, so OpenPatternList gets local copies and any change it makes to
    // them ends here.
    int16_t mode = 99;
    QString given = path;
    OpenPatternList(mode, given);
  };
  h.loadAnimationFile = [](const QString&) {};
  h.clearAnimation = [] {};
  h.enableAnimationPlay = [](bool) {};
  h.showModelInfo = [] { ShowModelInfo(); };
  h.letEventsRun = [] { LetEventsRun(); };
  return h;
}

}  // namespace

PackageHooksType& PackageHooks() {
  static PackageHooksType hooks = Defaults();
  return hooks;
}

// Assigns into the existing table, so references already obtained from PackageHooks() stay valid
// and see the defaults.
void ResetPackageHooks() { PackageHooks() = Defaults(); }
