// Menus: the items, the menu bar a form builds from them, and the access keys that open them.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include "platform/font_setup.h"
#include "platform/forms.h"
#include "platform/forms_internal.h"
#include "platform/long_job.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Menu

Menu::Menu(Form *owner, const QString &caption, const QString &shortcut)
    : owner_(owner), parent_(nullptr), caption_(caption), shortcut_(shortcut) {
  if (owner_)
    owner_->menus_.push_back(this);
}

Menu::Menu(Menu *parent, const QString &caption, const QString &shortcut)
    : owner_(parent ? parent->owner_ : nullptr), parent_(parent), caption_(caption),
      shortcut_(shortcut) {
  if (parent_)
    parent_->items_.push_back(this);
}

Menu::~Menu() {
  if (parent_) {
    auto &v = parent_->items_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  } else if (owner_) {
    auto &v = owner_->menus_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  for (Menu *m : items_)
    m->parent_ = nullptr;
}

void Menu::SetCaption(const QString &text) {
  caption_ = text;
  SyncAction();
}
void Menu::SetChecked(bool on) {
  checked_ = on;
  SyncAction();
}
void Menu::SetEnabled(bool on) {
  enabled_ = on;
  SyncAction();
}
void Menu::SetVisible(bool on) {
  visible_ = on;
  SyncAction();
  if (!parent_ && owner_)
    owner_->MenusChanged();
}

void Menu::PerformClick() {
  if (!TakesCommands(owner_))
    return; // the window is disabled, or a long job runs: see long_job.h
  for (Menu *m = this; m; m = m->parent_)
    if (!m->enabled_)
      return;
  if (Click)
    Click();
}

void Menu::SyncAction() {
  QAction *a = nullptr;
  if (auto *m = qobject_cast<QMenu *>(action_.data()))
    a = m->menuAction();
  else
    a = qobject_cast<QAction *>(action_.data());
  if (!a)
    return;
  a->setText(caption_);
  a->setEnabled(enabled_);
  a->setVisible(visible_);
  a->setCheckable(checked_ || a->isCheckable());
  a->setChecked(checked_);
}

// ---------------------------------------------------------------------------------------------
// A form's menu bar

void Form::BuildMenus() {
  if (!window_ || menus_.empty())
    return;
  QMenuBar *bar = window_->menuBar();
  std::function<void(Menu *, QMenu *)> fill = [&](Menu *m, QMenu *into) {
    if (m->caption_ == QLatin1String("-")) {
      QAction *sep = into->addSeparator();
      sep->setVisible(m->visible_);
      m->action_ = sep;
      return;
    }
    if (!m->items_.empty()) {
      QMenu *sub = into->addMenu(m->caption_);
      m->action_ = sub;
      for (Menu *child : m->items_)
        fill(child, sub);
    } else {
      QAction *a = into->addAction(m->caption_);
      if (!m->shortcut_.isEmpty())
        a->setShortcut(QKeySequence(m->shortcut_));
      m->action_ = a;
      QObject::connect(a, &QAction::triggered, [m] { m->PerformClick(); });
    }
    m->SyncAction();
  };
  for (Menu *top : menus_) {
    auto *menu = new QMenu(top->caption_, bar);
    top->action_ = menu;
    bar->addMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, [top] {
      if (top->Click)
        top->Click();
    });
    for (Menu *child : top->items_)
      fill(child, menu);
    top->SyncAction();
  }
}

// Alt with a menu's letter, and F10 for the first menu, open the menu from whatever control has
// the keyboard: a control that takes every key for itself (a picture worked by keys) leaves the
// menu bar's own letters unheard. Opening runs the menu's header as a click on it does.
QMenu *Form::MenuOfKey(const QKeyEvent &key) const {
  if (!window_ || !HasMenus())
    return nullptr;
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  const bool f10 = mods == Qt::NoModifier && key.key() == Qt::Key_F10;
  if (!f10 && mods != Qt::AltModifier)
    return nullptr;
  const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
  for (Menu *top : menus_) {
    auto *menu = qobject_cast<QMenu *>(top->action_.data());
    if (!menu || !top->visible_ || !top->enabled_)
      continue;
    if (f10 || QKeySequence::mnemonic(top->caption_) == pressed)
      return menu;
  }
  return nullptr;
}

bool Form::OpenMenuByKey(const QKeyEvent &key) {
  QMenu *menu = MenuOfKey(key);
  if (!menu)
    return false;
  window_->menuBar()->setActiveAction(menu->menuAction());
  // Opened by keys, the menu marks its first entry, as the menu bar's own letters did: Down then
  // goes to the second entry, and a screen reader names the entry that Enter would choose.
  for (QAction *entry : menu->actions())
    if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator()) {
      menu->setActiveAction(entry);
      break;
    }
  return true;
}

void Form::MenusChanged() {
  if (!window_ || menus_.empty())
    return;
  // A form whose menus are all hidden (popup menus only) has no menu bar.
  window_->menuBar()->setVisible(HasMenus());
  ApplyWindowGeometry();
}

// The items are a line of text high plus what the style adds round an item and round the bar.
int detail::ForetoldMenuBarHeight(const QWidget &window, const QFont &font) {
  const QStyle *style = window.style();
  QStyleOptionMenuItem option;
  option.initFrom(&window);
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.checkType = QStyleOptionMenuItem::NotCheckable;
  const QSize line(1, LineHeight(font));
  const int item = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, line, &window).height();
  const int frame = style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, &window);
  const int margin = style->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, &window);
  const QSize inside(1, item + 2 * (frame + margin));
  return style->sizeFromContents(QStyle::CT_MenuBar, &option, inside, &window).height();
}

int Form::MenuBarPixels() const {
  if (!HasMenus())
    return 0;
  // Until a new window's bar is made its height is foretold: laying out the titles would load
  // and shape the font before the window could go to the screen.
  if (foretellMenuBar_)
    return detail::ForetoldMenuBarHeight(*window_, QApplication::font("QMenuBar"));
  return window_->menuBar()->sizeHint().height();
}

} // namespace platform
