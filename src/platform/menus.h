// A form's menu items.
#pragma once

#include "platform/window_basics.h"

namespace platform {

class Form;

// A menu item. A caption of "-" is a separator. Items with children are submenus; a top-level
// menu's Click runs when it opens. Checked shows a tick.
class Menu {
public:
  Menu(Form *owner, const QString &caption, const QString &shortcut = QString());
  Menu(Menu *parent, const QString &caption, const QString &shortcut = QString());
  ~Menu();
  Menu(const Menu &) = delete;
  Menu &operator=(const Menu &) = delete;
  QString Caption() const { return caption_; }
  void SetCaption(const QString &text);
  bool Checked() const { return checked_; }
  void SetChecked(bool on);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  QString Shortcut() const { return shortcut_; }
  Menu *Parent() const { return parent_; }
  const std::vector<Menu *> &Items() const { return items_; }
  // Chooses the item as the user would: runs Click when the item and its menus are enabled.
  void PerformClick();
  std::function<void()> Click;

private:
  friend class Form;
  void SyncAction();
  Form *owner_;
  Menu *parent_;
  QString caption_, shortcut_;
  bool checked_ = false, enabled_ = true, visible_ = true;
  std::vector<Menu *> items_;
  QPointer<QObject> action_; // QAction or QMenu while shown
};

} // namespace platform
