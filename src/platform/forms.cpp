#include "platform/forms.h"

#include <stdexcept>

namespace platform {

namespace {
void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw std::out_of_range("list index out of range");
}
}  // namespace

void ListBox::AddItem(const QString& text, int index) {
  if (index < 0 || index > ListCount()) index = ListCount();
  items_.insert(items_.begin() + index, Item{text, 0});
  newIndex_ = index;
  if (listIndex_ >= index) ++listIndex_;
  Notify();
}

void ListBox::RemoveItem(int index) {
  CheckIndex(index, ListCount());
  items_.erase(items_.begin() + index);
  if (listIndex_ == index)
    listIndex_ = -1;
  else if (listIndex_ > index)
    --listIndex_;
  Notify();
}

void ListBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  newIndex_ = -1;
  Notify();
}

QString ListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return items_[index].text;
}

void ListBox::SetList(int index, const QString& text) {
  CheckIndex(index, ListCount());
  items_[index].text = text;
  Notify();
}

int ListBox::ItemData(int index) const {
  CheckIndex(index, ListCount());
  return items_[index].data;
}

void ListBox::SetItemData(int index, int data) {
  CheckIndex(index, ListCount());
  items_[index].data = data;
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) throw std::out_of_range("list index out of range");
  if (index == listIndex_) return;
  listIndex_ = index;
  Notify();
  if (Click) Click();
}

}  // namespace platform
