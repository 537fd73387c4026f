// The controls of the forms: state kept here, widgets made and followed while the form is shown.
// A value set from code runs the control's handler exactly when the user's action would: once,
// synchronously, and only when the value changes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/forms.h"
#include "platform/forms_internal.h"
#include "platform/long_job.h"

namespace platform {

namespace {
// Line breaks of captions as the program writes them ("\r\n" or "\n\r") become plain breaks.
QString ShownText(const QString &text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}
} // namespace

void detail::DrawFocusFrame(QWidget &widget, QPainter &painter) {
  QStyleOptionFocusRect option;
  option.initFrom(&widget);
  // Shown however the focus came (a click, the program, a screen reader), not only after a key
  // moved it, which is all the style would show it for.
  option.state |= QStyle::State_KeyboardFocusChange;
  option.rect = widget.rect().adjusted(2, 2, -2, -2);
  option.backgroundColor = widget.palette().color(QPalette::Window);
  widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
}

namespace {
// The focus frame over what a widget has painted, while it has the focus.
void PaintFocusFrame(QWidget &widget) {
  if (!widget.hasFocus())
    return;
  QPainter painter(&widget);
  detail::DrawFocusFrame(widget, painter);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CommandButton

namespace {
// A picture above a caption: its side in pixels is at least kSmallestPicture; the caption's size
// is chosen with kComfortablePicture above it where it can be, and the picture then takes the
// height the caption leaves, up to kLargestPicture. kPictureGap pixels part it from the caption,
// and it keeps kPictureBorder pixels of the button free around it.
constexpr int kSmallestPicture = 8, kComfortablePicture = 16, kLargestPicture = 32;
constexpr int kPictureGap = 1, kPictureBorder = 3;
} // namespace

void CommandButton::SetCaption(const QString &text) {
  caption_ = text;
  // A picture above a caption that is emptied grows to fill the button.
  if (pictureAbove_ && fittedPicture_ && text.isEmpty()) {
    const int side = std::min({kLargestPicture, TwipsToPixels(CaptionRoom()) - 2 * kPictureBorder,
                               TwipsToPixels(height_) - 2 * kPictureBorder});
    ShowFittedPicture(QSize(side, side), true);
  }
  Sync();
}

void CommandButton::ShowFittedPicture(QSize size, bool above) {
  pictureAbove_ = above;
  picture_ = nullptr;
  drawnSize_ = size;
  drawPicture_ = [draw = fittedPicture_, size] { return draw(size); };
}

void CommandButton::SetPicture(const QImage &picture) {
  drawPicture_ = nullptr;
  pictureAbove_ = false;
  picture_ = picture.isNull() ? nullptr : std::make_shared<QImage>(picture);
  if (picture_ && toolTip_.isEmpty())
    SetToolTipText(caption_);
  Sync();
}

void CommandButton::SetPicture(std::function<QImage()> draw) {
  picture_ = nullptr;
  pictureAbove_ = false;
  drawnSize_ = QSize();
  drawPicture_ = std::move(draw);
  if (drawPicture_ && toolTip_.isEmpty())
    SetToolTipText(caption_);
  Sync();
}

void CommandButton::SetFittedPicture(std::function<QImage(QSize)> draw, FittedPicture place) {
  fittedPicture_ = std::move(draw);
  fittedPlace_ = place;
  if (fittedPicture_ && place == FittedPicture::kAboveCaption && toolTip_.isEmpty())
    SetToolTipText(caption_);
}

QSize CommandButton::PictureSize() const {
  Settle();
  if (picture_)
    return picture_->size();
  return drawPicture_ ? drawnSize_ : QSize();
}

void CommandButton::SetFontSize(double points) {
  pendingFit_.reset();
  fontSize_ = std::max(0.0, points);
  Sync();
}

namespace {
// The caption's font: the window's font, at `points` when that is not 0. A font without hinting
// measures nearly as the shown one and costs a fraction to load at a new size.
QFont CaptionFont(double points, bool hinted = true) {
  QFont f = QApplication::font();
  if (points > 0)
    f.setPointSizeF(points);
  if (!hinted)
    f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}
// The caption's label keeps one pixel free on each side.
constexpr int kCaptionMargin = 1;

bool FitsAs(const QString &text, int widthTwips, int heightTwips, double points, bool hinted) {
  const QFontMetrics metrics(CaptionFont(points, hinted));
  const QRect room(0, 0, TwipsToPixels(widthTwips) - 2 * kCaptionMargin,
                   TwipsToPixels(heightTwips) - 2 * kCaptionMargin);
  const QRect needed = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
  return needed.width() <= room.width() && needed.height() <= room.height();
}
} // namespace

bool CommandButton::CaptionFits(const QString &text, int widthTwips, int heightTwips,
                                double points) {
  return FitsAs(text, widthTwips, heightTwips, points, true);
}

void CommandButton::FitCaption(double smallest) {
  pendingFit_ = CaptionFit{caption_, ShownText(caption_), CaptionRoom(), height_, smallest};
  // A button already on screen is fitted at once.
  Sync();
}

void CommandButton::Settle() const {
  if (drawPicture_ && widget_) {
    auto *self = const_cast<CommandButton *>(this);
    const QImage picture = self->drawPicture_();
    self->drawPicture_ = nullptr;
    self->picture_ = picture.isNull() ? nullptr : std::make_shared<QImage>(picture);
  }
  if (pendingFit_) {
    const CaptionFit fit = *pendingFit_;
    // Settling fills in what the button's state already stands for, so asking for it may do so.
    const_cast<CommandButton *>(this)->Fit(fit);
  }
}

namespace {
// The largest half-point size, from the window's font down to `smallest`, at which `text` fits
// inside `width` x `height` twips; 0 for the window's font itself, -1 when it fits at none.
double LargestFittingSize(const QString &text, int width, int height, double smallest) {
  if (FitsAs(text, width, height, 0, true))
    return 0;
  // A caption fits at every size below one it fits at, so the sizes are halved down to it
  // rather than tried one by one, and measured with the font unhinted: each size tried loads
  // and shapes the font afresh, and hinting a new size is what costs most. Unhinted and hinted
  // captions measure alike with the light hinting fonts mostly have; the size found is then
  // checked with the font as shown (which it will be drawn with anyway) and made smaller until
  // it fits.
  const double top = std::floor(CaptionFont(0).pointSizeF() * 2) / 2 - 0.5;
  int sizes = 0; // step k is top - 0.5 k; step `sizes` stands for `smallest`
  while (top - 0.5 * sizes > smallest)
    ++sizes;
  auto size = [&](int k) { return k < sizes ? top - 0.5 * k : smallest; };
  auto fits = [&](int k, bool hinted) {
    return k > sizes || FitsAs(text, width, height, size(k), hinted);
  };
  int first = 0, last = sizes + 1; // the first step that fits unhinted is in [first, last]
  while (first < last) {
    const int mid = (first + last) / 2;
    if (fits(mid, false))
      last = mid;
    else
      first = mid + 1;
  }
  int k = first;
  while (!fits(k, true))
    ++k;
  return k <= sizes ? size(k) : -1;
}

// The height in pixels the caption takes when wrapped into `widthTwips`, its margins included.
int CaptionHeight(const QString &text, int widthTwips, double points) {
  if (text.isEmpty())
    return 0;
  const QFontMetrics metrics(CaptionFont(points));
  const QRect room(0, 0, TwipsToPixels(widthTwips) - 2 * kCaptionMargin, 1 << 16);
  return metrics.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, text).height() +
         2 * kCaptionMargin;
}
} // namespace

void CommandButton::Fit(const CaptionFit &fit) {
  const QString &text = fit.text;
  const int width = fit.room;
  const int height = fit.height;
  const double smallest = fit.smallest;
  const int widthPx = TwipsToPixels(width), heightPx = TwipsToPixels(height);
  const bool above = fittedPicture_ && fittedPlace_ == FittedPicture::kAboveCaption;
  // The caption's height less the band a picture of `side` pixels takes above it.
  auto underPicture = [&](int side) {
    return height - PixelsToTwips(side + kPictureGap + kPictureBorder);
  };
  double size =
      LargestFittingSize(text, width, above ? underPicture(kComfortablePicture) : height, smallest);
  if (above && size < 0 && FitsAs(text, width, underPicture(kSmallestPicture), smallest, true))
    size = smallest;
  bool pictureAbove = above;
  if (above && size < 0) {
    // No picture leaves the caption room enough: a caption that can be read alone is kept, and
    // the picture left out, so that the button still says what it does.
    const double alone = LargestFittingSize(text, width, height, smallest);
    if (alone >= 0) {
      drawPicture_ = nullptr;
      picture_ = nullptr;
      pictureAbove_ = false;
      drawnSize_ = QSize();
      size = alone;
      pictureAbove = false;
    }
  }
  if (size < 0 && fittedPicture_) {
    // The caption cannot be read on this button: the picture stands for it.
    ShowFittedPicture(QSize(std::max(1, widthPx - 2 * kPictureBorder),
                            std::max(1, heightPx - 2 * kPictureBorder)),
                      false);
    SetFontSize(0);
    SetToolTipText(fit.caption);
    return;
  }
  if (pictureAbove) {
    const int side = std::min({kLargestPicture, widthPx - 2 * kPictureBorder,
                               heightPx - 2 * kPictureBorder - kPictureGap -
                                   CaptionHeight(text, width, std::max(0.0, size))});
    ShowFittedPicture(QSize(side, side), true);
  }
  SetFontSize(size < 0 ? smallest : size);
  if (size != 0)
    SetToolTipText(fit.caption);
}

void CommandButton::SetCaptionRoom(int widthTwips) {
  captionRoom_ = std::max(0, widthTwips);
  Sync();
}

void CommandButton::PerformClick() {
  if (enabled_ && Click && TakesCommands(owner_))
    Click();
}

void CommandButton::SetCancel(bool on) {
  if (on && owner_)
    for (Control *c : owner_->Controls())
      if (auto *b = dynamic_cast<CommandButton *>(c))
        b->cancel_ = false;
  cancel_ = on;
}

namespace {
// A push button whose caption wraps inside the button, as the program's long captions
// ("新規作成(何か作ろう)" on a 65-pixel button) expect; a plain push button would cut them off.
// A picture shown above the caption sits with it in the middle of the button.
class WrappingButton : public QPushButton {
public:
  explicit WrappingButton(QWidget *parent)
      : QPushButton(parent), label_(new QLabel(this)), picture_(new QLabel(this)) {
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setContentsMargins(1, 1, 1, 1);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_->hide();
    // The button's interface tells its caption; the two are parts of it, not objects of their
    // own for a screen reader (nor events of their own when the button changes its state).
    label_->setProperty(detail::kButtonPartProperty, true);
    picture_->setProperty(detail::kButtonPartProperty, true);
    detail::RenewAccessible(label_);
    detail::RenewAccessible(picture_);
  }
  // The picture above the caption (a null picture: none).
  void SetPictureAbove(const QPixmap &picture) {
    picture_->setPixmap(picture);
    picture_->setVisible(!picture.isNull());
    PlaceLabel();
  }
  // "&X" marks the access key: X is shown underlined and Alt+X presses the button; "&&" shows one
  // "&".
  // The caption keeps to the left `px` pixels of the button (0: the whole button).
  void SetCaptionRoom(int px) {
    room_ = px;
    PlaceLabel();
  }
  void SetCaption(const QString &text) {
    QString shown, plain;
    bool marked = false;
    for (int i = 0; i < text.size(); ++i) {
      if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
        ++i;
        const QString c = QString(text[i]).toHtmlEscaped();
        plain += text[i];
        if (text[i] != QLatin1Char('&') && !marked) {
          shown += QStringLiteral("<u>") + c + QStringLiteral("</u>");
          marked = true;
        } else {
          shown += c;
        }
        continue;
      }
      plain += text[i];
      shown += QString(text[i]).toHtmlEscaped();
    }
    shown.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    plain_ = plain;
    label_->setTextFormat(marked ? Qt::RichText : Qt::PlainText);
    label_->setText(marked ? shown : plain);
    setShortcut(QKeySequence::mnemonic(text));
    PlaceLabel();
  }

protected:
  // Enter, of the main block or the keypad, clicks the focused button as Space does. The window's
  // key handlers have seen the key first and may have taken it for a meaning of their own.
  void keyPressEvent(QKeyEvent *e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
      QPushButton::keyPressEvent(e);
      return;
    }
    if (!e->isAutoRepeat())
      click();
  }
  void resizeEvent(QResizeEvent *e) override {
    QPushButton::resizeEvent(e);
    PlaceLabel();
  }
  // A picture in place of the caption covers the style's own focus mark: the frame goes over it.
  void paintEvent(QPaintEvent *e) override {
    QPushButton::paintEvent(e);
    if (!icon().isNull())
      PaintFocusFrame(*this);
  }
  void PlaceLabel() {
    QRect r = rect();
    if (room_ > 0 && room_ < r.width())
      r.setWidth(room_);
    if (picture_->isHidden()) {
      label_->setAlignment(Qt::AlignCenter);
      label_->setGeometry(r);
      return;
    }
    // The picture and the caption under it, as one block in the middle of the button.
    const int side = picture_->pixmap().deviceIndependentSize().toSize().height();
    const int textHeight = plain_.isEmpty()
                               ? 0
                               : QFontMetrics(label_->font())
                                         .boundingRect(r.adjusted(1, 0, -1, 0),
                                                       Qt::AlignHCenter | Qt::TextWordWrap, plain_)
                                         .height() +
                                     2;
    const int gap = plain_.isEmpty() ? 0 : 1;
    const int top = r.top() + std::max(0, (r.height() - side - gap - textHeight) / 2);
    picture_->setGeometry(r.left(), top, r.width(), side);
    label_->setGeometry(r.left(), top + side + gap, r.width(), r.bottom() + 1 - (top + side + gap));
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  void changeEvent(QEvent *e) override {
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange ||
        e->type() == QEvent::PaletteChange) {
      label_->setEnabled(isEnabled());
      picture_->setEnabled(isEnabled());
      label_->setFont(font());
      PlaceLabel();
    }
  }

private:
  QLabel *label_;
  QLabel *picture_;
  QString plain_; // the caption as shown, without its access key mark
  int room_ = 0;
};
} // namespace

QWidget *CommandButton::MakeWidget(QWidget *parent) {
  auto *b = new WrappingButton(parent);
  QObject::connect(b, &QPushButton::clicked, [this] { PerformClick(); });
  return b;
}

void CommandButton::Sync() {
  auto *b = dynamic_cast<WrappingButton *>(widget_.data());
  if (!b)
    return;
  if (pendingFit_) {
    Settle(); // fitting ends in SetFontSize, which comes back here
    return;
  }
  Settle();
  b->SetCaption(picture_ && !pictureAbove_ ? QString() : ShownText(caption_));
  b->SetCaptionRoom(CaptionRoom() < width_ ? TwipsToPixels(CaptionRoom()) : 0);
  // A font with nothing set of its own leaves the button with the window's font.
  b->setFont(fontSize_ > 0 ? CaptionFont(fontSize_) : QFont());
  if (picture_ && !pictureAbove_) {
    // The button centres its picture; one whose right part a neighbour covers gets it centred in
    // the part left uncovered, padded on the right by the covered width.
    const int covered = CaptionRoom() < width_ ? TwipsToPixels(width_ - CaptionRoom()) : 0;
    QImage shown = *picture_;
    if (covered > 0) {
      shown = QImage(picture_->width() + covered, picture_->height(), QImage::Format_ARGB32);
      shown.fill(Qt::transparent);
      QPainter painter(&shown);
      painter.drawImage(0, 0, *picture_);
    }
    b->setIcon(QIcon(QPixmap::fromImage(shown)));
    b->setIconSize(shown.size());
  } else {
    b->setIcon(QIcon());
  }
  b->SetPictureAbove(picture_ && pictureAbove_ ? QPixmap::fromImage(*picture_) : QPixmap());
}

void CommandButton::ApplyColours() { Control::ApplyColours(); }

// ---------------------------------------------------------------------------------------------
// CheckBox

void CheckBox::SetCaption(const QString &text) {
  caption_ = text;
  Sync();
}

void CheckBox::SetValue(int value) {
  if (value < 0 || value > 2)
    throw std::out_of_range("check box value out of range");
  if (value == value_)
    return;
  value_ = value;
  Sync();
  if (Click)
    Click();
}

QWidget *CheckBox::MakeWidget(QWidget *parent) {
  auto *b = new QCheckBox(parent);
  // The user's click toggles between unchecked and checked.
  // A window that takes no commands now keeps the box as it was.
  QObject::connect(b, &QCheckBox::clicked, [this](bool on) {
    if (enabled_ && TakesCommands(owner_))
      SetValue(on ? 1 : 0);
    else
      Sync();
  });
  return b;
}

void CheckBox::Sync() {
  auto *b = qobject_cast<QCheckBox *>(widget_.data());
  if (!b)
    return;
  const QSignalBlocker block(b);
  b->setText(ShownText(caption_));
  b->setTristate(value_ == 2);
  b->setCheckState(value_ == 2 ? Qt::PartiallyChecked : value_ ? Qt::Checked : Qt::Unchecked);
}

// ---------------------------------------------------------------------------------------------
// OptionButton

void OptionButton::SetCaption(const QString &text) {
  caption_ = text;
  Sync();
}

void OptionButton::SetValue(bool on) {
  if (on == value_)
    return;
  value_ = on;
  if (on && owner_) {
    for (Control *c : owner_->Controls()) {
      auto *other = dynamic_cast<OptionButton *>(c);
      if (other && other != this && other->container_ == container_ && other->value_) {
        other->value_ = false;
        other->Sync();
      }
    }
  }
  Sync();
  if (on && Click)
    Click();
}

QWidget *OptionButton::MakeWidget(QWidget *parent) {
  auto *b = new QRadioButton(parent);
  // Exclusivity is kept by SetValue, over all buttons of the container.
  b->setAutoExclusive(false);
  QObject::connect(b, &QRadioButton::clicked, [this] {
    if (!enabled_ || !TakesCommands(owner_)) {
      Sync(); // a window that takes no commands keeps the button as it was
      return;
    }
    if (value_) {
      Sync(); // clicking the chosen button keeps it chosen
      if (Click)
        Click();
    } else {
      SetValue(true);
    }
  });
  return b;
}

void OptionButton::Sync() {
  auto *b = qobject_cast<QRadioButton *>(widget_.data());
  if (!b)
    return;
  const QSignalBlocker block(b);
  b->setText(ShownText(caption_));
  b->setChecked(value_);
}

// ---------------------------------------------------------------------------------------------
// ListBox

void ListBox::Notify() {
  Sync();
  if (Changed)
    Changed();
}

ListBox::~ListBox() {
  StopMirroring();
  own_.shownBy_ = nullptr;
}

void ListBox::StopMirroring() {
  if (entries_ != &own_ && entries_->shownBy_ == this)
    entries_->shownBy_ = nullptr;
  entries_ = &own_;
}

void ListBox::Reset() {
  if (entries_ == &own_)
    return;
  StopMirroring();
  Notify();
}

void ListBox::Mirror(ListEntries &entries) {
  if (&entries == entries_)
    return;
  StopMirroring();
  if (ListBox *before = entries.shownBy_) {
    before->StopMirroring();
    before->SelectionChanged();
    before->Notify();
  }
  entries_ = &entries;
  entries.shownBy_ = this;
  SelectionChanged();
  Notify();
}

void ListBox::EntriesChanged(ListEntries::Change change) {
  if (change != ListEntries::Change::kEntries)
    SelectionChanged();
  Notify();
  if (change == ListEntries::Change::kSelection && Click)
    Click();
}

void ListBox::SelectFromUser(int index) {
  if (!enabled_ || index < -1 || index >= ListCount())
    return;
  SetListIndex(index);
}

namespace {
// A list whose focus, gained or lost, chooses nothing: the toolkit's list makes its first entry
// the current one when it gains the focus with none selected.
class FormList : public QListWidget {
public:
  using QListWidget::QListWidget;
  bool focusMoving = false;

protected:
  void focusInEvent(QFocusEvent *e) override {
    focusMoving = true;
    QListWidget::focusInEvent(e);
    focusMoving = false;
  }
  void focusOutEvent(QFocusEvent *e) override {
    focusMoving = true;
    QListWidget::focusOutEvent(e);
    focusMoving = false;
  }
  // The toolkit shows a list's focus only on its current entry: a list with none (an empty one)
  // gets the focus frame round its inside instead.
  bool viewportEvent(QEvent *e) override {
    const bool handled = QListWidget::viewportEvent(e);
    if (e->type() == QEvent::Paint && hasFocus() && !currentItem()) {
      QPainter painter(viewport());
      detail::DrawFocusFrame(*viewport(), painter);
    }
    return handled;
  }
};
} // namespace

QWidget *ListBox::MakeWidget(QWidget *parent) {
  auto *w = new FormList(parent);
  QObject::connect(w, &QListWidget::currentRowChanged, [this, w](int row) {
    if (!w->focusMoving)
      SelectFromUser(row);
  });
  QObject::connect(w, &QListWidget::itemDoubleClicked, [this] {
    if (enabled_ && DblClick)
      DblClick();
  });
  return w;
}

void ListBox::Sync() {
  auto *w = qobject_cast<QListWidget *>(widget_.data());
  if (!w)
    return;
  const QSignalBlocker block(w);
  if (w->count() != ListCount()) {
    w->clear();
    for (int i = 0; i < ListCount(); ++i)
      w->addItem(List(i));
  } else {
    for (int i = 0; i < ListCount(); ++i)
      if (w->item(i)->text() != List(i))
        w->item(i)->setText(List(i));
  }
  w->setCurrentRow(ListIndex());
}

// ---------------------------------------------------------------------------------------------
// ComboBox

void ComboBox::SelectionChanged() {
  if (ListIndex() >= 0)
    text_ = List(ListIndex());
}

void ComboBox::SetText(const QString &text) {
  if (style_ == 2) {
    for (int i = 0; i < ListCount(); ++i)
      if (List(i) == text) {
        SetListIndex(i);
        return;
      }
    return;
  }
  if (text == text_)
    return;
  text_ = text;
  Sync();
  if (Change)
    Change();
}

void ComboBox::SetPlaceholderText(const QString &text) {
  placeholder_ = text;
  Sync();
}

QWidget *ComboBox::MakeWidget(QWidget *parent) {
  auto *w = new QComboBox(parent);
  w->setEditable(style_ != 2);
  // The entries are the control's own: Enter in the text adds none.
  w->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(w, QOverload<int>::of(&QComboBox::activated), [this, w](int i) {
    SelectFromUser(i);
    // A screen reader says nothing of the closed list's new entry: it is told as a
    // notification of the window.
    if (owner_ && w->hasFocus() && ListIndex() >= 0)
      owner_->Announce(List(ListIndex()));
  });
  if (style_ != 2) {
    // The toolkit's editable list chooses the entry its text names when the text is left (the
    // focus going, Enter); the program's lists choose only by the list or the arrow keys.
    QObject::disconnect(w->lineEdit(), &QLineEdit::editingFinished, w, nullptr);
    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, [this](const QString &t) {
      if (t == text_)
        return;
      text_ = t;
      if (Change)
        Change();
    });
  }
  return w;
}

void ComboBox::Sync() {
  auto *w = qobject_cast<QComboBox *>(widget_.data());
  if (!w)
    return;
  const QSignalBlocker block(w);
  w->clear();
  for (int i = 0; i < ListCount(); ++i)
    w->addItem(List(i));
  w->setPlaceholderText(placeholder_);
  w->setCurrentIndex(ListIndex());
  if (w->isEditable())
    w->setEditText(text_);
}

// ---------------------------------------------------------------------------------------------
// ScrollBar

ScrollBar::ScrollBar(Form *owner, bool horizontal) : Control(owner), horizontal_(horizontal) {
  if (horizontal)
    Move(0, 0, 1215, 255);
  else
    Move(0, 0, 255, 1215);
}

int ScrollBar::Clamp(int v) const {
  const int lo = std::min(min_, max_), hi = std::max(min_, max_);
  return std::clamp(v, lo, hi);
}

void ScrollBar::SetMin(int v) {
  min_ = v;
  Sync();
  SetValue(value_);
}

void ScrollBar::SetMax(int v) {
  max_ = v;
  Sync();
  SetValue(value_);
}

void ScrollBar::SetValue(int v) {
  v = Clamp(v);
  if (v == value_)
    return;
  value_ = v;
  Sync();
  if (Change)
    Change();
}

void ScrollBar::SetSmallChange(int v) {
  small_ = std::max(1, v);
  Sync();
}

void ScrollBar::SetLargeChange(int v) {
  large_ = std::max(1, v);
  Sync();
}

void ScrollBar::UserSetValue(int v, bool dragging) {
  if (!enabled_)
    return;
  v = Clamp(v);
  if (!dragging) {
    dragChanged_ = false;
    SetValue(v);
    return;
  }
  if (v == value_)
    return;
  value_ = v;
  dragChanged_ = true;
  if (Scroll)
    Scroll();
}

namespace {
// A scroll bar whose keys go the way its arrows point: Up, Left and PageUp towards its top or left
// end, Down, Right and PageDown towards its bottom or right end, Home and End to those ends, for a
// range run either way. It shows the focus with the style's frame.
class FormScrollBar : public QScrollBar {
public:
  using QScrollBar::QScrollBar;

protected:
  void keyPressEvent(QKeyEvent *e) override {
    // The value at the top or left end grows towards the other end, unless the range runs
    // backwards (the appearance is then inverted).
    const int towardsEnd = invertedAppearance() ? -1 : 1;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      Step(-towardsEnd * singleStep());
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      Step(towardsEnd * singleStep());
      break;
    case Qt::Key_PageUp:
      Step(-towardsEnd * pageStep());
      break;
    case Qt::Key_PageDown:
      Step(towardsEnd * pageStep());
      break;
    case Qt::Key_Home:
      setValue(towardsEnd > 0 ? minimum() : maximum());
      break;
    case Qt::Key_End:
      setValue(towardsEnd > 0 ? maximum() : minimum());
      break;
    default:
      QScrollBar::keyPressEvent(e);
      return;
    }
    e->accept();
  }
  void paintEvent(QPaintEvent *e) override {
    QScrollBar::paintEvent(e);
    PaintFocusFrame(*this);
  }

private:
  void Step(int by) { setValue(std::clamp(value() + by, minimum(), maximum())); }
};
} // namespace

QWidget *ScrollBar::MakeWidget(QWidget *parent) {
  auto *w = new FormScrollBar(horizontal_ ? Qt::Horizontal : Qt::Vertical, parent);
  // A bar takes the focus by a click or Tab, so its key events reach it (the toolkit's bars take
  // none of their own).
  w->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(w, &QScrollBar::valueChanged,
                   [this, w](int v) { UserSetValue(v, w->isSliderDown()); });
  QObject::connect(w, &QScrollBar::sliderReleased, [this] {
    if (!dragChanged_)
      return;
    dragChanged_ = false;
    if (Change)
      Change();
  });
  return w;
}

void ScrollBar::Sync() {
  auto *w = qobject_cast<QScrollBar *>(widget_.data());
  if (!w)
    return;
  const QSignalBlocker block(w);
  w->setRange(std::min(min_, max_), std::max(min_, max_));
  w->setInvertedAppearance(min_ > max_);
  w->setSingleStep(small_);
  w->setPageStep(large_);
  w->setValue(value_);
}

// ---------------------------------------------------------------------------------------------
// TextBox

void TextBox::SetText(const QString &text) {
  const QString t = maxLength_ > 0 ? text.left(maxLength_) : text;
  if (t == text_)
    return;
  text_ = t;
  // The toolkit tells of the focus arriving after the GotFocus handler: the widget takes the
  // handler's text after that, when events next run or the user's next key comes.
  if (inGotFocus_ && widget_) {
    syncDue_ = true;
    QMetaObject::invokeMethod(
        widget_.data(), [this] { SyncDue(); }, Qt::QueuedConnection);
  } else {
    syncDue_ = false;
    Sync();
  }
  if (Change)
    Change();
}

void TextBox::SetLocked(bool on) {
  locked_ = on;
  Sync();
}

void TextBox::FromUser(const QString &text) {
  if (text == text_)
    return;
  text_ = text;
  if (Change)
    Change();
}

void TextBox::TypeText(const QString &text) {
  for (QChar ch : text) {
    const int code = ch == QLatin1Char('\r') ? int(kKeyReturn) : int(ch.toUpper().unicode());
    int ascii = ch == QLatin1Char('\r') ? 13 : ch.unicode();
    if (!enabled_)
      return;
    int k = code;
    if (owner_) {
      if (!owner_->SendKey(this, code, 0, ascii, &ascii))
        continue;
    } else {
      if (KeyDown)
        KeyDown(k, 0);
      if (k == 0)
        continue;
      if (KeyPress)
        KeyPress(ascii);
      if (ascii == 0)
        continue;
    }
    if (ascii == 13 || locked_)
      continue;
    if (ascii == 8) {
      SetText(text_.left(text_.size() - 1));
      continue;
    }
    if (maxLength_ > 0 && text_.size() >= maxLength_)
      continue;
    SetText(text_ + QChar(ascii));
  }
}

QWidget *TextBox::MakeWidget(QWidget *parent) {
  if (multiLine_) {
    auto *w = new QPlainTextEdit(parent);
    QObject::connect(w, &QPlainTextEdit::textChanged, [this, w] { FromUser(w->toPlainText()); });
    return w;
  }
  auto *w = new QLineEdit(parent);
  QObject::connect(w, &QLineEdit::textEdited, [this](const QString &t) { FromUser(t); });
  return w;
}

void TextBox::Sync() {
  if (auto *w = qobject_cast<QLineEdit *>(widget_.data())) {
    const QSignalBlocker block(w);
    if (w->text() != text_)
      w->setText(text_);
    w->setReadOnly(locked_);
    w->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
  } else if (auto *p = qobject_cast<QPlainTextEdit *>(widget_.data())) {
    const QSignalBlocker block(p);
    if (p->toPlainText() != ShownText(text_))
      p->setPlainText(ShownText(text_));
    p->setReadOnly(locked_);
  }
}

void TextBox::ApplyColours() {
  if (!widget_ || !coloursSet_)
    return;
  QPalette p = widget_->palette();
  p.setColor(QPalette::Base, QColor::fromRgb(ToQRgb(backColor_)));
  p.setColor(QPalette::Text, QColor::fromRgb(ToQRgb(foreColor_)));
  widget_->setPalette(p);
}

// ---------------------------------------------------------------------------------------------
// Label

Label::~Label() {
  for (Control *c : names_)
    c->labelledBy_ = nullptr;
}

void Label::SetCaption(const QString &text) {
  caption_ = text;
  Sync();
  for (Control *c : names_)
    c->ApplyAccessibleName();
}
void Label::SetAlignment(int a) {
  alignment_ = a;
  Sync();
}
void Label::SetFontSize(double points) {
  fontSize_ = points;
  Sync();
}
void Label::SetFontBold(bool on) {
  fontBold_ = on;
  Sync();
}
void Label::SetBackStyle(int s) {
  backStyle_ = s;
  ApplyColours();
}
void Label::SetTabStop(bool on) {
  tabStop_ = on;
  if (widget_)
    widget_->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

namespace {
class ClickLabel : public QLabel {
public:
  ClickLabel(QWidget *parent, std::function<void()> click, std::function<void(QMouseEvent *)> move)
      : QLabel(parent), click_(std::move(click)), move_(std::move(move)) {
    setMouseTracking(true);
  }

protected:
  void mouseReleaseEvent(QMouseEvent *e) override {
    QLabel::mouseReleaseEvent(e);
    if (click_)
      click_();
  }
  void mouseMoveEvent(QMouseEvent *e) override {
    QLabel::mouseMoveEvent(e);
    if (move_)
      move_(e);
  }
  // A label that takes the focus (a link) is clicked by Enter, of either block, or Space.
  void keyPressEvent(QKeyEvent *e) override {
    const bool press =
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (focusPolicy() == Qt::NoFocus || !press ||
        (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
      QLabel::keyPressEvent(e);
      return;
    }
    if (!e->isAutoRepeat() && click_)
      click_();
  }
  void paintEvent(QPaintEvent *e) override {
    QLabel::paintEvent(e);
    PaintFocusFrame(*this);
  }

private:
  std::function<void()> click_;
  std::function<void(QMouseEvent *)> move_;
};
} // namespace

QWidget *Label::MakeWidget(QWidget *parent) {
  auto *w = new ClickLabel(
      parent,
      [this] {
        if (enabled_ && Click)
          Click();
      },
      [this](QMouseEvent *e) {
        if (!enabled_ || !MouseMove)
          return;
        MouseMove(detail::ButtonOf(e->buttons()), detail::ShiftOf(e->modifiers()),
                  float(PixelsToTwips(int(e->position().x()))),
                  float(PixelsToTwips(int(e->position().y()))));
      });
  w->setFocusPolicy(tabStop_ ? Qt::TabFocus : Qt::NoFocus);
  return w;
}

void Label::Sync() {
  auto *w = qobject_cast<QLabel *>(widget_.data());
  if (!w)
    return;
  w->setText(ShownText(caption_));
  w->setWordWrap(wordWrap_);
  w->setAlignment(Qt::AlignTop | (alignment_ == 1   ? Qt::Alignment(Qt::AlignRight)
                                  : alignment_ == 2 ? Qt::AlignHCenter
                                                    : Qt::AlignLeft));
  QFont f = w->font();
  f.setPixelSize(static_cast<int>(std::nearbyint(fontSize_ * 96.0 / 72.0)));
  f.setBold(fontBold_);
  w->setFont(f);
}

void Label::ApplyColours() {
  if (!widget_)
    return;
  QPalette p = widget_->palette();
  if (coloursSet_) {
    p.setColor(QPalette::Window, QColor::fromRgb(ToQRgb(backColor_)));
    p.setColor(QPalette::WindowText, QColor::fromRgb(ToQRgb(foreColor_)));
  }
  widget_->setPalette(p);
  widget_->setAutoFillBackground(backStyle_ == 1 && coloursSet_);
}

// ---------------------------------------------------------------------------------------------
// Frame

void Frame::SetCaption(const QString &text) {
  caption_ = text;
  Sync();
}

QWidget *Frame::MakeWidget(QWidget *parent) { return new QGroupBox(parent); }

void Frame::Sync() {
  if (auto *g = qobject_cast<QGroupBox *>(widget_.data()))
    g->setTitle(ShownText(caption_));
}

} // namespace platform
