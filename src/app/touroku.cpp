/*
 * Builds the About window, answers its mouse and button events, and paints the program's logo. The
 * constructor does the whole set-up: it places the controls, draws the logo and ties each event to
 * a handler. The handlers keep no state of their own; they hide the window, recolour the link or
 * open the product page.
 */
#include "app/touroku.h"

#include <QPainter>
#include <QPainterPath>

#include "app/web_links.h"

namespace {
constexpr int kWidth = 5400, kHeight = 3300;
} // namespace

touroku::touroku() {
  SetCaption(QStringLiteral("ソフトウェア情報 (Version)"));
  SetBorderStyle(3);
  // Centred on the screen, as an About box is.
  Move((platform::ScreenWidthTwips() - kWidth) / 2, (platform::ScreenHeightTwips() - kHeight) / 2,
       kWidth, kHeight);
  logo.Move(240, 240, 630, 630);
  Label2.Move(1080, 240, 4000, 360);
  Label2.SetCaption(QStringLiteral("KIREVO Professional"));
  Label2.SetFontSize(12);
  Label2.SetFontBold(true);
  Label3.Move(1080, 640, 4000, 300);
  Label3.SetCaption(QStringLiteral("紙凪 Version 4"));
  Label4.Move(240, 1200, 2400, 300);
  Label4.SetCaption(QStringLiteral("公式サイト(Official Site)"));
  Label5.Move(2640, 1200, 2400, 300);
  Label5.SetCaption(QStringLiteral("(Click to check updates)"));
  Label6.Move(240, 1560, 4800, 300);
  // The label shows the site's address, while a click opens the product page below it.
  Label6.SetCaption(QString::fromUtf8(kMakerSiteAddress));
  Label6.SetForeColor(kLinkBlue);
  Label6.SetMousePointer(platform::kHandPointer);
  Label6.SetTabStop(true); // the link is reached by Tab and opened with Enter
  Command1.Move(3840, 2160, 1215, 420);
  Command1.SetCaption(QStringLiteral("閉じる"));
  Command1.SetCancel(true); // Escape hides the window as 閉じる does
  Command2.Move(2520, 2160, 1215, 420);
  Command2.SetCaption(QStringLiteral("OK"));
  Command2.SetVisible(false);
  // Drawn after logo.Move, because the image takes its size from the box.
  DrawProgramLogo(logo);

  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Label4.MouseMove = [this](int, int, float, float) { Label4_MouseMove(); };
  Label5.MouseMove = [this](int, int, float, float) { Label5_MouseMove(); };
  Label6.MouseMove = [this](int, int, float, float) { Label6_MouseMove(); };
  Label6.Click = [this] { Label6_Click(); };
}

touroku &Thetouroku() { return platform::The<touroku>(); }

void touroku::Command1_Click() { Hide(); }
void touroku::Command2_Click() { Hide(); }
// The link turns red under the pointer and blue again when the pointer crosses Label4 or Label5,
// the two labels just above it.
void touroku::Label4_MouseMove() { Label6.SetForeColor(kLinkBlue); }
void touroku::Label5_MouseMove() { Label6.SetForeColor(kLinkBlue); }
void touroku::Label6_MouseMove() { Label6.SetForeColor(kLinkRed); }
void touroku::Label6_Click() { OpenMakerPage(QString::fromUtf8(kProductPage)); }

// Corners are fractions of the image size, so the cube scales with the box: in a 100 by 100 image,
// mid lies at (50, 52).
void DrawProgramLogo(platform::PictureBox &picture) {
  // A folded paper cube on green: the net's fold lines show on its faces.
  QImage img(picture.ScaleWidth(), picture.ScaleHeight(), QImage::Format_RGB32);
  img.fill(QColor(0, 140, 90));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = img.width(), h = img.height();
  const QPointF top(w * 0.5, h * 0.12), left(w * 0.14, h * 0.32), right(w * 0.86, h * 0.32);
  const QPointF mid(w * 0.5, h * 0.52), bl(w * 0.14, h * 0.72), br(w * 0.86, h * 0.72);
  const QPointF bottom(w * 0.5, h * 0.92);
  // Takes at least one point, since the first is read before the loop. Closing the path lets the
  // pen draw the last edge too.
  auto face = [&p](std::initializer_list<QPointF> pts, QColor fill) {
    QPainterPath path;
    auto it = pts.begin();
    path.moveTo(*it);
    for (++it; it != pts.end(); ++it)
      path.lineTo(*it);
    path.closeSubpath();
    p.fillPath(path, fill);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawPath(path);
  };
  // The three faces meet at mid, and their shades, from white to the darkest on the right, give
  // the cube its depth.
  face({top, right, mid, left}, QColor(255, 255, 255));
  face({left, mid, bottom, bl}, QColor(225, 235, 235));
  face({mid, right, br, bottom}, QColor(190, 205, 205));
  // Painting ends before the image is handed over, so the picture box gets a finished image that
  // no painter still holds.
  p.end();
  picture.SetPicture(img);
}
