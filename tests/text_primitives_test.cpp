// The routines on counted texts.
#include <gtest/gtest.h>

#include <string>

#include "core/state.hpp"
#include "stacks/main_stack.hpp"
#include "text/text_primitives.hpp"

namespace {

using namespace korva;

// A counted text: its length in b[0] and its characters from b[1], with zeros behind them. The
// count is one byte, so keep `s` within 255 characters; 256 would store a count of 0.
struct T {
  std::uint8_t b[260]{};
  explicit T(const std::string& s) {
    b[0] = static_cast<std::uint8_t>(s.size());
    std::copy(s.begin(), s.end(), b + 1);
  }
  std::string str() const { return std::string(reinterpret_cast<const char*>(b + 1), b[0]); }
};

// The ordering calls give -1, 0 or 1, while the equality calls give -1 for true and 0 for false.
// Bytes compare unsigned, so \x82 (130) sorts after 'z' (122).
TEST(TextPrimitives, Comparisons) {
  EXPECT_EQ(compare_texts(T("").b, T("").b), 0);
  EXPECT_EQ(compare_texts(T("").b, T("x").b), -1);
  EXPECT_EQ(compare_texts(T("xy").b, T("x").b), 1);
  EXPECT_EQ(compare_texts(T("a").b, T("B").b), 1);
  EXPECT_EQ(compare_texts_folded(T("a").b, T("B").b), -1);
  EXPECT_EQ(compare_texts_folded(T("apple").b, T("APPLE").b), 0);
  EXPECT_EQ(compare_texts(T("\x82").b, T("z").b), 1);

  EXPECT_EQ(equal_except_blanks(T("  xyz ").b, T("xyz").b), -1);
  EXPECT_EQ(equal_except_blanks(T("x y").b, T("xy").b), 0);
  EXPECT_EQ(equal_except_blanks(T("   ").b, T("").b), -1);
  EXPECT_EQ(equal_folded_except_blanks(T("Xyz").b, T(" xYZ").b), -1);

  EXPECT_EQ(ends_equal_folded_except_blanks(T("NAME.TXT ").b, T(".txt").b), -1);
  EXPECT_EQ(ends_equal_folded_except_blanks(T("TXT").b, T("NAME.TXT").b), 0);
  EXPECT_EQ(ends_equal_folded_except_blanks(T("  ").b, T(" ").b), 0);
}

// Positions count from 1 and 0 means not found. A start below 1 searches from the first character,
// and an empty search text is never found.
TEST(TextPrimitives, Search) {
  EXPECT_EQ(find_from(T("y").b, T("xyzy").b, 1), 2);
  EXPECT_EQ(find_from(T("y").b, T("xyzy").b, 3), 4);
  EXPECT_EQ(find_from(T("y").b, T("xyzy").b, 5), 0);
  EXPECT_EQ(find_from(T("").b, T("xyzy").b, 1), 0);
  EXPECT_EQ(find_from(T("y").b, T("xyzy").b, -3), 2);
}

// The deeper text lands in view 0. The temporary string lives until push_text returns.
TEST(TextPrimitives, PopIntoViewsCapsAt250) {
  allocate_run_state();
  while (main_depth > 0) pop_free();
  push_cstring("first");
  push_text(reinterpret_cast<const std::uint8_t*>(std::string(255, 'w').data()), 255);
  pop_into_views(2);
  EXPECT_EQ(std::string(view(0)), "first");
  EXPECT_EQ(std::string(view(1)).size(), 250u);
  EXPECT_EQ(main_depth, 0);
}

// The literal is split after \x82 because the hex escape would otherwise take in the digits 0 and
// 9.
TEST(TextPrimitives, FoldingTouchesLettersOnly) {
  T t("AbZ[\x82" "09");
  T lowered("");
  lower_text(t.b, lowered.b);
  EXPECT_EQ(lowered.str(), "abz[\x82" "09");
}

}  // namespace
