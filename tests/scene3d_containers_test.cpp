// The scene library's growable array and linked list.
#include <gtest/gtest.h>

#include <vector>

#include "scene3d/zuq_array.hpp"
#include "scene3d/zuq_vector.hpp"

namespace korva {
namespace {

std::vector<int> walk(zuq_Vector<int>& list) {
  std::vector<int> seen;
  zuq_Vector_resetLoop__it(list);
  while (zuq_Vector_hasLoopMoreElements__it(list)) seen.push_back(zuq_Vector_LoopNextElement__it(list));
  return seen;
}

TEST(SceneArray, GrowsInStepsAndKeepsHeadRoom) {
  zuq_array<int> a;
  struct Step {
    int items;
    int capacity;
  };
  // 100 slots for the first item, 500 at the 82nd, then 2000 more each time.
  const Step steps[] = {{1, 100}, {81, 100}, {82, 500}, {481, 500}, {482, 2500}, {2481, 2500}, {2482, 4500}};
  for (const Step& s : steps) {
    while (a.count < s.items) zuq_array_addElement__it(a, a.count);
    EXPECT_EQ(a.capacity, s.capacity) << s.items;
    EXPECT_LE(a.count, a.capacity - 19);
  }
  for (int i = 0; i < a.count; ++i) ASSERT_EQ(zuq_array_pickIndexed__it(a, i), i);
}

TEST(SceneArray, ShrinksBelowAFifth) {
  zuq_array<int> a;
  while (a.count < 100) zuq_array_addElement__it(a, a.count);
  ASSERT_EQ(a.capacity, 500);
  while (a.count > 80) zuq_array_removeIndexed__it(a, a.count - 1);
  EXPECT_EQ(a.capacity, 500);
  zuq_array_removeIndexed__it(a, 0);  // leaves 79
  EXPECT_EQ(a.capacity, 100);
  EXPECT_EQ(zuq_array_pickIndexed__it(a, 0), 1);
  EXPECT_EQ(zuq_array_pickIndexed__it(a, 78), 79);

  // From 4500 a fall below 880 shrinks to a fifth, and growth goes on from there.
  zuq_array<int> big;
  while (big.count < 2482) zuq_array_addElement__it(big, big.count);
  ASSERT_EQ(big.capacity, 4500);
  while (big.count >= 880) zuq_array_removeIndexed__it(big, big.count - 1);
  EXPECT_EQ(big.capacity, 900);
  while (big.count < 882) zuq_array_addElement__it(big, 7);
  EXPECT_EQ(big.capacity, 2900);
}

TEST(SceneArray, InsertRemoveContainsAndOutOfRangeIndices) {
  zuq_array<int> a;
  EXPECT_EQ(zuq_array_contains__it(a, 5), 0);
  EXPECT_EQ(a.cursor, 0);
  for (int v : {10, 20, 30}) zuq_array_addElement__it(a, v);
  EXPECT_EQ(zuq_array_insertIndexed__it(a, 1, 15), 4);
  EXPECT_EQ(zuq_array_insertIndexed__it(a, 4, 40), 5);  // at the end
  EXPECT_EQ(zuq_array_contains__it(a, 10), 1);
  EXPECT_EQ(a.cursor, 0);
  EXPECT_EQ(zuq_array_contains__it(a, 30), 1);
  EXPECT_EQ(a.cursor, 3);
  zuq_array_removeIndexed__it(a, 4);  // the last slot
  zuq_array_replaceIndexed__it(a, 0, 11);
  std::vector<int> seen;
  zuq_array_resetLoop__it(a);
  while (zuq_array_hasLoopMoreElements__it(a)) seen.push_back(zuq_array_LoopNextElement__it(a));
  EXPECT_EQ(seen, (std::vector<int>{11, 15, 20, 30}));

  // Indices outside the array are ignored rather than reaching outside it.
  EXPECT_EQ(zuq_array_pickIndexed__it(a, -1), 0);
  EXPECT_EQ(zuq_array_pickIndexed__it(a, 4), 0);
  EXPECT_EQ(zuq_array_pickIndexed__it(a, 1000000), 0);
  EXPECT_EQ(zuq_array_insertIndexed__it(a, 9, 1), 4);
  EXPECT_EQ(zuq_array_removeIndexed__it(a, -3), 4);
  zuq_array_replaceIndexed__it(a, 7, 1);
  EXPECT_EQ(zuq_array_LoopNextElement__it(a), 0);  // walk over
  EXPECT_EQ(a.count, 4);

  // A second walk shares the items and leaves the first cursor alone.
  a.cursor = 2;
  auto copy = zuq_array_getCopyForLoop__it(a);
  int sum = 0;
  while (zuq_array_hasLoopMoreElements__it(copy)) sum += zuq_array_LoopNextElement__it(copy);
  EXPECT_EQ(sum, 76);
  EXPECT_EQ(a.cursor, 2);

  std::vector<int> released;
  zuq_array_removeAllElementsThoroughly__it(a, [&](int v) { released.push_back(v); });
  EXPECT_EQ(released, (std::vector<int>{11, 15, 20, 30}));
  EXPECT_EQ(a.capacity + a.count + a.cursor, 0);
  zuq_array_removeAllElements__it(a);  // an empty array stays empty
  EXPECT_EQ(zuq_array_hasAnyElements__it(a), 0);
}

TEST(SceneList, RemovalKeepsHeadAndTailRight) {
  zuq_Vector<int> list;
  for (int v : {1, 2, 3, 2}) zuq_Vector_addElement__it(list, v);
  EXPECT_EQ(zuq_Vector_findAndRemoveElement__it(list, 2), 1);  // the first 2 only
  EXPECT_EQ(walk(list), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(zuq_Vector_findAndRemoveElement__it(list, 2), 1);  // the tail
  EXPECT_EQ(list.tail->value, 3);
  EXPECT_EQ(zuq_Vector_findAndRemoveElement__it(list, 9), 0);
  EXPECT_EQ(list.cursor, nullptr);
  zuq_Vector_addElement__it(list, 4);
  EXPECT_EQ(walk(list), (std::vector<int>{1, 3, 4}));

  zuq_Vector<int> one;
  zuq_Vector_addElement__it(one, 7);
  EXPECT_EQ(zuq_Vector_findAndRemoveElement__it(one, 7), 1);
  EXPECT_EQ(one.head, nullptr);
  EXPECT_EQ(one.tail, nullptr);
  EXPECT_EQ(one.count, 0);
  EXPECT_EQ(zuq_Vector_findAndRemoveElement__it(one, 7), 0);
}

TEST(SceneList, WalkRemovesTheNodePointedAt) {
  zuq_Vector<int> list;
  for (int v = 1; v <= 5; ++v) zuq_Vector_addElement__it(list, v);
  zuq_Vector_resetLoop__it(list);
  EXPECT_EQ(zuq_Vector_LoopNextElement__it(list), 1);
  EXPECT_EQ(zuq_Vector_getElementPointedAt__it(list), 2);
  EXPECT_EQ(zuq_Vector_removePointedAtElement__it(list), 4);  // removes 2
  // The node pointed at is gone: a second removal or a read does nothing.
  EXPECT_EQ(zuq_Vector_removePointedAtElement__it(list), 4);
  EXPECT_EQ(zuq_Vector_getElementPointedAt__it(list), 0);
  EXPECT_EQ(zuq_Vector_LoopNextElement__it(list), 0);
  EXPECT_EQ(walk(list), (std::vector<int>{1, 3, 4, 5}));

  EXPECT_EQ(zuq_Vector_contains__it(list, 5), 1);
  EXPECT_EQ(zuq_Vector_removePointedAtElement__it(list), 3);
  EXPECT_EQ(list.tail->value, 4);
  EXPECT_EQ(zuq_Vector_contains__it(list, 5), 0);

  auto copy = zuq_Vector_getCopyForLoop__it(list);
  int sum = 0;
  while (zuq_Vector_hasLoopMoreElements__it(copy)) sum += zuq_Vector_LoopNextElement__it(copy);
  EXPECT_EQ(sum, 8);

  std::vector<int> released;
  zuq_Vector_removeAllElementsThoroughly__it(list, [&](int v) { released.push_back(v); });
  EXPECT_EQ(released, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(zuq_Vector_hasAnyElements__it(list), 0);
  EXPECT_EQ(list.head, nullptr);
  zuq_Vector_removeAllElements__it(list);
  EXPECT_EQ(list.count, 0);
}

TEST(SceneList, AVeryLongListIsReleasedWithoutRecursion) {
  zuq_Vector<int> list;
  for (int v = 0; v < 1000000; ++v) zuq_Vector_addElement__it(list, v);
  EXPECT_EQ(list.count, 1000000);
}

}  // namespace
}  // namespace korva
