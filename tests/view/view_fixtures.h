// Small models for the view tests: prisms written straight into the solid table, parts placed in
// the parts table, and a fresh view state around each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "view/draw_target.h"
#include "view/model_view_input.h"
#include "view/model_window.h"
#include "view/part_alignment.h"
#include "view/part_vertex_table.h"
#include "view/view_state.h"

namespace viewtest {

// Writes a prism of the outline `pts` (counter-clockwise with y up, so its front cap at z = -depth
// faces the eye) and half-thickness `depth` into `slot`, with the solid table's layout: front
// vertices, back twins, front cap, side quads, back cap.
inline void MakePrism(int slot, const std::vector<std::pair<int, int>> &pts, int depth) {
  const int n = static_cast<int>(pts.size());
  for (int r = 0; r < kSolidRows; ++r)
    SolidTable(slot, r) = 0;
  for (int k = 0; k < n; ++k) {
    SolidTable(slot, 50 + 3 * k) = pts[k].first;
    SolidTable(slot, 51 + 3 * k) = pts[k].second;
    SolidTable(slot, 52 + 3 * k) = -depth;
    SolidTable(slot, 50 + 3 * (n + k)) = pts[k].first;
    SolidTable(slot, 51 + 3 * (n + k)) = pts[k].second;
    SolidTable(slot, 52 + 3 * (n + k)) = depth;
  }
  SolidTable(slot, 50 + 6 * n) = kListEnd;
  SolidTable(slot, kRowVertexCapacity) = 2 * n + 2;
  SolidTable(slot, kRowFaceCount) = n + 2;
  int p = FaceRecordStart(2 * n + 2);
  auto face = [&](const std::vector<int> &corners) {
    SolidTable(slot, p) = static_cast<int16_t>(corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
      SolidTable(slot, p + 1 + i) = corners[i];
    p += FaceRecordLength(static_cast<int>(corners.size()));
  };
  std::vector<int> front;
  for (int k = 1; k <= n; ++k)
    front.push_back(k);
  face(front);
  for (int k = 0; k < n; ++k) {
    const int k1 = k + 1 < n ? k + 1 : 0;
    face({k + 1, n + k + 1, n + k1 + 1, k1 + 1});
  }
  std::vector<int> back;
  for (int i = 0, j = n + 1; i < n; ++i, --j) {
    if (j <= n - 1)
      j = 2 * n - 1;
    back.push_back(j + 1);
  }
  face(back);
  SolidTable(slot, p) = kFaceListEnd;
}

inline void MakeCube(int slot, int half) {
  MakePrism(slot, {{-half, -half}, {half, -half}, {half, half}, {-half, half}}, half);
}

// Colours face `face` of `slot` (red, green, blue) in the face record's form.
inline void ColourFace(int slot, int face, int r, int g, int b) {
  const int p = FindFaceRecord(slot, face);
  const int n = SolidTable(slot, p);
  SolidTable(slot, p + FaceAttrOffset(n, 1)) = platform::FromUnsigned16(g + 256 * b);
  SolidTable(slot, p + FaceAttrOffset(n, 2)) =
      static_cast<int16_t>(r == 0 && g == 0 && b == 0 ? 8 : r);
}

inline void PlacePart(int part, int slot, int x, int y, int z, int a1 = 0, int a2 = 0) {
  PartsTable(part, kPartSolid) = slot;
  PartsTable(part, kPartX) = x;
  PartsTable(part, kPartY) = y;
  PartsTable(part, kPartZ) = z;
  PartsTable(part, kPartAngle1) = a1;
  PartsTable(part, kPartAngle2) = a2;
}

// Two cubes of edge 20 centred on their places: part 0 (solid 1) at the origin and part 1
// (solid 2) at (secondX, 0, 0), no joint offsets, the model unchanged.
inline void PlaceTwoCubes(int secondX) {
  MakeCube(1, 10);
  MakeCube(2, 10);
  PlacePart(0, 1, 0, 0, 0);
  PlacePart(1, 2, secondX, 0, 0);
  JoinOffsetX.Fill(0);
  JoinOffsetY.Fill(0);
  ModelChanged = 0;
}

// 127 solids of 12 corners, every slot used, the parts spread inside the frame.
inline void MakeFullModel() {
  std::vector<std::pair<int, int>> outline;
  for (int k = 0; k < 12; ++k)
    outline.push_back({static_cast<int>(std::lround(30 * std::cos(k * M_PI / 6))),
                       static_cast<int>(std::lround(30 * std::sin(k * M_PI / 6)))});
  for (int s = 1; s <= 127; ++s) {
    MakePrism(s, outline, 15);
    ColourFace(s, 0, 40 + s, 120, 200 - s);
    const int i = s - 1;
    PlacePart(i, s, -600 + 150 * (i % 9), -400 + 110 * ((i / 9) % 8), -300 + 300 * (i / 72),
              (7 * i) % 360, (13 * i) % 360);
  }
}

// A fresh store and view state; the model window loaded, shown and of a given view size.
class ViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ClearPartVertexTable();
    ResetViewState();
    DisplayMode = 1;
    ViewAzimuth = 0;
    ViewElevation = 0;
    SuppressRedraw = 0;
    FrameLinesOff = 1;
    ShowHorizon = 0;
    OutOfFrame = 0;
    BackColour = platform::RGB(242, 255, 255);
    PreviewSelectedFace = -1;
    NetColoursOff = 0;
    FullMemoryMode = 0;
    SelectedPart = 0;
    UnloadModelWindow();
    TheModel().Show();
  }
  void TearDown() override {
    UnloadModelWindow();
    ResetViewState();
    ResetModelStore();
  }
  SurfaceTarget &View() { return TheModel().View(); }
};

// The model window with two cubes side by side, nothing selected, no join, drag or click under
// way, and the view's key handler at hand.
class TwoCubesTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    platform::DialogSeam::Reset();
    PlaceTwoCubes(200);
    SelectedPart = -1;
    DragState = 0;
    ModelClickState = 0;
    OutOfFrameAllowance = 0;
    EscapePressCount = 0;
    PickCode = -1;
  }
  Model &M() { return TheModel(); }
  void Key(int code, int shift = 0) {
    int k = code;
    M().medit_KeyDown(k, shift);
  }
};

} // namespace viewtest
