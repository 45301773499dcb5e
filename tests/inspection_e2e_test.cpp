// Funcnums, warp addresses, indirect calls and `uncomputer` through the real
// varno234.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e.hpp"

namespace {

// Transcript of typed lines without the prompts and the lines typed there.
std::string printed(const std::string& typed) {
  const std::string t = e2e::session(typed);
  std::string out;
  std::size_t start = 0;
  while (start < t.size()) {
    std::size_t end = t.find('\n', start);
    if (end == std::string::npos) end = t.size();
    const std::string line = t.substr(start, end - start);
    // A prompt is exactly three spaces, alone or with the typed text behind them. The lone space
    // that stk prints for an empty stack and a line of five spaces stay in, but output starting
    // with exactly three spaces would be dropped as well.
    const bool prompt = line.rfind("   ", 0) == 0 && (line.size() == 3 || line[3] != ' ');
    if (!prompt) out += line + "\n";
    start = end + 1;
  }
  return out;
}

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  // Stepping by one character counts overlapping matches too: aa is found twice in aaa.
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// Two ways to the same address are compared by subtracting, so 0 means that they agree. The word
// one copies the top, which makes sq a square: 3 and 2 give 9 and 4. After setwarpaddress sq runs
// tw's body, and 5 gives 5 + 5 = 10 instead of 25. The same on a built-in changes nothing: 7 2 add
// still gives 9, not the 5 of sub.
TEST(Inspection, NamesFuncnumsAndWarpAddressesAgree) {
  struct Case {
    const char* what;
    std::string typed, out;
  } cases[] = {
      {"warpaddress, where and ? agree, in any case",
       ":add warpaddress :ADD where sub pop :Add ? :add warpaddress sub pop\n", "0\n0\n"},
      {"funcnum2warpaddress of a built-in's funcnum",
       ":add getfuncnum funcnum2warpaddress :add warpaddress sub pop\n", "0\n"},
      {"funcnum2warpaddress of a definition's funcnum",
       "//sublime sq one mul super|\n:sq getfuncnum funcnum2warpaddress :sq warpaddress sub pop :sq getfuncnum pop\n",
       "0\n1\n"},
      {"the newest of two definitions", "//sublime x super| //sublime x super|\n:x getfuncnum pop\n", "2\n"},
      {"a name found nowhere", ":nowhere warpaddress pop :nowhere getfuncnum pop\n", "-1\n0\n"},
      {"funcnum2warpaddress pushes nothing out of range",
       "5 0 funcnum2warpaddress 99 funcnum2warpaddress -5000 funcnum2warpaddress -2147483648 funcnum2warpaddress "
       "pop stk\n",
       "5\n \n"},
      {"hyperconnect runs the word", "7 8 :add ? hyperconnect pop\n", "15\n"},
      {"h and warp run definitions", "//sublime sq one mul super|\n3 :sq where h 2 :sq where warp pop pop\n",
       "4\n9\n"},
      {"hyperconnect of -1 and 0 does nothing", "5 -1 h 0 hyperconnect pop stk\n", "5\n \n"},
      {"setwarpaddress re-points a definition",
       "//sublime sq one mul super| //sublime tw one add super|\n"
       ":sq getfuncnum :tw where setwarpaddress 5 sq pop :sq where :tw where sub pop\n",
       "10\n0\n"},
      {"setwarpaddress leaves built-ins alone",
       ":add getfuncnum :sub ? setwarpaddress 7 2 add pop 0 :sub ? setwarpaddress 1 2 add pop\n", "9\n3\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(printed(c.typed), c.out) << c.what;
}

// Each row calls or stores an address that is not a word's code field, with 3 pop behind it. A 3
// in the output would mean that the line went on after the refusal.
TEST(Inspection, AnythingButACodeFieldIsRefused) {
  const std::string refused = " IS NO WARP ADDRESS. NOTHING IS CALLED.  \n";
  struct Case {
    const char* what;
    std::string typed, word;
  } cases[] = {
      {"a small number", "1 2 12345 h 3 pop\n", "H: 12345"},
      {"the routine word behind a built-in's code field", "1 2 :add ? 4 add warp 3 pop\n", "WARP: "},
      {"a cell inside a definition", "//sublime sq one mul super|\n1 2 :sq ? 4 add hyperconnect 3 pop\n",
       "HYPERCONNECT: "},
      {"setwarpaddress to data", "//sublime sq one mul super|\n1 :sq getfuncnum 12345 setwarpaddress 3 pop\n",
       "SETWARPADDRESS: 12345"},
  };
  for (const auto& c : cases) {
    // The abort empties the stacks and drops the rest of the line.
    const std::string out = printed(c.typed + "stk 2 sq pop\n");
    // The message has to come first. Two rows stop at the colon because the number there is
    // computed from an address.
    EXPECT_EQ(out.rfind("  " + c.word, 0), 0u) << c.what << ": " << out;
    const auto end = out.find(refused);
    ASSERT_NE(end, std::string::npos) << c.what;
    const std::string after = out.substr(end + refused.size());
    // The lone space is stk finding nothing left. Then 2 sq gives 4 in the rows that defined sq;
    // in the others sq is unknown and the complaint follows.
    EXPECT_TRUE(after == " \n4\n" || after == " \n     \nHEAL THIS PLS\n") << c.what << ": " << after;
  }
}

// The per-character converter calls through an address as hyperconnect
// does: word 1 of add's code field (its routine) is refused before anything
// runs, and the abort ends the definition.
TEST(Inspection, ConverterCallsOnlyCodeFields) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, "draun/draunian/C2.TXT", "ab\n");
  // The same address is computed twice: the second line prints it, then zconv hands it to txt2new,
  // whose message must name that number.
  const std::string t = e2e::session(
      "//sublime zconv :c2 :add ? 4 add txt2new :after-conv pop super|\n:add ? 4 add pop zconv\nreturnstk\n", opt);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(t, m, std::regex("\n([0-9]+)\n\n  NOT A CODE FIELD: ([0-9]+)  \n"))) << t;
  EXPECT_EQ(m[1], m[2]);
  // The echo of the typed definition has a space after after-conv, so only printed output could
  // match with the newline.
  EXPECT_EQ(t.find("after-conv\n"), std::string::npos) << t;
  EXPECT_NE(t.find("   returnstk\n \n"), std::string::npos) << t;
}

TEST(Inspection, UncomputerDescribesWords) {
  const std::string add = printed(":add getfuncnum pop :add ? pop\n:add uncomputer\n");
  const std::string funcnum = add.substr(0, add.find('\n'));
  // Starts behind the first newline and runs up to the second: with a funcnum of 3 characters the
  // address starts at index 4.
  const std::string warp = add.substr(funcnum.size() + 1, add.find('\n', funcnum.size() + 1) - funcnum.size() - 1);
  EXPECT_EQ(add, funcnum + "\n" + warp +
                     "\nThis is a basic function\nIts funcnum  (used by getfuncnum setwarpaddress)  is: " + funcnum +
                     "\nAnd its code/performable address is: " + warp + "\n");

  // The first line is 62 characters with its newline; what follows it is left unchecked.
  EXPECT_EQ(printed(":super| uncomputer\n").substr(0, 62),
            "This is a basic function,  with compile-time behaviour,  too.\n");
  EXPECT_EQ(printed(":nowhere uncomputer\nuncomputer\n"), "Hm...\n");

  // Eleven cells of 4 bytes make the 44. The number 12 takes four of them, a marker, the length 2
  // and the codes 49 and 50, and hi takes four more the same way.
  const std::string sq = printed("//sublime sq 12 :hi mul super|\n:sq where pop :sq uncomputer\n");
  const std::string sq_warp = sq.substr(0, sq.find('\n'));
  EXPECT_NE(sq.find("This is a defined function or somethin'.\n"
                    "The compiled size of this function is listed as: 44(11 * 32 bits)\n"
                    "The performable address (WARPADDRESS) of its first code byte is: " +
                    sq_warp + "\n (so, you can also use   " + sq_warp +
                    " hyperconnect  to call on this program) \n"
                    "And its  funcnum (used by SETWARPADDRESS)  is 1\n"
                    "Here are its hyperconnectors etc:\n"),
            std::string::npos)
      << sq;
  EXPECT_NE(sq.find(" dancers     \n     "), std::string::npos);
  EXPECT_NE(sq.find("  NUM ,       2 ,       49('1') ,       50('2') ,       "), std::string::npos);
  EXPECT_NE(sq.find("  STR ,       2 ,       104('h') ,       105('i') ,       "), std::string::npos);
  // The finish cell ends the line of cells and stands on a line of its own.
  EXPECT_TRUE(std::regex_search(sq, std::regex(" ,            \n[0-9]+ dancing_completed  \n \n"))) << sq;
}

// Seventy words pass 68 once and stay far below 136, so one pause is due.
TEST(Inspection, LongListingsPauseEvery68Words) {
  std::string body;
  for (int i = 0; i < 70; ++i) body += " pop";
  const std::string out = printed("//sublime long" + body + " super|\n:long uncomputer\n");
  EXPECT_EQ(count(out, "\nPress a key to see more."), 1u);
  EXPECT_NE(out.find(" dancing_completed"), std::string::npos);
}

}  // namespace
