// The file and folder words through the real varno234, on files of a drive
// C: of the test's own.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/drive.hpp"
#include "tests/e2e.hpp"

namespace {

namespace fs = std::filesystem;

using fixtures::Drive;
constexpr const char* kHome = Drive::kHome;

const std::string kHtmlHead =
    "<html>\r\n<head>\r\n<title>page</title>\r\n"
    "<body bgcolor=\"#FFFFFF\" text=\"#000000\"\r\n"
    "link=\"#0000FF\" vlink=\"#0000FF\"\r\n"
    "alink=\"#0000FF\">\r\n\r\n<font "
    "face=\"Courier New, Courier, Arial\" size=\"3\">\r\n";
const std::string kHtmlFoot =
    "\r\n\r\n\r\n<p>&nbsp;</p><p>&nbsp;</p>\r\n"
    "<p>&nbsp;</p></font>\r\n</body>\r\n"
    "</html>\r\n\r\n\r\n";

TEST(FileWords, TohtmlMakesEmptyLinesParagraphs) {
  const Drive d;
  struct Case {
    std::string text, body;
  };
  const Case cases[] = {
      {"a\r\n\r\nb\r\n", "a\r\n\r\n<p>&nbsp;</p>\r\nb\r\n"},
      {"a\rb\nc", "a\r\nb\r\nc"},  // a lone CR or LF is a line end too
      {"x<y&z", "x<y&z"},          // nothing is escaped
      {"a\r\n\r\n\r\nb", "a\r\n\r\n<p>&nbsp;</p>\r\n\r\nb"},
      {"cut\xFFhere", "cut"},
  };
  for (const auto& c : cases) {
    d.put("page.txt", c.text);
    d.run(":page tohtml");
    EXPECT_EQ(d.get("page.htm"), kHtmlHead + c.body + kHtmlFoot) << c.text;
  }
}

TEST(FileWords, TohtmlWithoutInputMakesNoPage) {
  const Drive d;
  EXPECT_EQ(d.run(":left :missing tohtml pop"), "left\n");
  EXPECT_FALSE(d.has("missing.htm"));
  // An empty name stays where it was.
  EXPECT_EQ(d.run(":left }} tohtml :empty concat pop pop"), "empty\nleft\n");
}

TEST(FileWords, JoiningCopiesEveryInputThatOpens) {
  const Drive d;
  d.put("a.txt", "one\r\ntwo");
  d.put("b.txt", "three\rfour\n");
  d.put("c.txt", "five\r\n");
  struct Case {
    std::string input, out;
  };
  const Case cases[] = {
      {":a.txt :b.txt :out appendix", "one\r\ntwothree\r\nfour\r\n"},
      {":a.txt :none :out appendix", "one\r\ntwo"},
      {":c.txt :a.txt :b.txt :out tripendix", "five\r\none\r\ntwothree\r\nfour\r\n"},
      {":c.txt :none }} :c.txt :out quadrupendix", "five\r\nfive\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(d.run(":left " + c.input + " pop"), "left\n") << c.input;
    EXPECT_EQ(d.get("out"), c.out) << c.input;
    fs::remove(d.root / kHome / "out");
  }
  // A first input that does not open writes nothing; all texts are taken.
  EXPECT_EQ(d.run(":left :none :a.txt :b.txt :out tripendix pop"), "left\n");
  EXPECT_FALSE(d.has("out"));
  // Too few texts: nothing happens.
  EXPECT_EQ(d.run(":a.txt :out appendix pop pop"), "out\na.txt\n");
}

TEST(FileWords, File2upcFoldsOnlyLetters) {
  const Drive d;
  d.put("in.txt", "abc xyz\r\n\xE4\xFC{}\rq");
  EXPECT_EQ(d.run(":left :in.txt :up.txt file2upc pop"), "left\n");
  EXPECT_EQ(d.get("up.txt"), "ABC XYZ\r\n\xE4\xFC{}\r\nQ");
  EXPECT_EQ(d.run(":left :none :never.txt file2upc pop"), "left\n");
  EXPECT_FALSE(d.has("never.txt"));
}

TEST(FileWords, Txt2newRunsTheWordOnEveryCharacter) {
  const Drive d;
  d.put("doc.TXT", "ab c\r\nd");
  d.run(":doc :uppercase warpaddress txt2new");
  EXPECT_EQ(d.get("doc.NEW"), "AB C\r\nD");
  // A definition works the same; line ends reach it as line feeds.
  d.run("//sublime star rm :* super|\n:doc :star warpaddress txt2new");
  EXPECT_EQ(d.get("doc.NEW"), "******");
  d.run("//sublime star2 :x concat super|\n:doc :star2 warpaddress txt2new");
  EXPECT_EQ(d.get("doc.NEW"), "ab c\r\nd");
  // No warp address or no name: nothing is made, both texts are taken.
  fs::remove(d.root / kHome / "doc.NEW");
  EXPECT_EQ(d.run(":left :doc :0 txt2new :left }} :uppercase warpaddress txt2new pop pop"), "left\nleft\n");
  EXPECT_FALSE(d.has("doc.NEW"));
}

TEST(FileWords, Txt2newSurvivesAWordThatFails) {
  const Drive d;
  d.put("doc.TXT", std::string(50, 'x'));
  const std::string shown = d.run(":doc :12345 txt2new\n:after pop");
  EXPECT_TRUE(shown.ends_with("after\n")) << shown;
  // A conversion whose word itself converts leaves the outer input alone.
  d.put("in.TXT", "abc");
  d.put("other.TXT", "zz");
  d.run("//sublime inner :other :uppercase warpaddress txt2new super|\n:in :inner warpaddress txt2new");
  EXPECT_EQ(d.get("in.NEW"), "abc");
  EXPECT_FALSE(d.has("other.NEW"));
}

TEST(FileWords, CountlinesCountsLinesWordsAndCharacters) {
  const Drive d;
  struct Case {
    std::string text, counts;
  };
  const Case cases[] = {
      {"ab cd\r\n", "6\n2\n1\n"},
      {"ab cd", "5\n1\n0\n"},
      {"a\tb  c\r\n\r\nd\re\n", "12\n4\n4\n"},
      {"", "0\n0\n0\n"},
      {"x\xFFyz", "1\n0\n0\n"},
  };
  for (const auto& c : cases) {
    d.put("count.txt", c.text);
    EXPECT_EQ(d.run(":count.txt countlines pop pop pop"), c.counts) << c.text;
  }
  EXPECT_EQ(d.run(":missing countlines pop pop pop"), "0\n0\n0\n");
  EXPECT_EQ(d.run("}} countlines pop pop pop"), "0\n0\n0\n");
}

TEST(FileWords, AlreadyfileAndShowhex) {
  const Drive d;
  d.put("here.txt", "x");
  fs::create_directories(d.root / kHome / "folder");
  EXPECT_EQ(d.run(":here.txt alreadyfile pop :HERE.TXT alreadyfile pop :gone alreadyfile pop :folder alreadyfile pop"),
                  "y\ny\nn\nn\n");
  EXPECT_EQ(d.run(":left }} alreadyfile :empty concat pop pop"), "empty\nleft\n");
  EXPECT_EQ(d.run("}Az 09~} showhex :|| pop"), "41 7A 20 30 39 7E ||\n");
}

// A name holding a control byte names no file; a NUL in it is not its end
// ("sec<NUL>.txt" is not "sec"). The names come from a program text, which
// carries any byte.
TEST(FileWords, ControlBytesInANameNameNoFile) {
  using namespace std::string_literals;
  const Drive d;
  d.put("sec", "secret\r\n");
  d.put("T.TXT",
        "}sec\0.txt} alreadyfile pop }sec\x01} alreadyfile pop }sec} alreadyfile pop\r\n"
        "}sec\0.txt} }new\x01.txt} file2upc }sec} }new\0.txt} file2upc\r\n"s);
  e2e::Options opt = d.options();
  opt.args = {"t"};
  const std::string shown = e2e::transcript(e2e::korva("", opt).out);
  EXPECT_NE(shown.find("n\nn\ny\n"), std::string::npos) << shown;
  EXPECT_EQ(std::distance(fs::directory_iterator(d.root / kHome), fs::directory_iterator()), 2) << "nothing written";
}

// A name that a word lengthens (name.TXT, name.htm) keeps its zero byte:
// "a<NUL>b" is no shorter name "a", and names no file.
TEST(FileWords, ANameHoldingAZeroByteIsNotCutThere) {
  const std::string a_zero_b = ":a '' concat :b concat ";
  const std::string inputs[] = {
      a_zero_b + ":uppercase warpaddress txt2new",
      a_zero_b + "tohtml",
  };
  for (const auto& input : inputs) {
    const Drive d;
    d.put("a.TXT", "hello\r\n");
    EXPECT_EQ(d.run(":left " + input + " pop"), "left\n") << input;
    EXPECT_EQ(std::distance(fs::directory_iterator(d.root / kHome), fs::directory_iterator()), 1) << input;
  }
}

TEST(FolderWords, CfolderListsTheTreeAndStopsAtXxxxx) {
  const Drive d;
  d.put("tree/a.txt", "12345");
  d.put("tree/sub/b.txt", "1");
  d.put("tree/z.txt", "");
  d.put("tree/sub/.b.txt.korva-Ab12Cd", "what a killed write left");
  const std::string heading = "CFOLDER: SEE FULL CONTENTS OF A FOLDER\n";
  EXPECT_EQ(d.run(":tree cfolder"),
            heading + "\t0\t  tree\n\t5\t  tree/a.txt\n\t0\t  tree/sub\n\t1\t  tree/sub/b.txt\n\t0\t  tree/z.txt\n");
  d.put("tree/sub/xxxxx", "");
  EXPECT_EQ(d.run(":tree cfolder"), heading + "\t0\t  tree\n\t5\t  tree/a.txt\n\t0\t  tree/sub\n\t1\t  tree/sub/b.txt\n"
                                              "\t0\t  tree/sub/xxxxx\n");
  EXPECT_EQ(d.run(":nosuchfolder cfolder :after pop"), heading + "after\n");
}

TEST(FolderWords, CfolderPausesEvery21Lines) {
  const Drive d;
  for (int i = 10; i < 60; ++i) d.put("many/f" + std::to_string(i), "");
  const std::string prompt = "      t o u c h   s p a c e    f o r     m o r e ";
  // Any key but the blank ends the listing after the first page.
  const std::string stopped = d.raw(":many cfolder\nq:after pop");
  EXPECT_NE(stopped.find("\t0\t  many/f29\n" + prompt + "\n"), std::string::npos) << stopped;
  EXPECT_EQ(stopped.find("many/f30"), std::string::npos);
  // The blank shows the next page under the heading again.
  const std::string paged = d.raw(":many cfolder\n q:after pop");
  EXPECT_NE(paged.find(prompt + "CFOLDER: SEE FULL CONTENTS OF A FOLDER\n\n\t0\t  many/f30\n"), std::string::npos)
      << paged;
  EXPECT_NE(paged.find("many/f50\n" + prompt + "\n"), std::string::npos) << paged;
  EXPECT_EQ(paged.find("many/f51"), std::string::npos);
}

TEST(FolderWords, DialogWithoutGraphicsCountsAsCancelled) {
  const Drive d;
  EXPECT_EQ(d.run(":left :\\some\\path framedir framefolders :a concat pop resetframedir framefolders :b concat pop pop"),
            "a\nb\nleft\n");
}

}  // namespace
