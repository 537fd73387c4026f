// What the canvas shows while an outline is drawn: grid, axes, edges and the rubber band.
#include <gtest/gtest.h>

#include "editor/canvas.h"
#include "platform/colour.h"
#include "test_canvas_fixture.h"

namespace {

class CanvasTest : public EditorTest {
protected:
  int Pixel(int x, int y) const { return form->Picture4.GetPixel(x, y); }
};

TEST_F(CanvasTest, GridAndAxesOfANewShape) {
  NewShape();
  const int white = platform::RGB(255, 255, 255), red = platform::RGB(255, 0, 0);
  struct {
    int x, y, colour;
  } cases[] = {
      {34, 100, GridColour}, // vertical grid line
      {100, 34, GridColour}, // horizontal grid line
      {18, 18, GridColour},  {210, 200, GridColour}, {17, 34, GridColour},
      {210, 210, white}, // a line leaves out its end point
      {16, 34, white},   // horizontal lines start at 17
      {34, 17, white},   // vertical lines start at 18
      {35, 100, white},      {211, 100, white},      {113, 5, red},
      {113, 220, red},       {5, 114, red},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
  EXPECT_EQ(form->Picture4.BackColor(), ThemeGrey);
}

TEST_F(CanvasTest, FineGridHasFortyNineLinesEachWay) {
  NewShape();
  ClearCanvas();
  FineMoveMode = 1;
  DrawEditGrid(4);
  FineMoveMode = 0;
  int lines = 0;
  for (int x = 0; x < CanvasScaleWidth(); ++x) {
    const int c = Pixel(x, 151);
    if (c == GridColour || c == kFineGridColour)
      ++lines;
    if (x >= 18 && x <= 210 && (x - 18) % 4 == 0) {
      EXPECT_EQ(c, x % 16 == 2 ? kFineGridColour : GridColour) << x;
    }
  }
  EXPECT_EQ(lines, 49);
}

TEST_F(CanvasTest, EdgesAndRubberBand) {
  NewShape();
  ClickAt(50, 50);
  Move(146, 50); // the first move after a new shape draws no band
  EXPECT_EQ(Pixel(98, 50), GridColour);
  Move(146, 146);
  EXPECT_EQ(Pixel(98, 98), CanvasAxisColour);
  Move(146, 50); // the previous band is drawn over in the canvas grey
  EXPECT_EQ(Pixel(98, 98), CanvasGrey);
  EXPECT_EQ(Pixel(98, 50), CanvasAxisColour);
  ClickAt(146, 50);
  EXPECT_EQ(Pixel(98, 50), OutlinePenColour);
  Move(10, 10); // outside the band's area: nothing drawn
  EXPECT_EQ(RubberBandEnd.x, 146);
}

TEST_F(CanvasTest, RefreshFollowsTheEditorState) {
  NewShape();
  ClickAll(kTriangle);
  form->Picture4.Cls();
  RefreshEditCanvas(-1); // drawing: grid and edges again
  EXPECT_EQ(Pixel(34, 100), GridColour);
  EXPECT_EQ(Pixel(114, 162), OutlinePenColour);
  EditState = 0;
  RefreshEditCanvas(-1); // idle without a selection: cleared
  EXPECT_EQ(Pixel(34, 100), form->Picture4.BackColor());
}

} // namespace
