// The built-in vocabulary: its order, compile flags and lookups.
#include <gtest/gtest.h>

#include <string>

#include "core/startup.hpp"
#include "core/word_table.hpp"
#include "text/text_primitives.hpp"

namespace {

using namespace korva;

class WordTable : public ::testing::Test {
 protected:
  // Runs once for the suite: the state is allocated before the words are registered into it, and
  // the tests then share that one table and only read it.
  static void SetUpTestSuite() {
    allocate_start_up_state();
    register_builtin_words();
  }
  // Gives the negated table index, or 0 when the lookup finds nothing: index 121 for "add" comes
  // back as -121. The name is lowered first, which is why "ADD" and "Add" give the same number.
  static std::int32_t funcnum(const char* name) {
    std::uint8_t t[260], lowered[260];
    set_text(t, name);
    lower_text(t, lowered);
    const std::int32_t i = find_builtin(lowered);
    return i > 0 ? -i : 0;
  }
};

TEST_F(WordTable, HoldsTheWholeVocabularyInOrder) {
  EXPECT_EQ(builtin_count, 907);
  const std::pair<const char*, std::int32_t> cases[] = {
      {"vlots", -1}, {"mul4", -83}, {"isbasis", -743}, {"exit", -314}, {"rme", -688},
      {"add", -121}, {"//sublime", -71}, {"rh_enabled", -907}, {"ADD", -121}, {"Add", -121}};
  for (const auto& [name, n] : cases) EXPECT_EQ(funcnum(name), n) << name;
  EXPECT_EQ(funcnum("nosuchword"), 0);
}

TEST_F(WordTable, FortyCompileTimeWords) {
  int count = 0;
  std::string builtin_names;
  // Word indices start at 1 and run up to builtin_count itself.
  for (std::int32_t i = 1; i <= builtin_count; ++i) {
    if (!builtin_compile_flags[static_cast<std::size_t>(i)]) continue;
    ++count;
    const std::uint8_t* n = builtin_name(i);
    builtin_names += std::string(reinterpret_cast<const char*>(n + 1), n[0]) + " ";
  }
  EXPECT_EQ(count, 40);
  EXPECT_NE(builtin_names.find("for// "), std::string::npos);
  EXPECT_NE(builtin_names.find("**** "), std::string::npos);
  EXPECT_NE(builtin_names.find("var "), std::string::npos);
}

TEST_F(WordTable, ExitAndRmeHoldTheirRoutineInWordZero) {
  // An ordinary word's code field starts with the built-in runner; exit and
  // rme run as primitives of their own.
  const auto runner = lang::rd32(builtin_code_field(121));
  // The indices are those checked in the vocabulary test: 314 is exit, 688 is rme, and 1 and 121
  // are ordinary words.
  EXPECT_NE(lang::rd32(builtin_code_field(314)), runner);
  EXPECT_NE(lang::rd32(builtin_code_field(688)), runner);
  EXPECT_EQ(lang::rd32(builtin_code_field(1)), runner);
}

TEST_F(WordTable, BytesAboveAsciiCompareExactly) {
  // A counted text of two characters, 0xC4 and 'a'; -1 is the lookup's answer for no match.
  std::uint8_t t[8] = {2, 0xC4, 'a', 0}, lowered[260];
  lower_text(t, lowered);
  EXPECT_EQ(find_builtin(lowered), -1);
}

}  // namespace
