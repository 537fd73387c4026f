#pragma once

// The entries of a list and its selection, kept apart from any window. A list box shows its
// own entries or mirrors entries someone else keeps (the model store keeps the solid list this
// way, so the list lives without the main window); every change made here, by code or through
// the box, reaches the box that shows them.

#include <QString>
#include <vector>

namespace platform {

class ListBox;

class ListEntries {
public:
  ListEntries() = default;
  ListEntries(const ListEntries &) = delete;
  ListEntries &operator=(const ListEntries &) = delete;
  ~ListEntries();

  void AddItem(const QString &text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  QString List(int index) const;
  void SetList(int index, const QString &text);
  int ItemData(int index) const;
  void SetItemData(int index, int data);
  int ListIndex() const { return listIndex_; }
  // Selects an entry (-1 none); a change runs the showing box's Click, as a click would.
  void SetListIndex(int index);
  // The index of the entry added last (the toolkit's NewIndex).
  int NewIndex() const { return newIndex_; }
  QString Text() const { return listIndex_ >= 0 ? List(listIndex_) : QString(); }

private:
  friend class ListBox;
  struct Item {
    QString text;
    int data = 0;
  };
  // What a change did, for the box that shows the entries.
  enum class Change { kEntries, kShownText, kSelection };
  void Tell(Change change);

  std::vector<Item> items_;
  int listIndex_ = -1;
  int newIndex_ = -1;
  ListBox *shownBy_ = nullptr;
};

} // namespace platform
