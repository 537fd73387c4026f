// What the shape editor asks of the model window, the renderer, the net code and the
// pattern tools. Each is a hook the owning module fills in when it is linked; an empty hook
// does nothing, so the editor runs on its own (and in tests) without those windows.
#pragma once

#include <cstdint>
#include <functional>

struct EditorHooks {
  // Model window: redraw the model view; show it (modeless); give it the focus; set the
  // pen of its view picture (fill style 0 solid / 1 transparent, colour).
  std::function<void()> DrawModelView;
  std::function<void()> ShowModelWindow;
  std::function<void()> HideModelWindow;
  std::function<void()> FocusModelWindow;
  std::function<void()> ModelClickStateReset;  // the model window's click state := 0
  std::function<bool()> ModelWindowVisible;
  std::function<void(int fillStyle, int32_t colour)> SetModelViewPen;
  std::function<void(int32_t colour)> SetModelViewBackColour;
  std::function<void()> CycleBackgroundColour;
  std::function<void(bool ticked)> SetFrameLinesTick;  // the model window's frame-lines item
  std::function<void(int16_t skip)> SetSkipPatterns;
  std::function<void()> StopAnimation;
  std::function<void()> HidePreview;
  // Renderer passes on the canvas (target 4).
  std::function<void(int16_t pass, int16_t target)> RenderFaces;
  std::function<void(int x, int y)> SetScreenCentre;
  // Trial unfolding: start an empty set of flattened faces; flatten the face listed at the
  // start of the point list as piece k (its joint outline emptied); lay the pieces out
  // without drawing and report whether the net is clean.
  std::function<void()> BeginNetTrial;
  std::function<void(int piece, int face)> FlattenTrialFace;
  std::function<bool(int16_t lastFace)> UnfoldTrial;
  // Undo snapshot.
  std::function<void()> SaveUndoSnapshot;
  // Face tools of the pattern and colour windows.
  std::function<void()> SetFaceColour;
  std::function<void()> OpenPatternTools;  // pattern window and face preview for the pick
  std::function<void()> OpenPainting;      // painting window for the pick
  std::function<bool()> PatternWindowVisible;
  std::function<void()> HidePatternWindows;
  // The net window and the settings switches.
  std::function<void()> ClearFacePatternMarks;
  std::function<void()> HideNetWindow;
  std::function<void(int value, bool visible)> SetHorizonShadowBoxes;
  std::function<void()> RemoveMouseHook;
  // The tool windows that minimising the main window hides and restoring shows again, by
  // their flag number (1 twist, 2 thickness, 3 model window, 4 name dialog, 5 print size,
  // 6 size, 7 net window, 8 pattern window, 9 print menu, 10 face preview, 12 quick preview,
  // 13 settings). An entry without hooks is a window that is not there.
  struct ToolWindow {
    std::function<bool()> Visible;
    std::function<void()> Hide;
    std::function<void()> Show;
  };
  ToolWindow ToolWindows[20];
  std::function<void()> ShowPrintMenu;
};

EditorHooks& Hooks();

// Connects the name dialog's trial net to the unfolder (when it is part of the build).
void LinkNetTrial();
// Connects the hooks of the tool windows (pattern windows, shape dialogs, print windows).
void LinkToolWindows();

// Calls a hook when it is set.
template <typename F, typename... A>
inline auto CallHook(const F& hook, A&&... args) {
  using R = decltype(hook(std::forward<A>(args)...));
  if (!hook) return R();
  return hook(std::forward<A>(args)...);
}
