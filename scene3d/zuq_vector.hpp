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
struct zuq_listnode {
  T value{};
  std::unique_ptr<zuq_listnode> next;
};

template <class T>
struct zuq_Vector {
  std::unique_ptr<zuq_listnode<T>> head;
  zuq_listnode<T>* tail = nullptr;
  zuq_listnode<T>* cursor = nullptr;    // the node the next step hands out
  zuq_listnode<T>* previous = nullptr;  // the node before `cursor`
  std::int32_t count = 0;

  zuq_Vector() = default;
  zuq_Vector(const zuq_Vector&) = delete;
  zuq_Vector& operator=(const zuq_Vector&) = delete;
  zuq_Vector(zuq_Vector&&) noexcept = default;
  zuq_Vector& operator=(zuq_Vector&&) noexcept = default;
  // Nodes are released one by one so a long list cannot exhaust the stack.
  ~zuq_Vector() {
    while (head) head = std::move(head->next);
  }
};

// A second walk over a list's nodes; valid while those nodes stay linked.
template <class T>
struct zuq_Vector_loop {
  zuq_listnode<T>* head = nullptr;
  zuq_listnode<T>* tail = nullptr;
  zuq_listnode<T>* cursor = nullptr;
  zuq_listnode<T>* previous = nullptr;
  std::int32_t count = 0;
};

namespace scene_detail {
// Unlinks `node` (whose predecessor is `before`, none for the head).
template <class T>
void unlink(zuq_Vector<T>& list, zuq_listnode<T>* before, zuq_listnode<T>* node) {
  std::unique_ptr<zuq_listnode<T>>& link = before ? before->next : list.head;
  if (list.tail == node) list.tail = before;
  std::unique_ptr<zuq_listnode<T>> gone = std::move(link);
  link = std::move(gone->next);
  list.cursor = nullptr;
  --list.count;
}
}  // namespace scene_detail

template <class T>
std::int32_t zuq_Vector_addElement__it(zuq_Vector<T>& list, T item) {
  auto node = std::make_unique<zuq_listnode<T>>();
  node->value = std::move(item);
  zuq_listnode<T>* raw = node.get();
  if (list.tail) {
    list.tail->next = std::move(node);
  } else {
    list.head = std::move(node);
  }
  list.tail = raw;
  return ++list.count;
}

template <class T>
int zuq_Vector_hasAnyElements__it(const zuq_Vector<T>& list) {
  return list.count != 0 ? 1 : 0;
}

template <class T>
zuq_Vector<T>& zuq_Vector_resetLoop__it(zuq_Vector<T>& list) {
  list.cursor = list.head.get();
  list.previous = nullptr;
  return list;
}

template <class T>
int zuq_Vector_hasLoopMoreElements__it(const zuq_Vector<T>& list) {
  return list.cursor ? 1 : 0;
}

template <class T>
T zuq_Vector_LoopNextElement__it(zuq_Vector<T>& list) {
  if (!list.cursor) return T{};
  list.previous = list.cursor;
  T value = list.cursor->value;
  list.cursor = list.cursor->next.get();
  return value;
}

template <class T>
zuq_Vector_loop<T> zuq_Vector_getCopyForLoop__it(const zuq_Vector<T>& list) {
  return {list.head.get(), list.tail, list.head.get(), nullptr, list.count};
}

template <class T>
int zuq_Vector_hasLoopMoreElements__it(const zuq_Vector_loop<T>& walk) {
  return walk.cursor ? 1 : 0;
}

template <class T>
T zuq_Vector_LoopNextElement__it(zuq_Vector_loop<T>& walk) {
  if (!walk.cursor) return T{};
  walk.previous = walk.cursor;
  T value = walk.cursor->value;
  walk.cursor = walk.cursor->next.get();
  return value;
}

template <class T>
zuq_listnode<T>* zuq_Vector_getListElementPointedAt__it(const zuq_Vector<T>& list) {
  return list.cursor;
}

template <class T>
T zuq_Vector_getElementPointedAt__it(const zuq_Vector<T>& list) {
  return list.cursor ? list.cursor->value : T{};
}

// Removes the first node holding the item; 1 when one was found.
template <class T>
int zuq_Vector_findAndRemoveElement__it(zuq_Vector<T>& list, const T& item) {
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
int zuq_Vector_findAndRemoveElementThoroughly__it(zuq_Vector<T>& list, const T& item, Release release) {
  if (zuq_Vector_findAndRemoveElement__it(list, item) == 0) return 0;
  release(item);
  return 1;
}

// Unlinks the node pointed at; answers the new count.
template <class T>
std::int32_t zuq_Vector_removePointedAtElement__it(zuq_Vector<T>& list) {
  if (list.count == 0 || !list.cursor) return list.count;
  scene_detail::unlink(list, list.previous, list.cursor);
  return list.count;
}

template <class T, class Release>
std::int32_t zuq_Vector_removePointedAtElementThoroughly__it(zuq_Vector<T>& list, Release release) {
  if (list.count == 0 || !list.cursor) return list.count;
  release(list.cursor->value);
  return zuq_Vector_removePointedAtElement__it(list);
}

template <class T>
void zuq_Vector_removeAllElements__it(zuq_Vector<T>& list) {
  while (list.head) list.head = std::move(list.head->next);
  list.tail = list.cursor = list.previous = nullptr;
  list.count = 0;
}

template <class T, class Release>
void zuq_Vector_removeAllElementsThoroughly__it(zuq_Vector<T>& list, Release release) {
  for (zuq_listnode<T>* n = list.head.get(); n; n = n->next.get()) release(n->value);
  zuq_Vector_removeAllElements__it(list);
}

// Searches like the array's `contains`: on a hit the node found is the one
// pointed at (so it can be removed next); on a miss the walk is over.
template <class T>
int zuq_Vector_contains__it(zuq_Vector<T>& list, const T& item) {
  list.previous = nullptr;
  for (list.cursor = list.head.get(); list.cursor; list.cursor = list.cursor->next.get()) {
    if (list.cursor->value == item) return 1;
    list.previous = list.cursor;
  }
  return 0;
}

template <class T>
zuq_Vector<T> zuq_Vector_make() {
  return {};
}

}  // namespace korva
