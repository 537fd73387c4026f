#include "view/small_buttons.h"

#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <vector>

namespace {
constexpr int kFreeBorder = 3; // pixels of the button left free on each side

// The buttons that show their captions, not pictures.
std::vector<platform::CommandButton *> CaptionedButtons(platform::Form &form) {
  std::vector<platform::CommandButton *> buttons;
  for (platform::Control *c : form.Controls())
    if (auto *b = dynamic_cast<platform::CommandButton *>(c); b && !b->HasPicture())
      buttons.push_back(b);
  return buttons;
}

// How much of a button, from its left edge, the buttons made after it (which lie above it) leave
// uncovered; the main window's ready-made shape buttons of one row overlap their right-hand
// neighbours.
int UncoveredWidth(platform::Form &form, const platform::CommandButton &button) {
  const QRect own(button.Left(), button.Top(), button.Width(), button.Height());
  int room = button.Width();
  bool above = false;
  for (platform::Control *c : form.Controls()) {
    if (c == &button) {
      above = true;
      continue;
    }
    if (!above || !dynamic_cast<platform::CommandButton *>(c))
      continue;
    const QRect other(c->Left(), c->Top(), c->Width(), c->Height());
    // Only a neighbour that covers the button's right part over its whole height takes room.
    if (other.intersects(own) && other.left() > own.left() && other.top() <= own.top() &&
        other.bottom() >= own.bottom() - 15)
      room = std::min(room, other.left() - own.left());
  }
  return room;
}

} // namespace

void NameArrowButton(platform::CommandButton &button, ArrowWay way) {
  static const char16_t *const kWays[] = {u"左", u"上", u"右", u"下"};
  button.SetAccessibleName(button.Caption() + QLatin1Char('(') +
                           QString::fromUtf16(kWays[static_cast<int>(way)]) + QLatin1Char(')'));
}

QImage ArrowPicture(ArrowWay way, const platform::CommandButton &button, const QColor &colour) {
  const int roomW = platform::TwipsToPixels(button.Width()) - 2 * kFreeBorder;
  const int roomH = platform::TwipsToPixels(button.Height()) - 2 * kFreeBorder;
  const bool sideways = way == ArrowWay::kLeft || way == ArrowWay::kRight;
  const int length =
      std::max(1, sideways ? std::min(roomW, roomH / 2) : std::min(roomH, roomW / 2));
  const int base = 2 * length;
  QImage picture(sideways ? length : base, sideways ? base : length, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPolygon tip;
  const int l = length - 1, b = base - 1;
  switch (way) {
  case ArrowWay::kLeft:
    tip << QPoint(0, b / 2) << QPoint(l, 0) << QPoint(l, b);
    break;
  case ArrowWay::kRight:
    tip << QPoint(l, b / 2) << QPoint(0, 0) << QPoint(0, b);
    break;
  case ArrowWay::kUp:
    tip << QPoint(b / 2, 0) << QPoint(0, l) << QPoint(b, l);
    break;
  case ArrowWay::kDown:
    tip << QPoint(b / 2, l) << QPoint(0, 0) << QPoint(b, 0);
    break;
  }
  QPainter painter(&picture);
  painter.setPen(colour);
  painter.setBrush(colour);
  painter.drawPolygon(tip);
  return picture;
}

QImage ResetPicture(const platform::CommandButton &button, const QColor &colour) {
  const int side = std::max(8, std::min(platform::TwipsToPixels(button.Width()),
                                        platform::TwipsToPixels(button.Height())) -
                                   2 * kFreeBorder);
  QImage picture(side, side, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const double pen = std::max(2.0, side / 8.0);
  const double head = pen * 1.6;
  const QRectF ring(head, head, side - 2 * head, side - 2 * head);
  painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::FlatCap));
  // From the top, three quarters of the way round against the clock; the head at the end
  // (the circle's right-hand point) points back up.
  painter.drawArc(ring, 90 * 16, 270 * 16);
  const QPointF end(ring.right(), ring.center().y());
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(
      QPolygonF({end + QPointF(-head, 0), end + QPointF(head, 0), end + QPointF(0, -head)}));
  return picture;
}

QSize PictureRoom(const platform::CommandButton &button) {
  return QSize(std::max(1, platform::TwipsToPixels(button.CaptionRoom()) - 2 * kFreeBorder),
               std::max(1, platform::TwipsToPixels(button.Height()) - 2 * kFreeBorder));
}

void FitButtonCaptions(platform::Form &form) {
  for (platform::Control *c : form.Controls())
    if (auto *b = dynamic_cast<platform::CommandButton *>(c))
      b->SetCaptionRoom(UncoveredWidth(form, *b));
  for (platform::CommandButton *b : CaptionedButtons(form))
    b->FitCaption(kSmallestCaptionPoints);
}
