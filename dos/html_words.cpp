// `tohtml`: a text file as a simple HTML page, line ends kept as line
// feeds and every empty line as an empty paragraph.
#include <string>

#include "core/char_streams.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/command_templates.hpp"
#include "dos/file_commit.hpp"
#include "dos/file_slots.hpp"
#include "platform/dos_path.hpp"
#include "platform/text_file.hpp"

namespace korva {

namespace {

// Leaves html, body and font open; word_tohtml writes the closing tags after the body, so the two
// must change together.
void write_html_header(platform::TextWriter& out, const std::string& name) {
  out.write("<html>\n<head>\n<title>");
  out.write(name);
  out.write("</title>\n");
  out.write("<body bgcolor=\"#FFFFFF\" text=\"#000000\"\n");
  out.write("link=\"#0000FF\" vlink=\"#0000FF\"\n");
  out.write("alink=\"#0000FF\">\n\n<font ");
  out.write("face=\"Courier New, Courier, Arial\" size=\"3\">\n");
}

// Copies up to the end of the file or a byte 255. A plain line end sets the mark and text clears
// it, so a line end met with the mark set closes an empty line: a, LF, LF, b puts one empty
// paragraph between a and b.
void write_html_body(platform::TextReader& in, platform::TextWriter& out) {
  bool blank_line_mark = false;
  int previous = ' ';
  for (int c; (c = in.get()) != EOF && c != 255; previous = c) {
    // A carriage return ends the line at once, so the line feed of a CR LF pair must not count
    // again; it falls through both branches and is dropped.
    const bool line_end = c == '\r' || (c == '\n' && previous != '\r');
    if (line_end) {
      out.write(blank_line_mark ? "\n<p>&nbsp;</p>\n" : "\n");
      blank_line_mark = !blank_line_mark;
    } else if (c != '\n') {
      out.put(c);
      blank_line_mark = false;
    }
  }
}

}  // namespace

// ( name -- ) name.txt becomes name.htm.
void word_tohtml() {
  if (!main_has(1) || main_item(1)[0] == 0) return;
  const std::string name = pop_file_name();
  const auto page_name = fill_template("%s.htm", {name}, kFileNameRoom);
  const auto text_name = fill_template("%s.txt", {name}, kFileNameRoom);
  if (!page_name || !text_name) return;
  const auto input = platform::dos_fopen(*text_name, "rt");
  if (!input) return;
  // Opened after the text, so a missing text never starts a page.
  auto output = platform::AtomicFile::open_dos(*page_name);
  if (!output) return;
  platform::TextReader in(input.get(), true);
  platform::TextWriter out(output.get(), true);
  write_html_header(out, name);
  write_html_body(in, out);
  out.write("\n\n\n<p>&nbsp;</p><p>&nbsp;</p>\n");
  out.write("<p>&nbsp;</p></font>\n</body>\n");
  out.write("</html>\n\n\n");
  commit_file(output, *page_name);
}

}  // namespace korva
