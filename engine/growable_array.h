// The engine's one list type: an array of cells that grows by a fixed step,
// never shrinks and never moves a cell's index. A cell is empty when it holds
// the zero value of its type (null pointer or 0); appenders reuse the first
// empty cell before they grow the array by its step.
//
// Cells are typed (a pointer or an int32 per array) so that a pointer is
// always kept at its full width.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <type_traits>

template <typename T>
class GrowableArray {
  static_assert(std::is_trivially_copyable_v<T>, "cells are plain values");

 public:
  GrowableArray() = default;
  explicit GrowableArray(int32_t step) : step(step) {}
  GrowableArray(const GrowableArray&) = delete;
  GrowableArray& operator=(const GrowableArray&) = delete;
  ~GrowableArray() { Release(); }

  // Adds n empty cells after the existing ones; n <= 0 does nothing.
  void Grow(int32_t n) {
    if (n <= 0) return;
    // Every new cell is empty: the block is value-initialised, then the
    // old cells are copied over its front.
    T* block = new T[static_cast<size_t>(count) + static_cast<size_t>(n)]();
    if (count > 0) std::copy(cells, cells + count, block);
    delete[] cells;
    cells = block;
    count += n;
  }

  // For arrays of pointers: grows by n cells and fills each new cell with a
  // new object made by its default constructor; n <= 0 does nothing.
  void GrowWithNew(int32_t n)
    requires std::is_pointer_v<T>
  {
    const int32_t first = count;
    Grow(n);
    for (int32_t i = first; i < count; ++i) cells[i] = new std::remove_pointer_t<T>();
  }
  // Address of cell i; the caller keeps 0 <= i < count.
  T* At(int32_t i) { return cells + i; }
  const T* At(int32_t i) const { return cells + i; }
  T& operator[](int32_t i) { return cells[i]; }
  const T& operator[](int32_t i) const { return cells[i]; }

  // Puts value into the first empty cell, growing by the step when there is
  // none; returns the cell's index. The value must not be empty itself.
  int32_t Append(T value) {
    for (int32_t i = 0; i < count; ++i) {
      if (cells[i] == T{}) {
        cells[i] = value;
        return i;
      }
    }
    int32_t index = count;
    Grow(step > 0 ? step : 1);
    cells[index] = value;
    return index;
  }

  // Empties every cell and frees the block (what every owner does when it
  // is destroyed). The step is kept.
  void Release() {
    for (int32_t i = 0; i < count; ++i) cells[i] = T{};
    delete[] cells;
    cells = nullptr;
    count = 0;
  }

  // Takes over another array's cells (it is left empty).
  void TakeFrom(GrowableArray& other) {
    if (&other == this) return;
    Release();
    cells = other.cells;
    count = other.count;
    other.cells = nullptr;
    other.count = 0;
  }

  T* cells = nullptr;
  int32_t count = 0;
  int32_t step = 10;
};
