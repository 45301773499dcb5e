// The scene library's words typed at the prompt: `zuq_atect` lists a folder
// tree page by page and resets the library; the other four do nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "scene3d/colour.hpp"
#include "scene3d/scene_maths.hpp"
#include "scene3d/shapes.hpp"
#include "stacks/main_stack.hpp"
#include "tests/e2e.hpp"
#include "text/text_primitives.hpp"

namespace {

std::string listing_line(unsigned size, const std::string& path) { return "\t" + std::to_string(size) + "\t  " + path + "\n"; }

TEST(SceneWordsE2E, ListsAFolderTreeFolderFirst) {
  const auto root = e2e::fresh_root();
  e2e::put_file(root, "tree/b.txt", "hello");
  e2e::put_file(root, "tree/a/deep.txt", "xy");
  e2e::Options opt;
  opt.root = root;
  const std::string out = e2e::session(":\\tree zuq_atect\n:nothere zuq_atect\n7 (\n", opt);
  const std::string expected = listing_line(0, "\\tree") + listing_line(0, "\\tree/a") +
                               listing_line(2, "\\tree/a/deep.txt") + listing_line(5, "\\tree/b.txt");
  EXPECT_NE(out.find(":\\tree zuq_atect\n" + expected + "   :nothere zuq_atect\n   7 (\n7"), std::string::npos) << out;
}

TEST(SceneWordsE2E, PagesEveryTwentyOneLinesAndStops) {
  const auto root = e2e::fresh_root();
  for (int i = 10; i < 35; ++i) e2e::put_file(root, "many/f" + std::to_string(i), "z");
  e2e::put_file(root, "stop/a", "");
  e2e::put_file(root, "stop/xxxxx", "");
  e2e::put_file(root, "stop/z", "");
  e2e::Options opt;
  opt.root = root;
  const std::string prompt = "      t o u c h   s p a c e    f o r     m o r e ";

  // Any key but the blank ends the walk after 21 lines.
  std::string out = e2e::after_banner(e2e::korva(":\\many zuq_atect\nq\n", opt).out);
  EXPECT_NE(out.find(listing_line(1, "\\many/f29") + prompt + "\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("f30"), std::string::npos);

  // The blank starts a new page under the heading.
  out = e2e::after_banner(e2e::korva(":\\many zuq_atect\n \n", opt).out);
  EXPECT_NE(out.find(prompt + "CFOLDER: SEE FULL CONTENTS OF A FOLDER\n\n" + listing_line(1, "\\many/f30")),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(listing_line(1, "\\many/f34")), std::string::npos);

  // A name "xxxxx" ends the walk after its own line.
  out = e2e::session(":\\stop zuq_atect\n", opt);
  EXPECT_NE(out.find(listing_line(0, "\\stop/xxxxx")), std::string::npos) << out;
  EXPECT_EQ(out.find("\\stop/z"), std::string::npos);
}

TEST(SceneWordsE2E, TheOtherWordsAndAnEmptyStackDoNothing) {
  const std::string out =
      e2e::session("zuq_atect 5 zuq_atect_start zuq_atect_display zuq_atect_complete zuq_atect_init_test (\n");
  EXPECT_NE(out.find("zuq_atect_init_test (\n5"), std::string::npos) << out;
}

// Called directly: the text is cut to 250 characters in view 0, the stack
// empties, the constants return and a fresh ten-item list is built.
TEST(SceneWords, ZuqAtectResetsTheLibrary) {
  korva::allocate_run_state();
  while (korva::main_has(1)) korva::pop_free();
  const std::string name = "no_such_folder_" + std::string(285, 'q');
  korva::push_text(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
  korva::maths_pi = 0;
  korva::maths_tables_built = 1;
  korva::colour_mask_7bit = 0;
  korva::shape_pi = 0;
  korva::word_zuq_atect();
  EXPECT_FALSE(korva::main_has(1));
  EXPECT_EQ(std::string(korva::view(0)), name.substr(0, 250));
  EXPECT_EQ(korva::maths_pi, 3.1415926535);
  EXPECT_EQ(korva::maths_tables_built, 0);
  EXPECT_EQ(korva::colour_mask_7bit, 0xfefeffu);
  EXPECT_EQ(korva::shape_pi, 3.1415926535);
  ASSERT_NE(korva::maths_test_list, nullptr);
  EXPECT_EQ(korva::maths_test_list->count, 10);
  EXPECT_EQ(korva::maths_test_list->head->value, 1);
  EXPECT_EQ(korva::maths_test_list->tail->value, 10);
  korva::word_zuq_atect();  // empty stack: nothing
  EXPECT_EQ(korva::maths_test_list->count, 10);
}

}  // namespace
