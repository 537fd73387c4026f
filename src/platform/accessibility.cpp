// What a screen reader reads of the program's controls: their roles, names, states and actions,
// through the toolkit's accessibility interfaces. The toolkit's own interfaces name a widget by
// its text, its buddy label or its accessible name, which the program's controls leave empty in
// places: a picture in place of a caption, an option button kept exclusive by its container (the
// toolkit then takes it for a check box), a painted picture box (a bare "client"), a list whose
// name is its chosen entry. The interfaces here stand in for those, reading the controls' state.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRect>
#include <QWindow>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/forms.h"
#include "platform/forms_internal.h"
#include "platform/long_job.h"
#include "platform/picture_box.h"

namespace platform {

QString detail::SpokenText(const QString &caption) {
  QString spoken;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    QChar c = caption[i];
    if (c == QLatin1Char('&') && i + 1 < caption.size())
      c = caption[++i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (!spoken.endsWith(QLatin1Char(' ')))
        spoken += QLatin1Char(' ');
      continue;
    }
    spoken += c;
  }
  return spoken.trimmed();
}

namespace {

QAccessibleInterface *InterfaceOf(QWidget *w) {
  return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

// A widget with one action of its own, offered while it can be done, before the toolkit's (the
// focus).
class ActionAccessible : public QAccessibleWidget {
public:
  ActionAccessible(QWidget *w, QAccessible::Role role, const QString &action)
      : QAccessibleWidget(w, role), action_(action) {}

  QStringList actionNames() const override {
    QStringList names;
    if (Offered())
      names << action_;
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString &name) override {
    if (name == action_ && Offered())
      Act();
    else
      QAccessibleWidget::doAction(name);
  }

protected:
  virtual bool Can() const {
    const QWidget *w = widget(); // null while the widget is being destroyed
    return w && w->isEnabled();
  }
  virtual void Act() = 0;

private:
  // A window that takes no commands now (disabled, or not a running job's own) offers none.
  bool Offered() const {
    const Control *c = detail::ControlOfWidget(widget());
    return Can() && TakesCommands(c ? c->Owner() : nullptr);
  }
  QString action_;
};

// The caption of a push, option or check button (empty for any other control).
QString CaptionOf(const Control &c) {
  if (auto *b = dynamic_cast<const CommandButton *>(&c))
    return b->Caption();
  if (auto *o = dynamic_cast<const OptionButton *>(&c))
    return o->Caption();
  if (auto *k = dynamic_cast<const CheckBox *>(&c))
    return k->Caption();
  return QString();
}

// A button of the program: a push button, whose caption labels are its own drawing and no
// children of it, an option button, a radio button whatever keeps it exclusive, or a check box.
// Its name is the one the program gave it, else its caption, whether drawn or not, else its tool
// tip. A check box is toggled as a click toggles it, so that its value and its handler follow.
class ButtonAccessible : public ActionAccessible {
public:
  ButtonAccessible(QAbstractButton *button, QAccessible::Role role, const Control &control)
      : ActionAccessible(button, role,
                         role == QAccessible::RadioButton || role == QAccessible::CheckBox
                             ? QAccessibleActionInterface::toggleAction()
                             : QAccessibleActionInterface::pressAction()),
        control_(control) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Accelerator)
      return button()->shortcut().toString(QKeySequence::NativeText);
    if (t != QAccessible::Name)
      return QAccessibleWidget::text(t);
    // Not the frame's caption, which the toolkit gives a control in a frame that has no name.
    QString s = widget()->accessibleName();
    if (s.isEmpty())
      s = detail::SpokenText(CaptionOf(control_));
    return s.isEmpty() ? control_.ToolTipText() : s;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = button()->isDown();
    if (button()->isCheckable()) {
      s.checkable = true;
      s.checked = button()->isChecked();
    }
    if (auto *push = qobject_cast<QPushButton *>(button()))
      s.defaultButton = push->isDefault();
    return s;
  }
  int childCount() const override { return 0; }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }

protected:
  void Act() override { button()->click(); }

private:
  QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
  const Control &control_;
};

// A list with a text: named by the program or by its label, and only without either by the
// entry it shows; the entry is its value. A list that takes no typing shows its entry as its text
// too: a screen reader reads the value of such a list from its text (or from a chosen child the
// toolkit cannot give it), and without one heard only the list's name on coming to it. A list
// that takes typing has its field for that.
class ComboAccessible : public ActionAccessible, public QAccessibleTextInterface {
public:
  explicit ComboAccessible(QComboBox *combo)
      : ActionAccessible(combo, QAccessible::ComboBox,
                         QAccessibleActionInterface::showMenuAction()) {}

  void *interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface && !combo()->isEditable())
      return static_cast<QAccessibleTextInterface *>(this);
    return ActionAccessible::interface_cast(t);
  }

  // The text interface: the entry shown, one line of one look, nothing to select.
  void selection(int, int *start, int *end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    return start > end ? QString() : Shown().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint &) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int *start, int *end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
  QString textBeforeOffset(int, QAccessible::TextBoundaryType, int *start,
                           int *end) const override {
    *start = *end = -1;
    return {};
  }
  QString textAfterOffset(int, QAccessible::TextBoundaryType, int *start, int *end) const override {
    *start = *end = -1;
    return {};
  }
  // A character at its offset; every longer item is the whole entry.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                       int *end) const override {
    const int n = characterCount();
    *start = *end = -1;
    if (n == 0)
      return {};
    if (type != QAccessible::CharBoundary) {
      *start = 0;
      *end = n;
      return Shown();
    }
    if (offset < 0 || offset >= n)
      return {};
    *start = offset;
    *end = offset + 1;
    return Shown().mid(offset, 1);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty())
      s = text(QAccessible::Value);
    return s;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view()->isVisible();
    s.collapsed = !s.expanded;
    s.editable = combo()->isEditable();
    return s;
  }
  // The drop-down list, and the text of an editable one.
  int childCount() const override { return combo()->isEditable() ? 2 : 1; }
  QAccessibleInterface *child(int index) const override {
    if (index == 0)
      return InterfaceOf(combo()->view());
    return index == 1 && combo()->isEditable() ? InterfaceOf(combo()->lineEdit()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface *c) const override {
    for (int i = 0; i < childCount(); ++i)
      if (child(i) == c)
        return i;
    return -1;
  }

protected:
  void Act() override {
    if (combo()->view()->isVisible())
      combo()->hidePopup();
    else
      combo()->showPopup();
  }

private:
  QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
  QString Shown() const { return combo()->currentText(); }
};

// A label that stands for a link: pressing it does what Enter on it does.
class LinkAccessible : public ActionAccessible {
public:
  explicit LinkAccessible(QLabel *label)
      : ActionAccessible(label, QAccessible::Link, QAccessibleActionInterface::pressAction()) {}

  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if ((t == QAccessible::Name && s.isEmpty()) || t == QAccessible::Value)
      s = detail::SpokenText(static_cast<QLabel *>(widget())->text());
    return s;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.linked = true;
    return s;
  }

protected:
  void Act() override {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(widget(), &press);
    QCoreApplication::sendEvent(widget(), &release);
  }
};

// A picture: a graphic named by the program or by its tool tip; a box of a picture group is an
// item of the group's list, chosen (pressed) as a click on it does.
class PictureAccessible : public ActionAccessible {
public:
  PictureAccessible(QWidget *w, PictureBox &box)
      : ActionAccessible(w, box.Group() ? QAccessible::ListItem : QAccessible::Graphic,
                         QAccessibleActionInterface::pressAction()),
        box_(box) {}

  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty())
      s = box_.ToolTipText();
    return s;
  }
  QAccessibleInterface *parent() const override {
    if (PictureGroup *g = box_.Group())
      return detail::AccessibleOfGroup(*g);
    return QAccessibleWidget::parent();
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (PictureGroup *g = box_.Group()) {
      s.focusable = g->Takes(box_.GroupIndex());
      s.selectable = s.focusable;
      s.selected = g->Marked() == box_.GroupIndex();
    }
    return s;
  }

protected:
  // A group's box that takes the mark is chosen by a press, as by a click or Enter.
  bool Can() const override {
    const PictureGroup *g = box_.Group();
    return g && g->Takes(box_.GroupIndex()) && box_.Enabled() && box_.Click;
  }
  void Act() override { box_.Click(); }

private:
  PictureBox &box_;
};

// A picture group: the list of its boxes, the box with the mark its focused item. It has no
// widget of its own; it stands in its boxes' place among the children of the window's inside.
class GroupAccessible : public QAccessibleInterface {
public:
  explicit GroupAccessible(PictureGroup &group) : group_(group) {}

  bool isValid() const override { return Bound(); }
  QObject *object() const override { return nullptr; }
  QWindow *window() const override {
    QWidget *w = First();
    return w && w->window() ? w->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface *parent() const override {
    QWidget *w = First();
    return w ? InterfaceOf(w->parentWidget()) : nullptr;
  }
  // Its items are the boxes that take the mark: a page's empty boxes are no items of the list.
  int childCount() const override { return static_cast<int>(Items().size()); }
  QAccessibleInterface *child(int index) const override {
    const std::vector<int> items = Items();
    return index >= 0 && index < static_cast<int>(items.size())
               ? InterfaceOf(group_.Box(items[static_cast<size_t>(index)]).Widget())
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface *c) const override {
    for (int i = 0; c && i < childCount(); ++i)
      if (c->object() && c->object() == child(i)->object())
        return i;
    return -1;
  }
  QAccessibleInterface *childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface *c = child(i);
      if (c && c->rect().contains(x, y))
        return c;
    }
    return nullptr;
  }
  QAccessibleInterface *focusChild() const override {
    return group_.Takes(group_.Marked()) ? InterfaceOf(group_.Box(group_.Marked()).Widget())
                                         : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? group_.AccessibleName() : QString();
  }
  void setText(QAccessible::Text, const QString &) override {}
  QRect rect() const override {
    QRect r;
    for (int i = 0; Bound() && i < group_.Count(); ++i)
      if (QWidget *w = group_.Box(i).Widget(); w && w->isVisible())
        r |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return r;
  }
  QAccessible::Role role() const override { return QAccessible::List; }
  QAccessible::State state() const override {
    QAccessible::State s;
    bool shown = false;
    for (int i = 0; Bound() && i < group_.Count(); ++i)
      if (QWidget *w = group_.Box(i).Widget()) {
        shown = shown || w->isVisible();
        s.focused = s.focused || w->hasFocus();
      }
    s.invisible = !shown;
    return s;
  }

private:
  QWidget *First() const { return group_.Count() > 0 ? group_.Box(0).Widget() : nullptr; }
  std::vector<int> Items() const {
    std::vector<int> items;
    for (int i = 0; Bound() && i < group_.Count(); ++i)
      if (group_.Takes(i))
        items.push_back(i);
    return items;
  }
  bool Bound() const { return First() != nullptr; }
  PictureGroup &group_;
};

std::map<const PictureGroup *, QAccessible::Id> &GroupIds() {
  static std::map<const PictureGroup *, QAccessible::Id> ids;
  return ids;
}

// The group a widget is a box of, or null.
PictureGroup *GroupOf(const QObject *object) {
  auto *box = dynamic_cast<PictureBox *>(detail::ControlOfWidget(object));
  return box ? box->Group() : nullptr;
}

// A form's inside, whose picture groups stand among its children as lists, each in the place of
// its first box. It takes the keys after a click beside the controls, so it is heard as the
// window's panel, named by the window's title, not as a nameless filler.
class InsideAccessible : public QAccessibleWidget {
public:
  explicit InsideAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Pane) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return widget()->window()->windowTitle();
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface *child(int index) const override {
    const std::vector<QAccessibleInterface *> c = Children();
    return index >= 0 && index < static_cast<int>(c.size()) ? c[static_cast<size_t>(index)]
                                                            : nullptr;
  }
  int indexOfChild(const QAccessibleInterface *child) const override {
    const std::vector<QAccessibleInterface *> c = Children();
    const auto at = std::find(c.begin(), c.end(), child);
    return at == c.end() ? -1 : static_cast<int>(at - c.begin());
  }

private:
  std::vector<QAccessibleInterface *> Children() const {
    std::vector<QAccessibleInterface *> children;
    std::vector<PictureGroup *> groups;
    const int n = QAccessibleWidget::childCount();
    for (int i = 0; i < n; ++i) {
      QAccessibleInterface *c = QAccessibleWidget::child(i);
      if (!c)
        continue;
      if (PictureGroup *g = GroupOf(c->object())) {
        if (std::find(groups.begin(), groups.end(), g) != groups.end())
          continue;
        groups.push_back(g);
        c = detail::AccessibleOfGroup(*g);
      }
      children.push_back(c);
    }
    return children;
  }
};

// A form's window: a dialog while it is shown modal, which keeps the user in it until it is
// answered, else a window (a frame).
class FormWindowAccessible : public QAccessibleWidget {
public:
  explicit FormWindowAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Window) {}
  QAccessible::Role role() const override {
    return widget()->isModal() ? QAccessible::Dialog : QAccessible::Window;
  }
};

// The notification a window shows to have a text spoken: its name is the text.
class AnnouncerAccessible : public QAccessibleWidget {
public:
  explicit AnnouncerAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Notification) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? widget()->property(detail::kAnnouncedTextProperty).toString()
                                  : QString();
  }
};

// The caption or the picture inside a command button: the button's interface tells them, and the
// button has no children on the bus. An interface that is not valid keeps the toolkit from sending
// events for them, which a screen reader could not place anyway: disabling a window would
// otherwise send three state changes for every button.
class ButtonPartAccessible : public QAccessibleWidget {
public:
  explicit ButtonPartAccessible(QWidget *w) : QAccessibleWidget(w) {}
  bool isValid() const override { return false; }
};

QAccessibleInterface *Factory(const QString &, QObject *object) {
  auto *w = qobject_cast<QWidget *>(object);
  if (!w)
    return nullptr;
  // Every one-line field, the toolkit's dialogs' own among them.
  if (auto *edit = qobject_cast<QLineEdit *>(w))
    return detail::NewLineEditAccessible(edit);
  Control *c = detail::ControlOfWidget(w);
  if (!c && w->property(detail::kFormWindowProperty).toBool())
    return new FormWindowAccessible(w);
  if (!c && w->property(detail::kAnnouncedTextProperty).isValid())
    return new AnnouncerAccessible(w);
  if (!c && w->property(detail::kButtonPartProperty).toBool())
    return new ButtonPartAccessible(w);
  if (!c)
    return w->property(detail::kFormInsideProperty).toBool() ? new InsideAccessible(w) : nullptr;
  auto *button = qobject_cast<QAbstractButton *>(w);
  if (button && dynamic_cast<CommandButton *>(c))
    return new ButtonAccessible(button, QAccessible::Button, *c);
  if (button && dynamic_cast<OptionButton *>(c))
    return new ButtonAccessible(button, QAccessible::RadioButton, *c);
  if (button && dynamic_cast<CheckBox *>(c))
    return new ButtonAccessible(button, QAccessible::CheckBox, *c);
  if (auto *combo = qobject_cast<QComboBox *>(w))
    return new ComboAccessible(combo);
  if (auto *box = dynamic_cast<PictureBox *>(c))
    return new PictureAccessible(w, *box);
  auto *label = qobject_cast<QLabel *>(w);
  if (label && dynamic_cast<Label *>(c) && static_cast<Label *>(c)->TabStop())
    return new LinkAccessible(label);
  return nullptr;
}

} // namespace

void detail::RenewAccessible(QWidget *w) {
  if (!QCoreApplication::instance())
    return;
  if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(a));
}

void detail::InstallAccessibility() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  QAccessible::installFactory(Factory);
}

// Screen readers speak a notification as it comes on the screen. The announcer is a child of the
// window itself, beside the inside, so it stays enabled while the program is busy; one pixel
// that paints nothing and takes neither the focus nor the mouse. A screen reader says the name of
// a dialog before everything it tells of an object in one (Orca takes the dialog for the object's
// context): a window shown modally has its texts told by the window it belongs to when that one
// is no dialog, so that each is heard alone.
void Form::Announce(const QString &text) {
  if (!window_ || !window_->isVisible())
    return;
  detail::InstallAccessibility();
  QWidget *teller = window_;
  if (window_->isModal() && ownerWindow_ && ownerWindow_->isVisible() && !ownerWindow_->isModal())
    teller = ownerWindow_;
  // A screen reader reads the notification's name when it comes to the event, which may be after
  // the next text: each text has a notification of its own, and the last few stay (hidden) so
  // that the reader still finds them.
  constexpr qsizetype kKept = 16;
  QList<QWidget *> earlier;
  for (QWidget *child : teller->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (child->property(detail::kAnnouncedTextProperty).isValid())
      earlier.push_back(child);
  for (qsizetype i = 0; i < earlier.size(); ++i) {
    earlier[i]->hide();
    if (i + kKept <= earlier.size())
      delete earlier[i];
  }
  QString spoken = text;
  spoken.replace(QLatin1String("\r\n"), QLatin1String(" "));
  spoken.replace(QLatin1String("\n\r"), QLatin1String(" "));
  spoken.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  auto *announcer = new QWidget(teller);
  announcer->setProperty(detail::kAnnouncedTextProperty, spoken.trimmed());
  detail::RenewAccessible(announcer);
  announcer->setFocusPolicy(Qt::NoFocus);
  announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
  announcer->setGeometry(0, 0, 1, 1);
  announcer->show();
}

QAccessibleInterface *detail::AccessibleOfGroup(PictureGroup &group) {
  auto &ids = GroupIds();
  const auto found = ids.find(&group);
  if (found != ids.end())
    if (QAccessibleInterface *a = QAccessible::accessibleInterface(found->second))
      return a;
  auto *a = new GroupAccessible(group);
  ids[&group] = QAccessible::registerAccessibleInterface(a);
  return a;
}

void detail::DropAccessibleOfGroup(PictureGroup &group) {
  auto &ids = GroupIds();
  const auto found = ids.find(&group);
  if (found == ids.end())
    return;
  if (QCoreApplication::instance())
    QAccessible::deleteAccessibleInterface(found->second);
  ids.erase(found);
}

} // namespace platform
