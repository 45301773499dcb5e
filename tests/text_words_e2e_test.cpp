// The text words typed at the prompt: comparisons, filters and transforms,
// positions, search and character codes. Each case runs a program and reads
// what it left on the main stack, top first. A last group calls the words
// directly to check the blocks behind the stack texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

// Runs `program` (lines separated by line ends) on a stack holding only the
// sentinel "#", then prints every item down to the sentinel, each followed by
// "|". Gives what the last line printed, less the sentinel and what follows;
// "<no sentinel>" when the sentinel was never reached (items left over).
std::string stack_after(const std::string& program) {
  // Only the last line is measured. Earlier lines, such as one that types a 252-character text, go
  // in front of the marker, so their output is ignored.
  const std::size_t cut = program.rfind('\n');
  const std::string head = cut == std::string::npos ? "" : program.substr(0, cut + 1);
  const std::string last = cut == std::string::npos ? program : program.substr(cut + 1);
  std::string pops;
  // Each round prints the top item, then pushes a bar and prints that. Fourteen rounds must cover
  // the sentinel as well, so a case may leave at most 13 items.
  for (int i = 0; i < 14; ++i) pops += " ( :| (";
  // Character 1 marks where the last line's own output starts.
  const std::string out = e2e::session(":#\n" + head + "'1' ( " + last + pops + "\n");
  // If the marker is missing, `from` is npos and the search for the sentinel fails too, so both
  // failures end in the same return.
  const std::size_t from = out.find('\x01');
  const std::size_t end = out.find("#|", from);
  if (from == std::string::npos || end == std::string::npos) return "<no sentinel>" + out;
  // The cut starts after the marker and stops before "#|", which keeps the bar of the deepest
  // item: "\x01n|y|#|" gives "n|y|". A result that itself held "#|" would be cut short there.
  return out.substr(from + 1, end - from - 1);
}

// A program and what stack_after or alone must return for it. The program text also feeds the name
// of the test.
struct Case {
  std::string program;
  std::string expected;
};

// gtest finds this overload by argument type and uses it to show the parameter in its messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.program; }

class TextWords : public ::testing::TestWithParam<Case> {};

TEST_P(TextWords, LeaveExactly) { EXPECT_EQ(stack_after(GetParam().program), GetParam().expected) << GetParam().program; }

// What "200 makebl 65 addcase" builds: a blank is 32, and 32 + 65 = 97 is 'a'. It must stay above
// the suites that use it.
const std::string a200 = std::string(200, 'a');

// Results read top first, so the last word's answer comes first. For :XYZ and :xyz, cfequal gives
// y, txtequal n and not_cfequal n, which is expected as "n|n|y|". The long rows put the only
// difference in character 200, so a comparison that stopped early would fail; 32 + 33 = 65 makes
// the 'A' text that cfequal must match with 'a'.
INSTANTIATE_TEST_SUITE_P(TruthAndEquality, TextWords, ::testing::Values(
    Case{"yes y no n rh_enabled", "n|n|n|y|y|"},
    Case{":abc :abc txtequal :abc :abd txtequal", "n|y|"},
    Case{"}} }} txtequal }} }} not_txtequal }} }} not_cfequal", "n|n|y|"},
    Case{":XYZ :xyz cfequal :XYZ :xyz txtequal :XYZ :xyz not_cfequal", "n|n|y|"},
    Case{"}xyz } :xyz cfequal }xyz } :XYZ cfequal_spfree", "y|n|"},
    Case{"}} }   } txtequal_spfree }} }} txtequal_spfree }x y} :xy txtequal_spfree", "n|y|y|"},
    Case{"}  xyz } :xyz txtequal_spfree }  xyz } :xYz txtequal_spfree", "n|y|"},
    Case{"} Xyz} :xYZ not_cfequal_spfree :x :y not_cfequal_spfree", "y|n|"},
    // Two texts of 200 characters differing in the last one only.
    Case{"200 makebl 65 addcase 199 makebl 65 addcase :b concat txtequal", "n|"},
    Case{"200 makebl 65 addcase 199 makebl 65 addcase :b concat not_txtequal", "y|"},
    Case{"200 makebl 65 addcase 199 makebl 65 addcase :B concat cfequal", "n|"},
    Case{"200 makebl 65 addcase 199 makebl 65 addcase :b concat txtcompare", "-1|"},
    Case{"200 makebl 65 addcase 200 makebl 33 addcase cfequal", "y|"}),
    named_by_input<&Case::program>);

// eqstart asks whether the deeper text begins with the top one, minding case, and drops both.
// lastchareq compares the last character of the deeper text with the first of the top one: xy and
// yz share 'y'. It and hassuffix keep the deeper text under the answer. hassuffix ignores case and
// outer blanks, but a blank or empty suffix gives n, as does one longer than the text.
INSTANTIATE_TEST_SUITE_P(StartEndAndLast, TextWords, ::testing::Values(
    Case{":abc }} eqstart :ab :abc eqstart :abc :ab eqstart :abc :AB eqstart", "n|y|n|y|"},
    Case{"200 makebl 65 addcase 150 makebl 65 addcase eqstart", "y|"},
    Case{":xy :yz lastchareq", "y|xy|"},
    Case{"}} :yz lastchareq :xy }} lastchareq", "n|xy|n||"},
    Case{"199 makebl :z concat :zq lastchareq", "y|" + std::string(199, ' ') + "z|"},
    Case{":NAME.TXT :.txt hassuffix", "y|NAME.TXT|"},
    Case{"}  name.txt  } } TXT } hassuffix", "y|  name.txt  |"},
    Case{":TXT :NAME.TXT hassuffix", "n|TXT|"},
    Case{"}   } }} hassuffix", "n|   |"},
    Case{"}  } }  } hassuffix", "n|  |"}),
    named_by_input<&Case::program>);

// The deeper text is the left operand. Unfolded, 'a' (97) is greater than 'B' (66); folded, it is
// less, so txtgreater and cfgreater disagree on the same pair. Character 130 is above 'z' (122)
// either way, which a signed comparison would get wrong.
INSTANTIATE_TEST_SUITE_P(Orderings, TextWords, ::testing::Values(
    Case{":x :y txtcompare :y :x txtcompare :x :x txtcompare", "0|1|-1|"},
    Case{":A :a txtcompare :A :a cfcompare :xy :x txtcompare }} :x txtcompare", "-1|1|0|-1|"},
    Case{":a :B txtgreater :a :B cfgreater :a :B cflessthan :a :B txtlessthan", "n|y|n|y|"},
    Case{":a :a txtgtorequal :a :a txtltorequal :b :a txtltorequal :b :a txtgtorequal", "y|n|y|y|"},
    Case{":a :A cfgtorequal :a :A cfltorequal :b :A cfltorequal :b :A cfgtorequal", "y|n|y|y|"},
    Case{"'130' :z txtgreater '130' :z cfgreater", "y|y|"}),
    named_by_input<&Case::program>);

// With fewer texts than a word takes, nothing changes: run on a stack
// holding only the program's own texts, printed top first.
std::string alone(const std::string& program) {
  // There is no sentinel here, since it would count as a text the tested word could take. Rounds
  // that find the stack empty still print their bar.
  std::string pops;
  for (int i = 0; i < 6; ++i) pops += " ( :| (";
  // The marker is printed before the program runs, so the stack is empty again when the program
  // starts.
  const std::string out = e2e::session("'1' ( " + program + pops + "\n");
  const std::size_t from = out.find('\x01');
  if (from == std::string::npos) return "<no output>" + out;
  // Takes the rest of the marker's line. With no line end after it, the subtraction gives a huge
  // count and substr stops at the end of the output.
  std::string shown = out.substr(from + 1, out.find('\n', from) - from - 1);
  // The next prompt follows on the same line.
  if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "   ") == 0) shown.erase(shown.size() - 3);
  while (!shown.empty() && shown.back() == '|') shown.pop_back();
  // With one text x the six rounds print "x||||||", and the loop above strips this to "x". An
  // empty text at the bottom of the stack would vanish in the same way, so cases here should not
  // rely on one.
  return shown;
}

// A second fixture, so that the same Case type runs through alone instead of stack_after.
class TooFewTexts : public ::testing::TestWithParam<Case> {};

TEST_P(TooFewTexts, ChangeNothing) { EXPECT_EQ(alone(GetParam().program), GetParam().expected) << GetParam().program; }

// Each row but the last gives its word one text fewer than it takes: repl needs four and gets
// three. The last row runs words that take one text on an empty stack, where none may push a
// result.
INSTANTIATE_TEST_SUITE_P(Words, TooFewTexts, ::testing::Values(
    Case{":x txtequal", "x"}, Case{":x lastchareq", "x"}, Case{":x hassuffix", "x"},
    Case{":x txtcompare", "x"}, Case{":x cfgreater", "x"}, Case{":x concat", "x"},
    Case{":x rmbl2", "x"}, Case{":x alignr", "x"}, Case{":x fixsuffix", "x"}, Case{":x setmaxlen", "x"},
    Case{":x :y substr", "y|x"}, Case{":x :y dell", "y|x"}, Case{":x :y insert", "y|x"},
    Case{":x :y overwrite", "y|x"}, Case{":x :y finl", "y|x"}, Case{":x :y :z repl", "z|y|x"},
    Case{":x ch", "x"}, Case{":x fromch", "x"}, Case{":x :y toch", "y|x"}, Case{":x :y intoch", "y|x"},
    Case{":a bothup", "a"}, Case{":a :b threeup", "b|a"}, Case{":a :b :c fourup", "c|b|a"},
    Case{"extractnumber rmbl reverse makebl hex hex2dec codes length tolen ascii getascii showcodes", ""}),
    named_by_input<&Case::program>);

// The same input shows how the filters differ: from -12.5e3, extractnumber leaves 1253 and
// extractnumberstuff -12.53. extractletters and keepletters both keep the blank in "a b1!", and
// keepdigitsletters keeps the 1 too. tostandardspace turns the bytes 9 and 31 into blanks but
// leaves 130. leftadjust also drops the blanks at the end, keeping only the inner one.
INSTANTIATE_TEST_SUITE_P(Filters, TextWords, ::testing::Values(
    Case{"}-12.5e3} extractnumber }-12.5e3} extractnumberstuff", "-12.53|1253|"},
    Case{":a@b.c keepdigitslettersalpha :a_b/c:d filterspecchars", "a_bcd|a@bc|"},
    Case{"}a b1!} extractletters }a b1!} keepletters }a b1!} keepdigitsletters", "a b1|a b|a b|"},
    Case{":1.2.3 removedot }   } rmbl }} rmbl }a b c} rmbl", "abc|||123|"},
    // The byte 130 belongs to no class; removedot and rmbl keep it.
    Case{"'130' :x concat :.y concat extractletters", "xy|"},
    Case{"'130' :x concat :.y concat removedot", "\x82xy|"},
    Case{"'9' :a concat '130' concat '31' concat tostandardspace", " a\x82 |"},
    Case{"}a b c} rmblupc }a b} }c d} rmbl2 }a b} }c d} rmbl2upc", "CD|AB|cd|ab|ABC|"},
    Case{":abc reverse }} reverse }  ab c  } leftadjust }   } leftadjust", "|ab c||cba|"}),
    named_by_input<&Case::program>);

// Results stop at 250 characters: 200 a's joined to 100 b's keep only 50 of the b's. makebl takes
// a negative number or a text that is no number as 0. alignr pads on the left and never shortens,
// so 1234 at width 3 stays whole.
INSTANTIATE_TEST_SUITE_P(JoinAndWidth, TextWords, ::testing::Values(
    Case{":ab :cd concat }} :cd concat :ab }} concat", "ab|cd|abcd|"},
    Case{"200 makebl 65 addcase 100 makebl 66 addcase concat", a200 + std::string(50, 'b') + "|"},
    Case{"}" + std::string(252, 'q') + "}\n:x concat tolen", "250|"},
    Case{"3 makebl 0 makebl 300 makebl tolen", "250||   |"},
    Case{"-5 makebl :x makebl", "||"},
    Case{":7 3 alignr :1234 3 alignr :x 300 alignr tolen", "250|1234|  7|"},
    Case{":x -3 alignr }} 2 alignr", "  |x|"},
    // A text past the cap cannot widen within it and stays as it is.
    Case{"}" + std::string(252, 'q') + "}\n255 alignr tolen", "252|"}),
    named_by_input<&Case::program>);

// Case changes touch letters only, so '[' (91), next after 'Z', stays. addcase adds to each byte
// modulo 256: 1 turns z (122) into '{' (123), and 256 changes nothing. In the long row 'a' becomes
// 'A' (65), then 'C' (67), then 'c'. setmaxlen treats a negative length as 0. rmsuffix leaves
// A.B.CDEF whole, and fixsuffix gives an empty or blank name no suffix.
INSTANTIATE_TEST_SUITE_P(InPlace, TextWords, ::testing::Values(
    Case{":aBc1[ uppercase :aBc1 upcm :AbC1[ lowercase :AbC1 lpcm", "abc1|abc1[|ABC1|ABC1[|"},
    Case{"'130' uppercase getascii", "130|"},
    Case{":a :b bothup :a :b :c threeup :a :b :c :d fourup", "D|C|B|A|C|B|A|B|A|"},
    Case{":a/b/ getbslashes }a\\b} getfslashes", "a/b|a\\b\\|"},
    Case{":xyz 1 addcase :xyz 256 addcase :yz{ -1 addcase :xyz -1 setmaxlen", "|xyz|xyz|yz{|"},
    Case{"200 makebl 65 addcase uppercase 2 addcase lowercase", std::string(200, 'c') + "|"},
    Case{":abcd 2 setmaxlen :ab 5 setmaxlen :abcd 0 setmaxlen :abcd -7 setmaxlen tolen", "0||ab|ab|"},
    Case{"}FILE.TXT  } rmsuffix :FILE rmsuffix :X.Y rmsuffix :A.B.CDEF rmsuffix }   } rmsuffix",
         "   |A.B.CDEF|X|FILE|FILE|"},
    Case{":NAME.TXT :.BMP fixsuffix :NAME :.BMP fixsuffix }} :.BMP fixsuffix }   } :.BMP fixsuffix",
         "   ||NAME.BMP|NAME.BMP|"},
    Case{"} name.txt } :.bmp fixsuffix", " name.bmp|"}),
    named_by_input<&Case::program>);

// Here upc and lpc change a character code on the var stack: 97 becomes 65 and back, while 200 is
// no letter and stays. The results are printed as the program runs, so they have no bar after
// them.
INSTANTIATE_TEST_SUITE_P(VarStackCodes, TextWords, ::testing::Values(
    Case{"^97 upc (v :; ( ^65 upc (v :; ( ^200 upc (v :; ( ^122 upc (v", "65;65;200;90"},
    Case{"^90 lpc (v :; ( ^97 lpc (v :; ( ^65 lpc (v :; ( upc lpc", "122;97;97;"}),
    named_by_input<&Case::program>);

// substr cuts the piece out and leaves the rest beneath it: PROGRAM 3 2 gives OG over PRRAM. A
// start below 1 counts as 1, one past the end as the last character, and a negative count as 0. An
// empty text leaves one empty item for a count of 1 but two for a count of 0. dell removes the
// piece without keeping it.
INSTANTIATE_TEST_SUITE_P(Pieces, TextWords, ::testing::Values(
    Case{":PROGRAM 3 2 substr", "OG|PRRAM|"},
    Case{":PROGRAM 6 10 substr", "AM|PROGR|"},
    Case{":PROGRAM 20 2 substr", "M|PROGRA|"},
    Case{":PROGRAM 3 0 substr", "|PROGRAM|"},
    Case{"}} 1 1 substr", "|"},
    Case{"}} 1 0 substr", "||"},
    Case{":PROGRAM 0 2 substr", "PR|OGRAM|"},
    Case{":PROGRAM -10 3 substr", "PRO|GRAM|"},
    Case{":PROGRAM 3 -2 substr", "|PROGRAM|"},
    Case{":PROGRAM 1 3 dell :PROGRAM 1 -3 dell :PROGRAM 5 500 dell", "PROG|PROGRAM|GRAM|"},
    Case{"250 makebl 1 249 dell tolen", "1|"}),
    named_by_input<&Case::program>);

// A position must name an existing character, from 1 to the length; position 8 in PROGRAM changes
// nothing rather than appending. An insert that would pass 250 is dropped whole: 200 + 60 stays at
// 200, while 200 + 50 fits exactly. overwrite never lengthens the text, so XYZ at 6 writes only
// XY.
INSTANTIATE_TEST_SUITE_P(InsertOverwrite, TextWords, ::testing::Values(
    Case{":PROGRAM :XY 1 insert :PROGRAM :XY 7 insert :PROGRAM :XY 8 insert", "PROGRAM|PROGRAXYM|XYPROGRAM|"},
    Case{"}} :XY 1 insert :PROGRAM :XY 0 insert :PROGRAM :XY -5 insert", "PROGRAM|PROGRAM||"},
    Case{"200 makebl 60 makebl 1 insert tolen 200 makebl 50 makebl 1 insert tolen", "250|200|"},
    Case{":PROGRAM :XYZ 6 overwrite :PROGRAM :XYZ 8 overwrite :PROGRAM :XYZ 1 overwrite", "XYZGRAM|PROGRAM|PROGRXY|"},
    Case{":PROGRAM :XYZ 0 overwrite :PROGRAM :XYZ -1 overwrite :PROGRAM }} 3 overwrite", "PROGRAM|PROGRAM|PROGRAM|"}),
    named_by_input<&Case::program>);

// Both words leave the position on top of the text, 0 when nothing is found; RA stands at 5 in
// PROGRAM. repl changes only the first match from the start given: ABAB from 2 gives ABx and 3. In
// the last row 202 - 2 + 60 = 260 is past the cap, so the length stays 202 though the position is
// 201.
INSTANTIATE_TEST_SUITE_P(FindReplace, TextWords, ::testing::Values(
    Case{":PROGRAM :RA 1 finl", "5|PROGRAM|"},
    Case{":PROGRAM :RA 6 finl", "0|PROGRAM|"},
    Case{":PROGRAM }} 1 finl :x :xy 1 finl", "0|x|0|PROGRAM|"},
    Case{":PROGRAM :RA 0 finl :PROGRAM :P -7 finl", "1|PROGRAM|5|PROGRAM|"},
    Case{":PROGRAM :RA 1 :XYZ repl", "5|PROGXYZM|"},
    Case{":PROGRAM :RA 1 :XY repl", "5|PROGXYM|"},
    Case{":PROGRAM :RA 1 }} repl :PROGRAM :ZZ 1 :XY repl", "0|PROGRAM|5|PROGM|"},
    Case{":PROGRAM :RA 0 :xy repl :PROGRAM :RA -3 :x repl", "5|PROGxM|5|PROGxyM|"},
    Case{":ABAB :AB 2 :x repl :ABAB :AB 1 :x repl", "1|xAB|3|ABx|"},
    // Past the cap the text stays, the position is still given.
    Case{"200 makebl :RA concat :RA 1 60 makebl repl ( :; ( tolen", "201;202|"}),
    named_by_input<&Case::program>);

// Outside the text, ch gives an empty text, chn 0 and fromch -1, and the writing words change
// nothing. toch uses only the first character of its text. Codes are taken modulo 256: 321 - 256
// and -191 + 256 are both 65, an 'A'. getascii gives 32 for an empty text.
INSTANTIATE_TEST_SUITE_P(Characters, TextWords, ::testing::Values(
    Case{":PROGRAM 0 ch :PROGRAM 8 ch :PROGRAM 1 ch", "P|PROGRAM||PROGRAM||PROGRAM|"},
    Case{":P 0 chn :P 2 chn :P 1 chn", "80|P|0|P|0|P|"},
    Case{":P 0 fromch :P 2 fromch :P 1 fromch '200' 1 fromch", "200|\xC8|80|P|-1|P|-1|P|"},
    Case{":PROGRAM }} 2 toch", "P\nOGRAM|"},
    Case{":PROGRAM :xyz 2 toch :PROGRAM :x 8 toch :PROGRAM :x 0 toch", "PROGRAM|PROGRAM|PxOGRAM|"},
    Case{":PROGRAM 321 1 intoch :PROGRAM 66 7 tochn :PROGRAM 66 -1 tochn", "PROGRAM|PROGRAB|AROGRAM|"},
    Case{":abc length }} tolen :abc tolen", "3|0|3|abc|"},
    Case{"}  ab} '9' concat }cd } concat countwords }} countwords", "0||2|  ab\tcd |"},
    Case{"}} getascii :A getascii '200' getascii 321 ascii -191 ascii", "A|A|200|65|32|"}),
    named_by_input<&Case::program>);

// codes replaces a text by its character codes, the first character's nearest the top, with their
// count above them. showcodes prints them instead and leaves nothing. For 250 blanks the items far
// outnumber the closing pops, so the program defines a loop, d, that prints them and so uncovers
// the sentinel.
INSTANTIATE_TEST_SUITE_P(Codes, TextWords, ::testing::Values(
    Case{":AB codes", "2|65|66|"},
    Case{"}} codes", "0|"},
    Case{"'200' :A concat showcodes", "200 65 "},
    Case{"//sublime d for// ( |next super|\n250 makebl codes ( :; ( 250 d", "250;" + [] {
           // d prints the items with nothing between them, so the expected text is "32" 250 times
           // over.
           std::string codes;
           for (int i = 0; i < 250; ++i) codes += "32";
           return codes;
         }()},
    Case{"250 makebl length", "250|" + std::string(250, ' ') + "|"}),
    named_by_input<&Case::program>);

// hex writes a sign and a magnitude, not two's complement: -255 is -FF. hex2dec wraps at 32 bits,
// so 100000000 gives 0 and FFFFFFFF gives -1. It does not reject other characters: G is 71 - 55 =
// 16, @ is 64 - 48 = 16, and byte 200 counts as -56, giving -56 - 48 = -104. For +1 the '+' is 43
// - 48 = -5, and -5 * 16 + 1 = -79.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, TextWords, ::testing::Values(
    Case{"255 hex -255 hex 0 hex", "0|-FF|FF|"},
    Case{"-2147483648 hex 2147483647 hex -1 hex", "-1|7FFFFFFF|-80000000|"},
    Case{":FF hex2dec :ff hex2dec -10 hex2dec 100000000 hex2dec", "0|-16|255|255|"},
    Case{"}} hex2dec :- hex2dec :FFFFFFFF hex2dec :-80000000 hex2dec", "-2147483648|-1|0|0|"},
    Case{":G hex2dec :@ hex2dec '200' hex2dec :+1 hex2dec", "-79|-104|16|16|"}),
    named_by_input<&Case::program>);

}  // namespace

namespace {

// Called directly, every text word leaves each stack text inside its own
// block and frees every block it drops.
struct BlockCase {
  std::vector<std::string> texts;  // pushed deepest first
  // Called straight from the test, without the prompt, so the stack can be inspected right after
  // the word.
  void (*word)();
  // Rows may share a name, as the makebl rows do, yet gtest needs distinct test names, so the
  // naming helper must tell them apart.
  const char* name;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class TextWordBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TextWordBlocks, StayInsideAndFreeTheirBlocks) {
  // The stacks must exist and be empty before the blocks are counted, or leftovers freed later
  // would upset the balance.
  korva::allocate_run_state();
  while (korva::main_depth > 0) korva::pop_free();
  const auto before = lang::blocks_in_use();
  // The last text in the list ends up on top, as if typed last.
  for (const auto& t : GetParam().texts)
    korva::push_text(reinterpret_cast<const std::uint8_t*>(t.data()), t.size());
  GetParam().word();
  for (std::int32_t i = 1; i <= korva::main_depth; ++i) {
    const lang::Addr a = korva::main_slot(i);
    EXPECT_TRUE(lang::is_live_block(a)) << GetParam().name << " slot " << i;
    // The block must hold the count byte plus the characters: a text of 250 needs at least 251
    // bytes.
    EXPECT_GE(lang::block_size(a), korva::text_at(a)[0] + 1u) << GetParam().name << " slot " << i;
  }
  while (korva::main_depth > 0) korva::pop_free();
  // With the stack emptied again, a block the word forgot to free leaves the count too high.
  EXPECT_EQ(lang::blocks_in_use(), before) << GetParam().name;
}

// Two characters past the 250 cap, but still within what a one-byte count can hold.
const std::string long252(252, 'q');

// The rows favour the edges where a length or position could leave the block: negative numbers,
// the smallest 32-bit integer, and texts at or past the cap.
INSTANTIATE_TEST_SUITE_P(Words, TextWordBlocks,
                         ::testing::Values(BlockCase{{"abc", "-1"}, korva::word_setmaxlen, "setmaxlen"},
                                           BlockCase{{"-9"}, korva::word_makebl, "makebl"},
                                           BlockCase{{"300"}, korva::word_makebl, "makebl"},
                                           BlockCase{{long252, "255"}, korva::word_alignr, "alignr"},
                                           BlockCase{{"x", "40"}, korva::word_alignr, "alignr"},
                                           BlockCase{{long252, "zz"}, korva::word_concat, "concat"},
                                           BlockCase{{"PROGRAM", "3", "-4"}, korva::word_substr, "substr"},
                                           BlockCase{{"PROGRAM", "-2147483648", "250"}, korva::word_substr, "substr"},
                                           BlockCase{{"PROGRAM", "2", "-4"}, korva::word_dell, "dell"},
                                           BlockCase{{"PROGRAM", "XY", "0"}, korva::word_insert, "insert"},
                                           BlockCase{{"PROGRAM", "XY", "2"}, korva::word_insert, "insert"},
                                           BlockCase{{"PROGRAM", "XYZ", "-3"}, korva::word_overwrite, "overwrite"},
                                           BlockCase{{"PROGRAM", "RA", "-5"}, korva::word_finl, "finl"},
                                           BlockCase{{"PROGRAM", "RA", "-5", "LONGER"}, korva::word_repl, "repl"},
                                           BlockCase{{long252, "q", "1", "qq"}, korva::word_repl, "repl"},
                                           BlockCase{{"NAME.TXT", ".BMP"}, korva::word_fixsuffix, "fixsuffix"},
                                           BlockCase{{"a b", "c d"}, korva::word_rmbl2upc, "rmbl2upc"},
                                           BlockCase{{"AB"}, korva::word_codes, "codes"},
                                           BlockCase{{"-2147483648"}, korva::word_hex, "hex"},
                                           BlockCase{{"xy", "yz"}, korva::word_lastchareq, "lastchareq"},
                                           BlockCase{{"xy", "yz"}, korva::word_txtcompare, "txtcompare"}),
    named_by_input<&BlockCase::name>);

}  // namespace
