#pragma once
// The singly linked list of the scene library, walked with a cursor. The
// list owns its nodes; the items are plain values (record pointers or small
// integers) it does not own. A walk may remove the node pointed at between
// two steps.
//
// Operations that need a node pointed at do nothing (or answer an empty
// item) when the walk is over, so nothing reads through a missing node.
#include <cstdint>
#include <memory>
#include <utility>

namespace korva {

template <class T>
struct SceneListNode {
  T value{};
  std::unique_ptr<SceneListNode> next;
};

template <class T>
struct SceneList {
  std::unique_ptr<SceneListNode<T>> head;
  SceneListNode<T>* tail = nullptr;
  SceneListNode<T>* cursor = nullptr;    // the node the next step hands out
  SceneListNode<T>* previous = nullptr;  // the node before `cursor`
  std::int32_t count = 0;

  SceneList() = default;
  SceneList(const SceneList&) = delete;
  SceneList& operator=(const SceneList&) = delete;
  SceneList(SceneList&&) noexcept = default;
  SceneList& operator=(SceneList&&) noexcept = default;
  // Nodes are released one by one so a long list cannot exhaust the stack.
  ~SceneList() {
    while (head) head = std::move(head->next);
  }
};

// A second walk over a list's nodes; valid while those nodes stay linked.
template <class T>
struct SceneListWalk {
  SceneListNode<T>* head = nullptr;
  SceneListNode<T>* tail = nullptr;
  SceneListNode<T>* cursor = nullptr;
  SceneListNode<T>* previous = nullptr;
  std::int32_t count = 0;
};

namespace scene_detail {
// Unlinks `node` (whose predecessor is `before`, none for the head).
template <class T>
void unlink(SceneList<T>& list, SceneListNode<T>* before, SceneListNode<T>* node) {
  std::unique_ptr<SceneListNode<T>>& link = before ? before->next : list.head;
  if (list.tail == node) list.tail = before;
  std::unique_ptr<SceneListNode<T>> gone = std::move(link);
  link = std::move(gone->next);
  list.cursor = nullptr;
  --list.count;
}
}  // namespace scene_detail

template <class T>
std::int32_t list_add(SceneList<T>& list, T item) {
  auto node = std::make_unique<SceneListNode<T>>();
  node->value = std::move(item);
  SceneListNode<T>* raw = node.get();
  if (list.tail) {
    list.tail->next = std::move(node);
  } else {
    list.head = std::move(node);
  }
  list.tail = raw;
  return ++list.count;
}

template <class T>
int list_has_items(const SceneList<T>& list) {
  return list.count != 0 ? 1 : 0;
}

template <class T>
SceneList<T>& list_rewind(SceneList<T>& list) {
  list.cursor = list.head.get();
  list.previous = nullptr;
  return list;
}

template <class T>
int list_has_next(const SceneList<T>& list) {
  return list.cursor ? 1 : 0;
}

template <class T>
T list_next(SceneList<T>& list) {
  if (!list.cursor) return T{};
  list.previous = list.cursor;
  T value = list.cursor->value;
  list.cursor = list.cursor->next.get();
  return value;
}

template <class T>
SceneListWalk<T> list_walk(const SceneList<T>& list) {
  return {list.head.get(), list.tail, list.head.get(), nullptr, list.count};
}

template <class T>
int list_has_next(const SceneListWalk<T>& walk) {
  return walk.cursor ? 1 : 0;
}

template <class T>
T list_next(SceneListWalk<T>& walk) {
  if (!walk.cursor) return T{};
  walk.previous = walk.cursor;
  T value = walk.cursor->value;
  walk.cursor = walk.cursor->next.get();
  return value;
}

template <class T>
SceneListNode<T>* list_node_at_cursor(const SceneList<T>& list) {
  return list.cursor;
}

template <class T>
T list_item_at_cursor(const SceneList<T>& list) {
  return list.cursor ? list.cursor->value : T{};
}

// Removes the first node holding the item; 1 when one was found.
template <class T>
int list_find_and_remove(SceneList<T>& list, const T& item) {
  if (list.count == 0) return 0;
  list.previous = nullptr;
  list.cursor = list.head.get();
  while (list.cursor) {
    if (list.cursor->value == item) {
      scene_detail::unlink(list, list.previous, list.cursor);
      return 1;
    }
    list.previous = list.cursor;
    list.cursor = list.cursor->next.get();
  }
  return 0;
}

template <class T, class Release>
int list_find_and_remove_releasing(SceneList<T>& list, const T& item, Release release) {
  if (list_find_and_remove(list, item) == 0) return 0;
  release(item);
  return 1;
}

// Unlinks the node pointed at; answers the new count.
template <class T>
std::int32_t list_remove_at_cursor(SceneList<T>& list) {
  if (list.count == 0 || !list.cursor) return list.count;
  scene_detail::unlink(list, list.previous, list.cursor);
  return list.count;
}

template <class T, class Release>
std::int32_t list_remove_at_cursor_releasing(SceneList<T>& list, Release release) {
  if (list.count == 0 || !list.cursor) return list.count;
  release(list.cursor->value);
  return list_remove_at_cursor(list);
}

template <class T>
void list_clear(SceneList<T>& list) {
  while (list.head) list.head = std::move(list.head->next);
  list.tail = list.cursor = list.previous = nullptr;
  list.count = 0;
}

template <class T, class Release>
void list_clear_releasing(SceneList<T>& list, Release release) {
  for (SceneListNode<T>* n = list.head.get(); n; n = n->next.get()) release(n->value);
  list_clear(list);
}

// Searches like the array's `contains`: on a hit the node found is the one
// pointed at (so it can be removed next); on a miss the walk is over.
template <class T>
int list_contains(SceneList<T>& list, const T& item) {
  list.previous = nullptr;
  for (list.cursor = list.head.get(); list.cursor; list.cursor = list.cursor->next.get()) {
    if (list.cursor->value == item) return 1;
    list.previous = list.cursor;
  }
  return 0;
}

template <class T>
SceneList<T> list_make() {
  return {};
}

}  // namespace korva
