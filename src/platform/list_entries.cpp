/*
 * Keeps rows of text, each with a number, and the index of the selected row. Methods that change
 * rows or selection update the state first and then call Tell, which passes the kind of change to
 * the showing box, if there is one; SetItemData tells nobody.
 */
#include "platform/list_entries.h"

#include <stdexcept>

#include "platform/forms.h"

namespace platform {

namespace {

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw std::out_of_range("list index out of range");
}

} // namespace

ListEntries::~ListEntries() {
  if (shownBy_)
    shownBy_->StopMirroring();
}

void ListEntries::Tell(Change change) {
  if (shownBy_)
    shownBy_->EntriesChanged(change);
}

void ListEntries::AddItem(const QString &text, int index) {
  if (index < 0 || index > ListCount())
    index = ListCount();
  items_.insert(items_.begin() + index, Item{text, 0});
  newIndex_ = index;
  // The selection stays on its entry: with 2 selected, inserting at 1 makes it 3. With none
  // selected, -1 is below any index and stays.
  if (listIndex_ >= index)
    ++listIndex_;
  Tell(Change::kEntries);
}

void ListEntries::RemoveItem(int index) {
  CheckIndex(index, ListCount());
  items_.erase(items_.begin() + index);
  if (listIndex_ == index)
    listIndex_ = -1;
  else if (listIndex_ > index)
    --listIndex_;
  Tell(Change::kEntries);
}

void ListEntries::Clear() {
  items_.clear();
  listIndex_ = -1;
  newIndex_ = -1;
  Tell(Change::kShownText);
}

QString ListEntries::List(int index) const {
  if (index < 0 || index >= ListCount())
    return {};
  return items_[index].text;
}

void ListEntries::SetList(int index, const QString &text) {
  CheckIndex(index, ListCount());
  items_[index].text = text;
  Tell(index == listIndex_ ? Change::kShownText : Change::kEntries);
}

int ListEntries::ItemData(int index) const {
  CheckIndex(index, ListCount());
  return items_[index].data;
}

void ListEntries::SetItemData(int index, int data) {
  CheckIndex(index, ListCount());
  items_[index].data = data;
}

void ListEntries::SetListIndex(int index) {
  if (index < -1 || index >= ListCount())
    throw std::out_of_range("list index out of range");
  // Selecting the current entry again tells the box nothing.
  if (index == listIndex_)
    return;
  listIndex_ = index;
  Tell(Change::kSelection);
}

} // namespace platform
