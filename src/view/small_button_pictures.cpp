// The pictures of the buttons and the model window's column background, all drawn here with a few
// strokes each, so that nothing is read from a file and a picture costs only when it is shown.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "view/small_buttons.h"

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 110, 200);
const QColor kLightBlue(150, 195, 240);
const QColor kOrange(240, 140, 40);
const QColor kGreen(40, 150, 60);
const QColor kRed(210, 50, 40);
const QColor kGrey(140, 140, 150);
const QColor kLightGrey(215, 215, 220);
const QColor kYellow(250, 210, 50);

// A painter over a transparent picture of `room` whose drawing unit is a hundredth of the largest
// square centred in it.
class Sketch {
public:
  // A room of 40 by 24 pixels gives a side of 24: the origin moves 8 pixels right, one unit is
  // 0.24 pixel and unit_ becomes about 4.17. An empty room is raised to one pixel each way, which
  // keeps the division by side valid.
  explicit Sketch(QSize room)
      : image_(std::max(1, room.width()), std::max(1, room.height()), QImage::Format_ARGB32) {
    // A new QImage holds undefined pixels, so it is cleared before the painter starts.
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(image_.width(), image_.height());
    painter_.translate((image_.width() - side) / 2, (image_.height() - side) / 2);
    painter_.scale(side / 100, side / 100);
    // A line stays at least a pixel wide however small the picture.
    unit_ = std::max(1.0, 100 / side);
  }
  QPainter &P() { return painter_; }
  // A pen of `width` hundredths, never thinner than a pixel.
  void Pen(const QColor &colour, double width = 6) {
    // The round caps carry a line half its width beyond both end points.
    painter_.setPen(
        QPen(colour, std::max(width, unit_), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  void Fill(const QColor &colour) { painter_.setBrush(colour); }
  void NoFill() { painter_.setBrush(Qt::NoBrush); }
  // Closes the shape and fills it with the current brush, while Line leaves its points open and
  // unfilled. Pen and brush stay set until changed, so a drawing sets both before a shape that
  // needs others.
  void Poly(std::initializer_list<QPointF> points) { painter_.drawPolygon(QPolygonF(points)); }
  void Line(std::initializer_list<QPointF> points) { painter_.drawPolyline(QPolygonF(points)); }
  // An arrowhead at `tip` pointing away from `from`.
  void Head(QPointF from, QPointF tip, double size = 16) {
    // `from` gives only the direction; `size` sets the length, and the base is 1.2 times as wide.
    // From (2, 86) to the tip (46, 86) with size 16, u is (1, 0) and n is (0, 1), so the base
    // corners are (30, 95.6) and (30, 76.4).
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    // Two equal points have no direction, and the division below would be by zero.
    if (len <= 0)
      return;
    const QPointF u = d / len, n(-u.y(), u.x());
    // The head is filled in the pen's colour; restoring afterwards keeps the caller's brush.
    painter_.save();
    painter_.setBrush(painter_.pen().color());
    Poly({tip, tip - u * size + n * size * 0.6, tip - u * size - n * size * 0.6});
    painter_.restore();
  }
  // Ends the painter before the image is handed out, so this is the last call on a sketch.
  QImage Done() {
    painter_.end();
    return image_;
  }

private:
  // Declared before painter_ and so destroyed after it, because a painter must not outlive the
  // image it paints on.
  QImage image_;
  QPainter painter_;
  // The size of one pixel in drawing units, the lower limit for pens.
  double unit_ = 1;
};

// A cube seen from above: its front square at (x, y) of side s, its depth going up to the right
// (or left) by d, with the faces in the three colours given.
void Cube(Sketch &k, double x, double y, double s, double d, const QColor &front, const QColor &top,
          const QColor &side, bool toRight = true) {
  // With x 12, y 38, s 50 and d 26 the front spans 12 to 62 across and 38 to 88 down, and the
  // top's back edge runs from 38 to 88 at height 12. The cube thus fills 12 to 88 both ways and
  // sits in the middle. The front comes last, so its outline lies over the edges it shares.
  const double dx = toRight ? d : -d;
  k.Pen(kInk, 4);
  k.Fill(top);
  k.Poly({{x, y}, {x + dx, y - d}, {x + s + dx, y - d}, {x + s, y}});
  k.Fill(side);
  if (toRight)
    k.Poly({{x + s, y}, {x + s + d, y - d}, {x + s + d, y + s - d}, {x + s, y + s}});
  else
    k.Poly({{x, y}, {x - d, y - d}, {x - d, y + s - d}, {x, y + s}});
  k.Fill(front);
  k.P().drawRect(QRectF(x, y, s, s));
}

// The order of drawing makes the depth: the body covers the lower end of the first sheet, and the
// printed sheet then covers the lower part of the body.
void Printer(Sketch &k) {
  k.Pen(kInk, 4);
  k.Fill(kPaper);
  k.P().drawRect(QRectF(26, 8, 48, 34)); // the sheet going in
  k.Fill(kGrey);
  k.P().drawRoundedRect(QRectF(8, 36, 84, 36), 8, 8);
  k.Fill(kGreen);
  k.P().drawEllipse(QPointF(80, 46), 4, 4);
  k.Fill(kPaper);
  k.P().drawRect(QRectF(24, 60, 52, 34)); // the printed sheet
  k.Pen(kBlue, 4);
  for (double y : {70.0, 78.0, 86.0})
    k.Line({{32, y}, {68, y}});
}

void Blocks(Sketch &k, bool together) {
  // Half the gap goes to each side of the middle: with 18 the blocks span 5 to 41 and 59 to 95,
  // with 0 they meet at 50.
  const double gap = together ? 0 : 18;
  k.Pen(kInk, 4);
  k.Fill(kLightBlue);
  k.P().drawRect(QRectF(50 - gap / 2 - 36, 30, 36, 40));
  k.Fill(kOrange);
  k.P().drawRect(QRectF(50 + gap / 2, 30, 36, 40));
  k.Pen(kRed, 7);
  if (together) { // arrows pressing the blocks together
    k.Line({{2, 86}, {30, 86}});
    // The line stops at 30, where the base of this head lies (46 less the size 16), so its round
    // end stays under the head and does not blunt the tip.
    k.Head({2, 86}, {46, 86});
    k.Line({{98, 86}, {70, 86}});
    k.Head({98, 86}, {54, 86});
  } else { // arrows pulling them apart
    k.Line({{44, 86}, {14, 86}});
    k.Head({44, 86}, {2, 86});
    k.Line({{56, 86}, {86, 86}});
    k.Head({56, 86}, {98, 86});
  }
}

// Coordinates are hundredths of the square, and later shapes cover earlier ones. A kind without a
// case here would leave the picture transparent.
void Draw(Sketch &k, ButtonPicture kind) {
  QPainter &p = k.P();
  switch (kind) {
  case ButtonPicture::kModelList: {
    const QColor fills[] = {kLightBlue, kOrange, kGreen, kYellow};
    for (int i = 0; i < 4; ++i) {
      // Two columns and two rows: the last card starts at 54 and ends at 92, which leaves the same
      // margin of 8 as at the top left.
      const double x = 8 + 46 * (i % 2), y = 8 + 46 * (i / 2);
      k.Pen(kInk, 4);
      k.Fill(kPaper);
      p.drawRect(QRectF(x, y, 38, 38));
      // The outline takes the fill's own colour, so no dark edge shows around the small shape.
      k.Pen(fills[i], 1);
      k.Fill(fills[i]);
      if (i == 0) // a little house
        k.Poly({{x + 8, y + 32},
                {x + 8, y + 18},
                {x + 19, y + 7},
                {x + 30, y + 18},
                {x + 30, y + 32}});
      else if (i == 3)
        p.drawEllipse(QRectF(x + 8, y + 8, 22, 22));
      else
        p.drawRect(QRectF(x + 9, y + 9, 20, 20));
    }
    break;
  }
  case ButtonPicture::kPrinter:
    Printer(k);
    break;
  case ButtonPicture::kSave:
    k.Pen(kInk, 4);
    k.Fill(kBlue);
    k.Poly({{10, 10}, {80, 10}, {92, 22}, {92, 92}, {10, 92}});
    k.Fill(kLightGrey);
    p.drawRect(QRectF(28, 10, 42, 28)); // the shutter
    k.Fill(kInk);
    p.drawRect(QRectF(54, 16, 10, 16));
    k.Fill(kPaper);
    p.drawRect(QRectF(22, 52, 58, 40)); // the label
    break;
  case ButtonPicture::kNew:
    k.Pen(kInk, 4);
    k.Fill(kPaper);
    k.Poly({{16, 6}, {62, 6}, {84, 28}, {84, 94}, {16, 94}});
    k.Line({{62, 6}, {62, 28}, {84, 28}});
    k.Pen(kGreen, 12);
    k.Line({{50, 44}, {50, 80}});
    k.Line({{32, 62}, {68, 62}});
    break;
  case ButtonPicture::kThickness:
    Cube(k, 8, 48, 46, 30, kLightBlue, kPaper, kBlue);
    // A double arrow beside the slab, along its depth.
    k.Pen(kRed, 6);
    // Each head below takes the line's opposite end as its `from`, so the two point outwards along
    // the same diagonal, with tips 4 units beyond the line's ends.
    k.Line({{66, 94}, {90, 70}});
    k.Head({90, 70}, {62, 98}, 14);
    k.Head({66, 94}, {94, 66}, 14);
    break;
  case ButtonPicture::kSize:
    k.Pen(kGrey, 4);
    k.NoFill();
    // Sketch's own Pen makes solid lines only, so the dashed one is set on the painter directly.
    p.setPen(QPen(kGrey, 4, Qt::DashLine));
    p.drawRect(QRectF(8, 8, 84, 84));
    k.Pen(kInk, 4);
    k.Fill(kLightBlue);
    p.drawRect(QRectF(8, 52, 40, 40));
    k.Pen(kRed, 7);
    k.Line({{40, 60}, {76, 24}});
    k.Head({40, 60}, {86, 14});
    break;
  case ButtonPicture::kTwist: {
    k.Pen(kInk, 4);
    k.Fill(kLightBlue);
    k.Poly({{50, 22}, {78, 50}, {50, 78}, {22, 50}});
    k.Pen(kRed, 7);
    k.NoFill();
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right-hand point:
    // this arc starts at 100 degrees and runs 140 further, to 240.
    p.drawArc(QRectF(8, 8, 84, 84), 100 * 16, 140 * 16);
    const double a = (100 + 140) * M_PI / 180;
    // The radius 42 is half of the arc's box, and the sine is subtracted because y grows
    // downwards. At 240 degrees the end is about (29, 86.4), where the arc is heading down to the
    // right, as the two offsets for the head do.
    const QPointF end(50 + 42 * std::cos(a), 50 - 42 * std::sin(a));
    k.Head(end + QPointF(-12, -8), end + QPointF(6, 4));
    break;
  }
  case ButtonPicture::kFineDeform:
    k.Pen(kBlue, 6);
    k.Fill(kLightBlue);
    k.Poly({{14, 80}, {22, 24}, {56, 12}, {88, 40}, {70, 88}});
    k.Pen(kInk, 3);
    k.Fill(kPaper);
    // The handles are centred on the polygon's corners, so this list must change together with the
    // one above.
    for (QPointF c :
         {QPointF(14, 80), QPointF(22, 24), QPointF(56, 12), QPointF(88, 40), QPointF(70, 88)})
      p.drawRect(QRectF(c - QPointF(7, 7), QSizeF(14, 14)));
    break;
  case ButtonPicture::kPaint:
    k.Pen(kInk, 4);
    k.Fill(kYellow);
    k.Poly({{70, 8}, {92, 30}, {34, 88}, {12, 66}});
    k.Fill(QColor(240, 200, 160));
    k.Poly({{12, 66}, {34, 88}, {6, 94}});
    k.Fill(kRed);
    k.Poly({{70, 8}, {92, 30}, {84, 38}, {62, 16}});
    break;
  case ButtonPicture::kLines:
    // Transparent fills leave just the outlines of the three faces. The next two kinds use the
    // same cube position, so the pictures match in size.
    Cube(k, 12, 38, 50, 26, Qt::transparent, Qt::transparent, Qt::transparent);
    break;
  case ButtonPicture::kFaces:
    Cube(k, 12, 38, 50, 26, kLightBlue, kPaper, kBlue);
    break;
  case ButtonPicture::kPatterns: {
    Cube(k, 12, 38, 50, 26, kPaper, kPaper, kLightBlue);
    k.Pen(kOrange, 1);
    k.Fill(kOrange);
    // Five squares of 10 units fill the front face of 50 exactly; those with an even sum of column
    // and row are painted, 13 in all.
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j)
        if ((i + j) % 2 == 0)
          p.drawRect(QRectF(12 + 10 * i, 38 + 10 * j, 10, 10));
    // The squares have covered the inner half of the front's outline, so it is drawn again.
    k.Pen(kInk, 4);
    k.NoFill();
    p.drawRect(QRectF(12, 38, 50, 50));
    break;
  }
  case ButtonPicture::kUndo: {
    k.Pen(kBlue, 10);
    k.NoFill();
    // The curve starts at (26, 40), inside the large head drawn last, which hides the joint.
    QPainterPath path(QPointF(26, 40));
    path.cubicTo(QPointF(50, 14), QPointF(94, 30), QPointF(86, 62));
    path.cubicTo(QPointF(80, 86), QPointF(52, 92), QPointF(36, 80));
    p.drawPath(path);
    k.Head({44, 30}, {14, 48}, 24);
    break;
  }
  case ButtonPicture::kSideView:
    k.Pen(kInk, 4);
    k.Fill(kLightBlue);
    p.drawRect(QRectF(52, 22, 42, 56));
    k.Fill(kPaper);
    p.drawEllipse(QRectF(4, 34, 36, 30));
    k.Fill(kInk);
    p.drawEllipse(QRectF(22, 42, 14, 14));
    k.Pen(kGrey, 3);
    p.setPen(QPen(kGrey, 3, Qt::DashLine));
    k.Line({{42, 49}, {50, 49}});
    break;
  case ButtonPicture::kJoin:
    Blocks(k, true);
    break;
  case ButtonPicture::kDetach:
    Blocks(k, false);
    break;
  case ButtonPicture::kAngle1:
    k.Pen(kInk, 4);
    k.Fill(kLightBlue);
    p.drawRect(QRectF(20, 20, 60, 60));
    break;
  case ButtonPicture::kAngle2:
    Cube(k, 14, 40, 48, 26, kLightBlue, kPaper, kBlue, true);
    break;
  case ButtonPicture::kAngle3:
    Cube(k, 38, 40, 48, 26, kLightBlue, kPaper, kBlue, false);
    break;
  case ButtonPicture::kAnimation:
    k.Pen(kGreen, 6);
    k.Fill(kPaper);
    p.drawEllipse(QRectF(6, 6, 88, 88));
    k.Fill(kGreen);
    k.Poly({{38, 26}, {74, 50}, {38, 74}});
    break;
  case ButtonPicture::kDressUp:
    k.Pen(kInk, 4);
    k.Fill(kOrange);
    k.Poly({{34, 10},
            {66, 10},
            {94, 30},
            {82, 48},
            {72, 42},
            {72, 92},
            {28, 92},
            {28, 42},
            {18, 48},
            {6, 30}});
    k.Pen(kPaper, 1);
    k.Fill(kPaper);
    for (QPointF c : {QPointF(40, 56), QPointF(60, 56), QPointF(50, 72), QPointF(40, 84),
                      QPointF(60, 84), QPointF(50, 40)})
      p.drawEllipse(c, 5, 5);
    break;
  case ButtonPicture::kPhoto:
    k.Pen(kInk, 4);
    k.Fill(kPaper);
    p.drawRect(QRectF(6, 14, 88, 72));
    k.Fill(QColor(200, 230, 255));
    p.drawRect(QRectF(14, 22, 72, 56));
    k.Pen(kGreen, 1);
    k.Fill(kGreen);
    // The hills stand on the lower edge of the inner picture (22 + 56 = 78) and reach from its
    // left side to its right.
    k.Poly({{14, 78}, {36, 48}, {52, 66}, {66, 52}, {86, 78}});
    k.Pen(kOrange, 1);
    k.Fill(kYellow);
    p.drawEllipse(QPointF(70, 34), 7, 7);
    break;
  case ButtonPicture::kMovie: {
    k.Pen(kInk, 4);
    k.Fill(kInk);
    p.drawRect(QRectF(6, 20, 88, 60));
    k.Pen(kPaper, 1);
    k.Fill(kPaper);
    // The sixth hole ends at 90.5, still inside the strip, which ends at 94.
    for (int i = 0; i < 6; ++i) {
      p.drawRect(QRectF(10 + 14.5 * i, 24, 8, 7));
      p.drawRect(QRectF(10 + 14.5 * i, 69, 8, 7));
    }
    k.Pen(kYellow, 1);
    k.Fill(kYellow);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      // Ten points, 36 degrees apart, alternate between the outer radius 17 and the inner 7. The
      // first is at 90 degrees, so a tip points straight up, at (50, 34), clear of the holes
      // above.
      const double r = i % 2 == 0 ? 17 : 7, a = M_PI / 2 + i * M_PI / 5;
      star << QPointF(50 + r * std::cos(a), 51 - r * std::sin(a));
    }
    p.drawPolygon(star);
    break;
  }
  }
}

} // namespace

QImage DrawButtonPicture(ButtonPicture kind, QSize room) {
  Sketch k(room);
  Draw(k, kind);
  return k.Done();
}

void GivePictures(std::initializer_list<PictureOf> pictures,
                  platform::CommandButton::FittedPicture place) {
  // The drawing function keeps a copy of the kind alone, since `p` refers into a list that need
  // not last beyond this call.
  for (const PictureOf &p : pictures)
    p.button.SetFittedPicture(
        [kind = p.picture](QSize room) { return DrawButtonPicture(kind, room); }, place);
}

QImage OutlinePicture(const std::vector<QPoint> &outline, QSize room, double scale) {
  Sketch k(room);
  // Fewer than two points make no shape; the result is then a fully transparent picture of the
  // usual size.
  if (outline.size() < 2)
    return k.Done();
  QPolygonF shape;
  for (const QPoint &pt : outline)
    shape << QPointF(pt);
  const QRectF box = shape.boundingRect();
  // The lower limit of 1 prevents a division by zero when all points coincide.
  const double size = std::max({box.width(), box.height(), 1.0});
  // At scale 1 the longer side takes 88 units: an outline of 200 by 100 gets a fit of 0.44 and
  // covers 88 by 44. The remaining 6 units on each side leave room for the half of the outline's
  // pen that falls outside.
  const double fit = 88 * std::clamp(scale, 0.0, 1.0) / size;
  QPainter &p = k.P();
  // The painter applies the latest transform to a point first: the box's centre goes to the
  // origin, is scaled there and then lands in the middle of the square.
  p.translate(50, 50);
  p.scale(fit, fit);
  p.translate(-box.center());
  k.Pen(kBlue, 8 / fit);
  k.Fill(kLightBlue);
  p.drawPolygon(shape);
  return k.Done();
}

QImage ColumnBackground() {
  QImage picture(kColumnBackgroundWidth, kColumnBackgroundHeight, QImage::Format_RGB32);
  QPainter p(&picture);
  QLinearGradient ground(0, 0, kColumnBackgroundWidth, kColumnBackgroundHeight);
  ground.setColorAt(0, QColor(232, 244, 255));
  ground.setColorAt(1, QColor(250, 240, 228));
  // Covers the whole image, whose pixels are undefined until then.
  p.fillRect(picture.rect(), ground);
  // The fold lines of an unfolded box, faint, as on a printed net.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(190, 205, 225), 1, Qt::DashLine));
  // Starting at 40 leaves just the height of the upper flap, so the first net begins at the top
  // edge with its flap at 0 to 40, its squares at 40 to 100 and its lower flap from 100 to 140.
  for (int y = 40; y < kColumnBackgroundHeight; y += 120) {
    p.drawRect(QRectF(20, y, 60, 60));
    p.drawRect(QRectF(80, y, 60, 60));
    p.drawRect(QRectF(140, y, 60, 60));
    p.drawRect(QRectF(80, y - 40, 60, 40));
    p.drawRect(QRectF(80, y + 60, 60, 40));
  }
  // Glue tabs along the outer edges.
  p.setPen(QPen(QColor(225, 200, 190), 1));
  // Start and step must equal those of the loop above, so that the tabs stay on the outer edges of
  // the squares, at x 20 and 200. No brush is set, so they are outlines only.
  for (int y = 40; y < kColumnBackgroundHeight; y += 120) {
    p.drawPolygon(
        QPolygonF({QPointF(20, y), QPointF(8, y + 10), QPointF(8, y + 50), QPointF(20, y + 60)}));
    p.drawPolygon(QPolygonF(
        {QPointF(200, y), QPointF(210, y + 10), QPointF(210, y + 50), QPointF(200, y + 60)}));
  }
  return picture;
}
