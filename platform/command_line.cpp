/*
 * Turns one line of text into a CommandLine in a single left-to-right scan that needs no outside
 * state. parse_command_line strips the line end and the '@' and '?' marks, lifts redirections out
 * through read_target, then takes the word and tail from what remains. split_arguments cuts that
 * tail at blanks. An unclosed quote runs to the end of the text and is no error.
 */
#include "platform/command_line.hpp"

namespace platform {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::size_t skip_blanks(std::string_view s, std::size_t i) {
  while (i < s.size() && is_blank(s[i])) ++i;
  return i;
}

// Reads a redirection target starting at i; quotes group and are removed.
std::string read_target(std::string_view s, std::size_t& i) {
  i = skip_blanks(s, i);
  std::string target;
  bool quoted = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (is_blank(c) || c == '<' || c == '>' || c == '|')) break;
    target += c;
  }
  return target;
}

}  // namespace

std::vector<std::string> split_arguments(std::string_view text) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while ((i = skip_blanks(text, i)) < text.size()) {
    std::string arg;
    bool quoted = false;
    for (; i < text.size() && (quoted || !is_blank(text[i])); ++i) {
      // Quotes only toggle, so "a b"c gives the one argument a bc, and a bare "" still pushes an
      // empty argument.
      if (text[i] == '"')
        quoted = !quoted;
      else
        arg += text[i];
    }
    args.push_back(std::move(arg));
  }
  return args;
}

CommandLine parse_command_line(std::string_view line) {
  CommandLine cl;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::size_t i = skip_blanks(line, 0);
  if (i < line.size() && line[i] == '@') {
    cl.quiet = true;
    i = skip_blanks(line, i + 1);
  }
  if (i < line.size() && line[i] == '?') {
    cl.ask = true;
    i = skip_blanks(line, i + 1);
  }
  const std::string_view rest = line.substr(i);
  cl.shown = std::string(rest);

  std::string clean;
  bool quoted = false;
  // Quotes stay in clean because the word and argument passes below need them. ECHO a>>"x y" b
  // leaves ECHO a b here, with out set to x y and append true.
  for (std::size_t k = 0; k < rest.size();) {
    const char c = rest[k];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '>') {
      cl.append = k + 1 < rest.size() && rest[k + 1] == '>';
      k += cl.append ? 2 : 1;
      cl.out = read_target(rest, k);
      continue;
    }
    if (!quoted && c == '<') {
      ++k;
      cl.in = read_target(rest, k);
      continue;
    }
    clean += c;
    ++k;
  }

  // A redirection may stand before the word too (">x.txt ECHO x").
  std::size_t w = skip_blanks(clean, 0);
  quoted = false;
  for (; w < clean.size() && (quoted || !is_blank(clean[w])); ++w) {
    if (clean[w] == '"')
      quoted = !quoted;
    else
      cl.word += clean[w];
  }
  // Further blanks stay in the tail: ECHO followed by two blanks and x gives a tail of one blank
  // and x.
  if (w < clean.size()) ++w;  // the one blank after the word
  cl.tail = clean.substr(w);
  cl.args = split_arguments(cl.tail);
  return cl;
}

// Targets are quoted again so that a name with blanks survives a second parse.
std::string redirections_of(const CommandLine& cl) {
  std::string text;
  if (!cl.in.empty()) text += " <\"" + cl.in + "\"";
  if (!cl.out.empty()) text += (cl.append ? " >>\"" : " >\"") + cl.out + "\"";
  return text;
}

}  // namespace platform
