// The routines on counted texts.
#include <gtest/gtest.h>

#include <string>

#include "core/state.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"

namespace {

using namespace korva;

struct T {
  std::uint8_t b[260]{};
  explicit T(const std::string& s) {
    b[0] = static_cast<std::uint8_t>(s.size());
    std::copy(s.begin(), s.end(), b + 1);
  }
  std::string str() const { return std::string(reinterpret_cast<const char*>(b + 1), b[0]); }
};

TEST(TextPrimitives, Comparisons) {
  EXPECT_EQ(ASCIItxtcompare(T("").b, T("").b), 0);
  EXPECT_EQ(ASCIItxtcompare(T("").b, T("x").b), -1);
  EXPECT_EQ(ASCIItxtcompare(T("xy").b, T("x").b), 1);
  EXPECT_EQ(ASCIItxtcompare(T("a").b, T("B").b), 1);
  EXPECT_EQ(ASCIIcfcompare(T("a").b, T("B").b), -1);
  EXPECT_EQ(ASCIIcfcompare(T("apple").b, T("APPLE").b), 0);
  EXPECT_EQ(ASCIItxtcompare(T("\x82").b, T("z").b), 1);

  EXPECT_EQ(except_blanks_equals(T("  xyz ").b, T("xyz").b), -1);
  EXPECT_EQ(except_blanks_equals(T("x y").b, T("xy").b), 0);
  EXPECT_EQ(except_blanks_equals(T("   ").b, T("").b), -1);
  EXPECT_EQ(cf_except_blanks_equals(T("Xyz").b, T(" xYZ").b), -1);

  EXPECT_EQ(cf_except_blanks_equal_suffix(T("NAME.TXT ").b, T(".txt").b), -1);
  EXPECT_EQ(cf_except_blanks_equal_suffix(T("TXT").b, T("NAME.TXT").b), 0);
  EXPECT_EQ(cf_except_blanks_equal_suffix(T("  ").b, T(" ").b), 0);
}

TEST(TextPrimitives, Pieces) {
  T t("xyz");
  deletech(t.b, 2);
  EXPECT_EQ(t.str(), "xz");
  T u("xyz");
  deletech(u.b, 3);
  EXPECT_EQ(u.str(), "xy");
  T v("xyz");
  deletech(v.b, 4);
  EXPECT_EQ(v.str(), "xyz");

  T p(".5");
  preceedwithchar('0', p.b);
  EXPECT_EQ(p.str(), "0.5");
  std::string long250(249, 'a');
  long250 += 'z';
  T q(long250);
  preceedwithchar('0', q.b);
  EXPECT_EQ(q.str(), "0" + std::string(249, 'a'));

  T d("NAME");
  extendtext(d.b, T(".txt").b);
  EXPECT_EQ(d.str(), "NAME");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.b + 1), 8), "NAME.txt");
}

TEST(TextPrimitives, Search) {
  EXPECT_EQ(finlfromstartpos(T("y").b, T("xyzy").b, 1), 2);
  EXPECT_EQ(finlfromstartpos(T("y").b, T("xyzy").b, 3), 4);
  EXPECT_EQ(finlfromstartpos(T("y").b, T("xyzy").b, 5), 0);
  EXPECT_EQ(finlfromstartpos(T("").b, T("xyzy").b, 1), 0);
  EXPECT_EQ(finlfromstartpos(T("y").b, T("xyzy").b, -3), 2);
}

TEST(TextPrimitives, PopIntoViewsCapsAt250) {
  allocate_run_state();
  while (main_depth > 0) pop_free();
  push_cstring("first");
  push_text(reinterpret_cast<const std::uint8_t*>(std::string(255, 'w').data()), 255);
  ctype_views(2);
  EXPECT_EQ(std::string(view(0)), "first");
  EXPECT_EQ(std::string(view(1)).size(), 250u);
  EXPECT_EQ(main_depth, 0);
}

TEST(TextPrimitives, FoldingTouchesLettersOnly) {
  T t("AbZ[\x82" "09");
  T lowered("");
  strtolowercase(t.b, lowered.b);
  EXPECT_EQ(lowered.str(), "abz[\x82" "09");
}

}  // namespace
