// Solids registered through the editor as the user makes them, with the real renderer painting
// the preview (so that its pick polygons exist) and the model view's frame report.
#pragma once

#include <vector>

#include "core/model_store.h"
#include "editor/atsusa.h"
#include "editor/editor_state.h"
#include "editor/hineri.h"
#include "editor/size_dialog.h"
#include "test_canvas_fixture.h"

class ShapeTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    form->ConnectViews();
    UnloadDialogs();
  }
  void TearDown() override {
    UnloadDialogs();
    EditorTest::TearDown();
  }
  static void UnloadDialogs() {
    if (platform::IsLoaded<Atsusa>())
      TheAtsusa().Unload();
    if (platform::IsLoaded<size>())
      Thesize().Unload();
    if (platform::IsLoaded<HINERI>())
      TheHINERI().Unload();
  }

  // Draws the outline, closes it, names the solid and leaves it selected; returns its slot.
  int AddSolid(const std::vector<CanvasPt> &pts, const QString &name = QStringLiteral("S")) {
    NewShape();
    ClickAll(pts);
    platform::DialogSeam::ScriptReply(platform::kYes);
    AnswerNameDialog(name);
    ClickAt(pts.front().x, pts.front().y);
    return SelectedSolidSlot();
  }
  // The canvas positions of the front cap's corners as the preview drew them.
  static std::vector<CanvasPt> FrontCapCorners() {
    std::vector<CanvasPt> polygon, cap;
    const std::vector<int16_t> &col = PreviewPickColumn();
    for (size_t i = 0; i + 1 < col.size() && col[i] != kListEnd; i += 2) {
      if (col[i] == 5000) {
        if (col[i + 1] == 0)
          cap = polygon;
        polygon.clear();
      } else {
        polygon.push_back({col[i], col[i + 1]});
      }
    }
    return cap;
  }
  // Every vertex of `slot` on the side of its sign at distance t.
  static void SetThickness(int slot, int t) {
    for (int r = kRowFirstVertex; SolidTable(slot, r) != kListEnd; r += 3)
      SolidTable(slot, r + 2) = static_cast<int16_t>(SolidTable(slot, r + 2) < 0 ? -t : t);
  }
  static int FrontZ(int slot) { return SolidTable(slot, kRowFirstVertex + 2); }
  // The part that holds `slot`.
  static int PartOf(int slot) {
    for (int p = 0; p < kModelParts; ++p)
      if (PartsTable(p, kPartSolid) == slot)
        return p;
    return -1;
  }
  static void MovePart(int slot, int x, int y, int z) {
    const int p = PartOf(slot);
    PartsTable(p, kPartX) = static_cast<int16_t>(x);
    PartsTable(p, kPartY) = static_cast<int16_t>(y);
    PartsTable(p, kPartZ) = static_cast<int16_t>(z);
  }
  static void Enter(platform::TextBox &box, const QString &text) {
    box.SetText(text);
    int key = platform::kKeyReturn;
    if (box.KeyPress)
      box.KeyPress(key);
  }
};

// A square of 96 pixels, model corners (-54, 54), (-54, -42), (42, -42), (42, 54).
inline const std::vector<CanvasPt> kSquare = {{66, 66}, {66, 162}, {162, 162}, {162, 66}};
// A small triangle with a 16-unit edge: model corners (-70, 70), (-70, 38), (-54, 70).
inline const std::vector<CanvasPt> kSmallTriangle = {{50, 50}, {50, 82}, {66, 50}};
// A wide rectangle that reaches model y 102 at the top of the grid.
inline const std::vector<CanvasPt> kTallRectangle = {{66, 18}, {66, 162}, {162, 162}, {162, 18}};
