// A fresh main window, model store and editor for each test, and small helpers that click
// on the canvas as the user would.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/quit.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/name_dialog.h"
#include "geometry/geometry_state.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "ui/guide_line.h"
#include "view/model_window.h"

struct CanvasPt {
  int x, y;
};

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ResetGeometryState();
    ResetEditorState();
    EditState = 0;
    DrawStep = 0;
    JobRunning = 0;
    DisplayMode = 1;
    ModelChanged = 0;
    GuideEnabled = 1;
    StatusCode = 0;
    BusyPointer = 0;
    SetGuideLabel(QString());
    ThemeGrey = platform::RGB(255, 255, 255);
    CanvasGrey = ThemeGrey;
    OutlinePenColour = platform::RGB(0, 200, 0);
    CanvasAxisColour = platform::RGB(255, 0, 0);
    GridColour = platform::RGB(180, 240, 255);
    BackColour = platform::RGB(242, 255, 255);
    form = &TheForm1();
    HideModelWindow();
    form->Picture4.SetMousePointer(0);
    form->Picture4.SetBackColor(BackColour);
  }
  void TearDown() override {
    if (platform::IsLoaded<MOJIIN>())
      TheMOJIIN().Unload();
    // An outline still being drawn would keep the solid list from taking a selection in the
    // tests after this one.
    EditState = 0;
    DrawStep = 0;
  }

  void Down(int x, int y, int button = 1) { form->Picture4.DeliverMouse(0, button, 0, x, y); }
  void Up(int x, int y, int button = 1) { form->Picture4.DeliverMouse(2, button, 0, x, y); }
  void Move(int x, int y, int button = 0) { form->Picture4.DeliverMouse(1, button, 0, x, y); }
  void ClickAt(int x, int y, int button = 1) {
    Down(x, y, button);
    Up(x, y, button);
  }
  void ClickAll(const std::vector<CanvasPt> &pts) {
    for (const CanvasPt &p : pts)
      ClickAt(p.x, p.y);
  }
  // Starts a new shape with the button "新規作成".
  void NewShape() { form->Command1.PerformClick(); }

  // The points of the outline being drawn.
  std::vector<std::pair<int, int>> Outline() const {
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i + 1 < DrawnOutlineLength && DrawnOutline[i] != kListEnd; i += 2)
      pts.push_back({DrawnOutline[i], DrawnOutline[i + 1]});
    return pts;
  }
  bool GuideShows(const QString &text) const { return GuideLabel().contains(text); }

  // Answers the name dialog, when it opens, with the given text and Enter (or its button).
  static void AnswerNameDialog(const QString &name, bool enter = true) {
    platform::DialogSeam::ScriptModal([name, enter](platform::Form &) {
      MOJIIN &d = TheMOJIIN();
      d.Text1.SetText(name);
      if (enter) {
        int key = 13;
        d.Text1_KeyPress(key);
      } else {
        d.Command1.PerformClick();
      }
    });
  }
  static int BoxesWith(const QString &text) {
    int n = 0;
    for (const auto &b : platform::DialogSeam::Shown())
      if (b.prompt == text)
        ++n;
    return n;
  }

  // Unloads the main window, whose unload is the program's quit: the question is answered Yes
  // with the model unchanged (so no save question comes) and the program's end is caught.
  void UnloadMainWindow() {
    auto end = std::exchange(platform::ProgramEndHandler(), [](int) {});
    ModelChanged = 0;
    platform::DialogSeam::ScriptReply(platform::kYes);
    form->Unload();
    platform::ProgramEndHandler() = std::move(end);
    ProgramEnded = false;
  }

  Form1 *form = nullptr;
};

// A triangle clicked counter-clockwise on the canvas, and clicks that close it on its first
// point.
inline const std::vector<CanvasPt> kTriangle = {{114, 50}, {50, 162}, {178, 162}};
