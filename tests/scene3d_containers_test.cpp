// The scene library's growable array and linked list.
#include <gtest/gtest.h>

#include <vector>

#include "scene3d/scene_array.hpp"
#include "scene3d/scene_list.hpp"

namespace korva {
namespace {

std::vector<int> walk(SceneList<int>& list) {
  std::vector<int> seen;
  list_rewind(list);
  while (list_has_next(list)) seen.push_back(list_next(list));
  return seen;
}

TEST(SceneArray, GrowsInStepsAndKeepsHeadRoom) {
  SceneArray<int> a;
  struct Step {
    int items;
    int capacity;
  };
  // 100 slots for the first item, 500 at the 82nd, then 2000 more each time.
  const Step steps[] = {{1, 100}, {81, 100}, {82, 500}, {481, 500}, {482, 2500}, {2481, 2500}, {2482, 4500}};
  for (const Step& s : steps) {
    while (a.count < s.items) array_add(a, a.count);
    EXPECT_EQ(a.capacity, s.capacity) << s.items;
    EXPECT_LE(a.count, a.capacity - 19);
  }
  for (int i = 0; i < a.count; ++i) ASSERT_EQ(array_item_at(a, i), i);
}

TEST(SceneArray, ShrinksBelowAFifth) {
  SceneArray<int> a;
  while (a.count < 100) array_add(a, a.count);
  ASSERT_EQ(a.capacity, 500);
  while (a.count > 80) array_remove_at(a, a.count - 1);
  EXPECT_EQ(a.capacity, 500);
  array_remove_at(a, 0);  // leaves 79
  EXPECT_EQ(a.capacity, 100);
  EXPECT_EQ(array_item_at(a, 0), 1);
  EXPECT_EQ(array_item_at(a, 78), 79);

  // From 4500 a fall below 880 shrinks to a fifth, and growth goes on from there.
  SceneArray<int> big;
  while (big.count < 2482) array_add(big, big.count);
  ASSERT_EQ(big.capacity, 4500);
  while (big.count >= 880) array_remove_at(big, big.count - 1);
  EXPECT_EQ(big.capacity, 900);
  while (big.count < 882) array_add(big, 7);
  EXPECT_EQ(big.capacity, 2900);
}

TEST(SceneArray, InsertRemoveContainsAndOutOfRangeIndices) {
  SceneArray<int> a;
  EXPECT_EQ(array_contains(a, 5), 0);
  EXPECT_EQ(a.cursor, 0);
  for (int v : {10, 20, 30}) array_add(a, v);
  EXPECT_EQ(array_insert_at(a, 1, 15), 4);
  EXPECT_EQ(array_insert_at(a, 4, 40), 5);  // at the end
  EXPECT_EQ(array_contains(a, 10), 1);
  EXPECT_EQ(a.cursor, 0);
  EXPECT_EQ(array_contains(a, 30), 1);
  EXPECT_EQ(a.cursor, 3);
  array_remove_at(a, 4);  // the last slot
  array_replace_at(a, 0, 11);
  std::vector<int> seen;
  array_rewind(a);
  while (array_has_next(a)) seen.push_back(array_next(a));
  EXPECT_EQ(seen, (std::vector<int>{11, 15, 20, 30}));

  // Indices outside the array are ignored rather than reaching outside it.
  EXPECT_EQ(array_item_at(a, -1), 0);
  EXPECT_EQ(array_item_at(a, 4), 0);
  EXPECT_EQ(array_item_at(a, 1000000), 0);
  EXPECT_EQ(array_insert_at(a, 9, 1), 4);
  EXPECT_EQ(array_remove_at(a, -3), 4);
  array_replace_at(a, 7, 1);
  EXPECT_EQ(array_next(a), 0);  // walk over
  EXPECT_EQ(a.count, 4);

  // A second walk shares the items and leaves the first cursor alone.
  a.cursor = 2;
  auto copy = array_walk(a);
  int sum = 0;
  while (array_has_next(copy)) sum += array_next(copy);
  EXPECT_EQ(sum, 76);
  EXPECT_EQ(a.cursor, 2);

  std::vector<int> released;
  array_clear_releasing(a, [&](int v) { released.push_back(v); });
  EXPECT_EQ(released, (std::vector<int>{11, 15, 20, 30}));
  EXPECT_EQ(a.capacity + a.count + a.cursor, 0);
  array_clear(a);  // an empty array stays empty
  EXPECT_EQ(array_has_items(a), 0);
}

TEST(SceneList, RemovalKeepsHeadAndTailRight) {
  SceneList<int> list;
  for (int v : {1, 2, 3, 2}) list_add(list, v);
  EXPECT_EQ(list_find_and_remove(list, 2), 1);  // the first 2 only
  EXPECT_EQ(walk(list), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(list_find_and_remove(list, 2), 1);  // the tail
  EXPECT_EQ(list.tail->value, 3);
  EXPECT_EQ(list_find_and_remove(list, 9), 0);
  EXPECT_EQ(list.cursor, nullptr);
  list_add(list, 4);
  EXPECT_EQ(walk(list), (std::vector<int>{1, 3, 4}));

  SceneList<int> one;
  list_add(one, 7);
  EXPECT_EQ(list_find_and_remove(one, 7), 1);
  EXPECT_EQ(one.head, nullptr);
  EXPECT_EQ(one.tail, nullptr);
  EXPECT_EQ(one.count, 0);
  EXPECT_EQ(list_find_and_remove(one, 7), 0);
}

TEST(SceneList, WalkRemovesTheNodePointedAt) {
  SceneList<int> list;
  for (int v = 1; v <= 5; ++v) list_add(list, v);
  list_rewind(list);
  EXPECT_EQ(list_next(list), 1);
  EXPECT_EQ(list_item_at_cursor(list), 2);
  EXPECT_EQ(list_remove_at_cursor(list), 4);  // removes 2
  // The node pointed at is gone: a second removal or a read does nothing.
  EXPECT_EQ(list_remove_at_cursor(list), 4);
  EXPECT_EQ(list_item_at_cursor(list), 0);
  EXPECT_EQ(list_next(list), 0);
  EXPECT_EQ(walk(list), (std::vector<int>{1, 3, 4, 5}));

  EXPECT_EQ(list_contains(list, 5), 1);
  EXPECT_EQ(list_remove_at_cursor(list), 3);
  EXPECT_EQ(list.tail->value, 4);
  EXPECT_EQ(list_contains(list, 5), 0);

  auto copy = list_walk(list);
  int sum = 0;
  while (list_has_next(copy)) sum += list_next(copy);
  EXPECT_EQ(sum, 8);

  std::vector<int> released;
  list_clear_releasing(list, [&](int v) { released.push_back(v); });
  EXPECT_EQ(released, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(list_has_items(list), 0);
  EXPECT_EQ(list.head, nullptr);
  list_clear(list);
  EXPECT_EQ(list.count, 0);
}

TEST(SceneList, AVeryLongListIsReleasedWithoutRecursion) {
  SceneList<int> list;
  for (int v = 0; v < 1000000; ++v) list_add(list, v);
  EXPECT_EQ(list.count, 1000000);
}

}  // namespace
}  // namespace korva
