// Procedures of the other subsystems that the application core calls. Each subsystem sets
// its entries when its module is built in; an entry left empty does nothing (and a save
// that is not there never completes).
#pragma once

#include <QString>
#include <functional>

struct CoreLinksType {
  std::function<void(const QString&)> openPathByType;  // opens a path by its type
  std::function<bool()> saveModelFile;         // the model save command; true when it was saved
  std::function<void()> loadPatternList;       // reads PatternListPath into the pattern list
  std::function<void()> showPatternPage;       // fills the pattern window's page
  std::function<void()> applyEditModePen;      // pens of the canvas and model view for DisplayMode
  std::function<void()> endFineDeform;         // ends fine deformation
  std::function<void()> clearEditCanvas;       // clears the main window's canvas picture
  std::function<void(int)> refreshEditCanvas;  // redraws the canvas
  std::function<void()> clearPreviewWindow;    // clears the quick-preview window's picture
};
CoreLinksType& CoreLinks();

// Calls a link when it is set.
template <typename F, typename... A>
inline void CallLink(const F& link, A&&... args) {
  if (link) link(std::forward<A>(args)...);
}
