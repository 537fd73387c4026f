// Forms and controls with the semantics the program expects of its window toolkit.
// Controls hold their state themselves and work without a widget; a form binds widgets to
// them when it is shown, so the program's logic runs the same headless and on screen.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace platform {

// A list box (also the list part of a combo box): entries with texts and item data, and a
// selected entry. Setting ListIndex from code fires Click when the value changes, as the
// user's click does.
class ListBox {
 public:
  std::function<void()> Click;

  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  QString List(int index) const;
  void SetList(int index, const QString& text);
  int ItemData(int index) const;
  void SetItemData(int index, int data);
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int index);
  // The index of the entry added last (the toolkit's NewIndex).
  int NewIndex() const { return newIndex_; }
  QString Text() const { return listIndex_ >= 0 ? List(listIndex_) : QString(); }

  // Called whenever the entries or the selection change, so a bound widget can follow.
  std::function<void()> Changed;

 private:
  struct Item {
    QString text;
    int data = 0;
  };
  void Notify() {
    if (Changed) Changed();
  }
  std::vector<Item> items_;
  int listIndex_ = -1;
  int newIndex_ = -1;
};

}  // namespace platform
