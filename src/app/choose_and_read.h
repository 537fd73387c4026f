// What the model and solid file commands need from the windows around them: the editor, the
// model window, the file dialogs and the message catalogue. Each entry is a narrow hook with a
// harmless default, set once by the module that owns the thing (and by tests, which record the
// calls). The file procedures themselves touch only the tables and these hooks.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct FileDialogRequest {
  bool save = false;
  QString title;
  QString filter;
  QString fileName;  // proposed name
};

struct FileHooksType {
  // The catalogue message and the guide text (guide -1 clears the line).
  std::function<void(int)> showMessage;
  std::function<void(int)> showGuide;

  // File name helpers: 0 present, -1 missing, -2 empty name, -99 the test failed; the bare
  // name; 0 = overwrite, -1 = keep.
  std::function<int(const QString&)> checkFileExists;
  std::function<QString(const QString&)> getBaseName;
  std::function<int()> confirmOverwrite;
  // The common open/save dialog: the chosen path, or nullopt for Cancel.
  std::function<std::optional<QString>(const FileDialogRequest&)> fileDialog;

  // Editor state.
  std::function<void()> endFineDeformIfOn;  // ends fine deformation and redraws the canvas
  std::function<void()> hideToolWindows;
  std::function<void()> resetDrawState;
  std::function<void()> clearPreviewSelection;  // the picked preview face := none
  std::function<void(int)> refreshEditCanvas;
  std::function<void(bool)> setCanvasBusy;  // hourglass over the canvas while rebuilding
  std::function<void()> focusMainWindow;
  std::function<std::array<int16_t, 3>()> previewAngles;  // preview angles x, y, z
  std::function<void(const std::array<int16_t, 3>&)> setPreviewAngles;
  std::function<void()> applyEditModePen;

  // Model window and the per-part tables of the view.
  std::function<void()> stopAnimation;
  std::function<void()> clearZoomHalf;
  std::function<void()> clearPartViewTables;  // ground marks and part vertex tables
  std::function<bool()> modelWindowVisible;
  std::function<void()> showModelWindow;
  std::function<void()> drawModelView;
  std::function<void()> refreshModelPicture;
  std::function<bool()> libraryShownModally;  // the library browser is up: keep the view hidden
  std::function<void()> clearJoinAfterUndo;   // join face := none; a pending join ends

  // Model packages: opening one, and saving the model as one.
  std::function<void(const QString&)> openModelPackage;
  std::function<void()> saveModelPackage;
};

// The hooks, filled with their defaults on first use.
FileHooksType& FileHooks();
// Puts every hook back to its default.
void ResetFileHooks();
