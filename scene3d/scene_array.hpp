#pragma once
// The growable array of the scene library. Items are plain values (record
// pointers or small integers); the array never owns what they point to.
// Capacity grows in steps (100, 500, then 2000 more) with 20 slots of head
// room and shrinks only when less than a fifth is in use, so a count that
// moves up and down near a boundary does not reallocate every time.
//
// Indices outside the array are ignored (reads give an empty item), so no
// operation reaches outside the item block.
#include <cstdint>
#include <utility>
#include <vector>

namespace korva {

template <class T>
struct SceneArray {
  std::vector<T> items;  // `capacity` slots
  std::int32_t capacity = 0;
  std::int32_t cursor = 0;
  std::int32_t count = 0;
};

// A second walk over the items of an array: shares the array's item block
// and is valid only while that array is not grown, shrunk or emptied.
template <class T>
struct SceneArrayWalk {
  const T* items = nullptr;
  std::int32_t capacity = 0;
  std::int32_t cursor = 0;
  std::int32_t count = 0;
};

namespace scene_detail {
template <class T>
void move_to_capacity(SceneArray<T>& a, std::int32_t capacity) {
  std::vector<T> block(static_cast<std::size_t>(capacity));
  for (std::int32_t i = 0; i < a.count; ++i)
    block[static_cast<std::size_t>(i)] = std::move(a.items[static_cast<std::size_t>(i)]);
  a.items = std::move(block);
  a.capacity = capacity;
}
template <class T>
const T& empty_item() {
  static const T none{};
  return none;
}
}  // namespace scene_detail

template <class T>
SceneArray<T> array_make() {
  return {};
}

template <class T>
void array_reserve(SceneArray<T>& a) {
  if (a.count <= a.capacity - 20) return;
  if (a.capacity == 0) {
    a.items.assign(100, T{});
    a.capacity = 100;
  } else if (a.capacity == 100) {
    scene_detail::move_to_capacity(a, 500);
  } else {
    scene_detail::move_to_capacity(a, a.capacity + 2000);
  }
}

template <class T>
void array_shrink_to_fit(SceneArray<T>& a) {
  if (a.capacity <= 100 || a.count >= a.capacity / 5 - 20) return;
  std::int32_t smaller = a.capacity == 500 ? 100 : a.capacity < 2500 ? 500 : a.capacity / 5;
  scene_detail::move_to_capacity(a, smaller);
}

template <class T>
std::int32_t array_add(SceneArray<T>& a, T item) {
  array_reserve(a);
  a.items[static_cast<std::size_t>(a.count)] = std::move(item);
  return ++a.count;
}

template <class T>
std::int32_t array_insert_at(SceneArray<T>& a, std::int32_t index, T item) {
  if (index < 0 || index > a.count) return a.count;
  array_reserve(a);
  for (std::int32_t i = a.count; i > index; --i)
    a.items[static_cast<std::size_t>(i)] = std::move(a.items[static_cast<std::size_t>(i - 1)]);
  a.items[static_cast<std::size_t>(index)] = std::move(item);
  return ++a.count;
}

template <class T>
std::int32_t array_remove_at(SceneArray<T>& a, std::int32_t index) {
  if (index < 0 || index >= a.count) return a.count;
  for (std::int32_t i = index; i < a.count - 1; ++i)
    a.items[static_cast<std::size_t>(i)] = std::move(a.items[static_cast<std::size_t>(i + 1)]);
  --a.count;
  array_shrink_to_fit(a);
  return a.count;
}

template <class T>
const T& array_item_at(const SceneArray<T>& a, std::int32_t index) {
  if (index < 0 || index >= a.count) return scene_detail::empty_item<T>();
  return a.items[static_cast<std::size_t>(index)];
}

template <class T>
void array_replace_at(SceneArray<T>& a, std::int32_t index, T item) {
  if (index < 0 || index >= a.count) return;
  a.items[static_cast<std::size_t>(index)] = std::move(item);
}

template <class T>
int array_has_items(const SceneArray<T>& a) {
  return a.count != 0 ? 1 : 0;
}

template <class T>
int array_contains(SceneArray<T>& a, const T& item) {
  a.cursor = 0;
  for (std::int32_t i = 0; i < a.count; ++i) {
    if (a.items[static_cast<std::size_t>(i)] == item) {
      a.cursor = i;
      return 1;
    }
  }
  return 0;
}

template <class T>
SceneArray<T>& array_rewind(SceneArray<T>& a) {
  a.cursor = 0;
  return a;
}

template <class T>
int array_has_next(const SceneArray<T>& a) {
  return a.cursor < a.count ? 1 : 0;
}

template <class T>
const T& array_next(SceneArray<T>& a) {
  if (a.cursor < 0 || a.cursor >= a.count) return scene_detail::empty_item<T>();
  return a.items[static_cast<std::size_t>(a.cursor++)];
}

template <class T>
SceneArrayWalk<T> array_walk(const SceneArray<T>& a) {
  return {a.items.data(), a.capacity, 0, a.count};
}

template <class T>
SceneArrayWalk<T>& array_rewind(SceneArrayWalk<T>& a) {
  a.cursor = 0;
  return a;
}

template <class T>
int array_has_next(const SceneArrayWalk<T>& a) {
  return a.cursor < a.count ? 1 : 0;
}

template <class T>
const T& array_next(SceneArrayWalk<T>& a) {
  if (a.items == nullptr || a.cursor < 0 || a.cursor >= a.count) return scene_detail::empty_item<T>();
  return a.items[a.cursor++];
}

template <class T>
void array_clear(SceneArray<T>& a) {
  a.items.clear();
  a.items.shrink_to_fit();
  a.capacity = a.cursor = a.count = 0;
}

// Hands each item, slot 0 first, to `release` (which frees what it points
// to), then empties the array.
template <class T, class Release>
void array_clear_releasing(SceneArray<T>& a, Release release) {
  for (std::int32_t i = 0; i < a.count; ++i) release(a.items[static_cast<std::size_t>(i)]);
  array_clear(a);
}

}  // namespace korva
