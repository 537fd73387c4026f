// A growable 16-bit work list for the net code. The lists of the unfolder are indexed like
// the fixed arrays they replace, but grow on demand, so a solid with more corners or faces
// than the editor builds cannot run off their end. Reading past the written part gives 0.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model_store.h"

template <typename T> class NetList {
public:
  // No list of the net code comes near this; an index beyond it is a fault, not growth.
  static constexpr int kMaxElements = 1 << 20;

  T &operator[](int i) {
    Check(i);
    if (i >= static_cast<int>(data_.size()))
      data_.resize(static_cast<size_t>(i) + 1, T{});
    return data_[static_cast<size_t>(i)];
  }
  T Get(int i) const {
    Check(i);
    return i < static_cast<int>(data_.size()) ? data_[static_cast<size_t>(i)] : T{};
  }
  int Size() const { return static_cast<int>(data_.size()); }
  void Clear() { data_.clear(); }
  // Sets elements 0..n-1 to v (the lists that the program clears to a value).
  void Fill(int n, T v) {
    if (n > static_cast<int>(data_.size()))
      data_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      data_[static_cast<size_t>(i)] = v;
  }
  const std::vector<T> &Vector() const { return data_; }
  std::vector<T> &Vector() { return data_; }

private:
  static void Check(int i) {
    if (i < 0 || i >= kMaxElements)
      throw TableRangeError("net list index out of range");
  }
  std::vector<T> data_;
};
