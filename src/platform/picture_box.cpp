// The picture box control: its persistent image shown by a widget, mouse events and file drops;
// and loading and saving pictures.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>
#include <cstdlib>

#include "platform/colour.h"
#include "platform/forms_internal.h"
#include "platform/picture_box.h"

#include "platform/dialogs.h"
#include "platform/whole_file.h"

namespace platform {

class PictureWidget : public QWidget {
public:
  PictureWidget(PictureBox *box, QWidget *parent) : QWidget(parent), box_(box) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    if (!box_->autoRedraw_ && box_->Paint)
      box_->Paint();
    QPainter p(this);
    const int b = box_->BorderPixels();
    if (b) {
      p.fillRect(rect(), QColor(160, 160, 160));
      p.fillRect(rect().adjusted(1, 1, -1, -1), QColor(105, 105, 105));
    }
    // A picture still blank is shown by its colour, without making its pixels.
    if (box_->IsBlank())
      p.fillRect(b, b, box_->ScaleWidth(), box_->ScaleHeight(), QColor(box_->BlankColour()));
    else
      p.drawImage(b, b, box_->Image());
    if (hasFocus()) {
      detail::DrawFocusFrame(*this, p);
      PaintKeyCursor(p, b);
    }
  }
  // The focus coming to a group's stop goes to the box that takes the mark, or on past the group
  // when none does.
  void focusInEvent(QFocusEvent *e) override {
    QWidget::focusInEvent(e);
    PictureGroup *group = box_->group_;
    if (!group)
      return;
    const int to = group->FocusArrives(box_->groupIndex_);
    if (to < 0) {
      focusNextPrevChild(e->reason() != Qt::BacktabFocusReason);
      return;
    }
    if (to != box_->groupIndex_)
      group->Mark(to);
  }
  void mousePressEvent(QMouseEvent *e) override { Send(0, e, detail::ButtonOf(e->button())); }
  void mouseMoveEvent(QMouseEvent *e) override { Send(1, e, detail::ButtonOf(e->buttons())); }
  void mouseReleaseEvent(QMouseEvent *e) override { Send(2, e, detail::ButtonOf(e->button())); }
  void mouseDoubleClickEvent(QMouseEvent *e) override {
    if (box_->Enabled() && box_->DblClick)
      box_->DblClick();
    Send(0, e, detail::ButtonOf(e->button()));
  }
  void dragEnterEvent(QDragEnterEvent *e) override {
    if (box_->oleDrop_ && e->mimeData()->hasUrls())
      e->acceptProposedAction();
  }
  void dropEvent(QDropEvent *e) override {
    QStringList files;
    for (const QUrl &u : e->mimeData()->urls())
      if (u.isLocalFile())
        files << u.toLocalFile();
    const int b = box_->BorderPixels();
    box_->DeliverDrop(files, detail::ButtonOf(e->buttons()), detail::ShiftOf(e->modifiers()),
                      float(e->position().x() - b), float(e->position().y() - b));
    e->acceptProposedAction();
  }

private:
  // Rings of 1 pixel: the edge colour outside and inside a ring of the cursor's colour 2 pixels
  // wide, leaving the point itself and its grid lines to be seen.
  void PaintKeyCursor(QPainter &p, int border) {
    if (box_->cursorX_ < 0 || box_->cursorY_ < 0)
      return;
    const int x = box_->cursorX_ + border, y = box_->cursorY_ + border;
    const struct {
      int reach, colour;
    } rings[] = {{7, box_->cursorEdge_},
                 {6, box_->cursorColour_},
                 {5, box_->cursorColour_},
                 {4, box_->cursorEdge_}};
    p.setBrush(Qt::NoBrush);
    for (const auto &r : rings) {
      p.setPen(QPen(QColor(RedOf(r.colour), GreenOf(r.colour), BlueOf(r.colour)), 0));
      p.drawRect(x - r.reach, y - r.reach, 2 * r.reach, 2 * r.reach);
    }
  }
  void Send(int kind, QMouseEvent *e, int button) {
    const int b = box_->BorderPixels();
    box_->DeliverMouse(kind, button, detail::ShiftOf(e->modifiers()), float(e->position().x() - b),
                       float(e->position().y() - b));
  }
  PictureBox *box_;
};

PictureBox::PictureBox(Form *owner) : Control(owner), Surface(77, 29, 0xF0F0F0) { OnResize(); }

void PictureBox::SetBackColor(int colour) {
  SetSurfaceBackColor(colour);
  Cls();
}

void PictureBox::SetBorderStyle(int style) {
  borderStyle_ = style;
  OnResize();
}

void PictureBox::OnResize() {
  const int w = TwipsToPixels(Width()) - 2 * BorderPixels();
  const int h = TwipsToPixels(Height()) - 2 * BorderPixels();
  ResizeImage(w, h);
}

void PictureBox::Moved() { OnResize(); }

void PictureBox::SetOLEDropEnabled(bool on) {
  oleDrop_ = on;
  if (widget_)
    widget_->setAcceptDrops(on);
}

void PictureBox::Changed() {
  if (widget_)
    widget_->update();
}

void PictureBox::Refresh() {
  if (widget_)
    widget_->repaint();
}

void PictureBox::DeliverMouse(int kind, int button, int shift, float x, float y) {
  if (!Enabled())
    return;
  if (kind == 0) {
    pressed_ = true;
    dropRelease_ = false;
    const int openings = ModalOpenings();
    if (MouseDown)
      MouseDown(button, shift, x, y);
    // A press that opened a message box or a modal window was answered there: its release
    // belongs to that window, not to this picture, and makes no click here.
    if (ModalOpenings() != openings) {
      pressed_ = false;
      dropRelease_ = true;
    }
  } else if (kind == 1) {
    if (MouseMove)
      MouseMove(button, shift, x, y);
  } else {
    if (dropRelease_) {
      dropRelease_ = false;
      return;
    }
    const bool click = pressed_;
    pressed_ = false;
    if (MouseUp)
      MouseUp(button, shift, x, y);
    if (click && Click)
      Click();
  }
}

void PictureBox::DeliverDrop(const QStringList &files, int button, int shift, float x, float y) {
  if (!Enabled() || !oleDrop_ || files.isEmpty())
    return;
  if (OLEDragDrop)
    OLEDragDrop(files, button, shift, x, y);
}

QWidget *PictureBox::MakeWidget(QWidget *parent) {
  auto *w = new PictureWidget(this, parent);
  w->setAcceptDrops(oleDrop_);
  w->setFocusPolicy(FocusPolicy());
  return w;
}

// A group's box is reached by Tab only at its stop, never by a click (a click keeps the focus
// where it was, as it did before the group).
Qt::FocusPolicy PictureBox::FocusPolicy() const {
  if (group_)
    return groupStop_ ? Qt::TabFocus : Qt::NoFocus;
  if (!tabStop_)
    return Qt::NoFocus;
  return clickFocus_ ? Qt::StrongFocus : Qt::TabFocus;
}

void PictureBox::ApplyFocusPolicy() {
  if (widget_)
    widget_->setFocusPolicy(FocusPolicy());
}

void PictureBox::SetKeyCursor(int x, int y, int colour, int edge) {
  if (x == cursorX_ && y == cursorY_ && colour == cursorColour_ && edge == cursorEdge_)
    return;
  cursorX_ = x;
  cursorY_ = y;
  cursorColour_ = colour;
  cursorEdge_ = edge;
  if (widget_)
    widget_->update();
}

void PictureBox::SetTabStop(bool on) {
  tabStop_ = on;
  ApplyFocusPolicy();
}

void PictureBox::SetClickTakesFocus(bool on) {
  clickFocus_ = on;
  ApplyFocusPolicy();
}

// ---------------------------------------------------------------------------------------------
// PictureGroup

PictureGroup::PictureGroup(std::vector<PictureBox *> boxes, std::function<bool(int)> takes)
    : boxes_(std::move(boxes)), takes_(std::move(takes)) {
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
    PictureBox *box = boxes_[static_cast<size_t>(i)];
    box->group_ = this;
    box->groupIndex_ = i;
    box->groupStop_ = i == 0;
    box->ApplyFocusPolicy();
    box->KeyDown = [this, i](int &keyCode, int) { Key(i, keyCode); };
  }
}

PictureGroup::~PictureGroup() {
  detail::DropAccessibleOfGroup(*this);
  for (PictureBox *box : boxes_) {
    box->group_ = nullptr;
    box->KeyDown = nullptr;
  }
}

int PictureGroup::FocusArrives(int index) const {
  if (takes_(index))
    return index;
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i)
    if (takes_(i))
      return i;
  return -1;
}

void PictureGroup::Mark(int index) {
  PictureBox *from = boxes_[static_cast<size_t>(marked_)];
  PictureBox *to = boxes_[static_cast<size_t>(index)];
  marked_ = index;
  from->groupStop_ = false;
  to->groupStop_ = true;
  to->ApplyFocusPolicy();
  if (to->widget_)
    to->widget_->setFocus(Qt::TabFocusReason);
  from->ApplyFocusPolicy();
}

void PictureGroup::Key(int index, int &keyCode) {
  marked_ = index;
  if (keyCode == kKeyReturn || keyCode == kKeySpace) {
    keyCode = 0;
    PictureBox &box = *boxes_[static_cast<size_t>(index)];
    if (takes_(index) && box.Enabled() && box.Click)
      box.Click();
    return;
  }
  if (keyCode != kKeyLeft && keyCode != kKeyRight && keyCode != kKeyUp && keyCode != kKeyDown)
    return;
  const PictureBox &at = *boxes_[static_cast<size_t>(index)];
  // Reading order: by rows from the top, each from the left.
  auto before = [](const PictureBox &a, const PictureBox &b) {
    return a.Top() != b.Top() ? a.Top() < b.Top() : a.Left() < b.Left();
  };
  int best = -1;
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
    const PictureBox &c = *boxes_[static_cast<size_t>(i)];
    if (i == index || !takes_(i))
      continue;
    const PictureBox *b = best < 0 ? nullptr : boxes_[static_cast<size_t>(best)];
    bool better = false;
    switch (keyCode) {
    case kKeyRight: // the first after this one
      better = before(at, c) && (!b || before(c, *b));
      break;
    case kKeyLeft: // the last before this one
      better = before(c, at) && (!b || before(*b, c));
      break;
    case kKeyUp:
    case kKeyDown: {
      // The nearest row above or below, and in it the box nearest in column.
      const bool inWay = keyCode == kKeyUp ? c.Top() < at.Top() : c.Top() > at.Top();
      if (!inWay)
        break;
      if (!b) {
        better = true;
        break;
      }
      const int rowC = std::abs(c.Top() - at.Top()), rowB = std::abs(b->Top() - at.Top());
      better = rowC != rowB ? rowC < rowB
                            : std::abs(c.Left() - at.Left()) < std::abs(b->Left() - at.Left());
      break;
    }
    default:
      break;
    }
    if (better)
      best = i;
  }
  keyCode = 0;
  if (best >= 0)
    Mark(best);
}

void PictureBox::Sync() {
  if (widget_)
    widget_->update();
}

// ---------------------------------------------------------------------------------------------
// Files

QImage LoadPicture(const QString &path) {
  if (path.isEmpty())
    return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  // A bitmap, as most of the program's pictures are, goes straight to the toolkit's own reader;
  // any other file is recognised by its content (which loads every picture plugin).
  QImageReader reader(&file);
  if (file.peek(2) == "BM")
    reader.setFormat("bmp");
  else
    reader.setDecideFormatFromContent(true);
  const QImage img = reader.read();
  if (img.isNull())
    return {};
  return img.convertToFormat(QImage::Format_RGB32);
}

namespace {
bool SaveAs(const QImage &image, const QString &path, const char *format, int quality) {
  if (image.isNull() || path.isEmpty())
    return false;
  return WriteImageWhole(path, image.convertToFormat(QImage::Format_RGB888), format, quality);
}
} // namespace

bool SavePictureBmp(const QImage &image, const QString &path) {
  if (image.isNull() || path.isEmpty())
    return false;
  // A BMP of the screen's depth: 32 bits a pixel, rows bottom-up, blue, green, red and a zero.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const quint32 rowBytes = static_cast<quint32>(rgb.width()) * 4;
  const quint32 dataBytes = rowBytes * static_cast<quint32>(rgb.height());
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(54 + dataBytes));
  auto put = [&bytes](quint32 v, int n) {
    for (int i = 0; i < n; ++i)
      bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  bytes.append("BM", 2);
  put(54 + dataBytes, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<quint32>(rgb.width()), 4);
  put(static_cast<quint32>(rgb.height()), 4);
  put(1, 2);
  put(kPictureBitsPerPixel, 2);
  put(0, 4); // no compression
  put(dataBytes, 4);
  put(3780, 4); // 96 pixels an inch
  put(3780, 4);
  put(0, 4);
  put(0, 4);
  for (int y = rgb.height() - 1; y >= 0; --y) {
    const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      put(line[x] & 0xFFFFFF, 4);
  }
  // Resolved against the working folder, as every program path is (WriteFileWhole does).
  return WriteFileWhole(path, bytes);
}

bool SavePictureJpeg(const QImage &image, const QString &path, int quality) {
  return SaveAs(image, path, "JPEG", std::clamp(quality, 0, 100));
}

} // namespace platform
