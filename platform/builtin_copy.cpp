// COPY: a file to a file, files into a folder or by a name template
// ("*.BAK"), or files joined with '+' into one.
//
//   COPY [/A|/B] source [/A|/B] [+ source [/A|/B] ...] [destination [/A|/B]]
//
// /A reads a source as text, up to its first byte 26, and ends the
// destination with a byte 26; /B takes the whole file. A switch holds for
// the name it follows and the names after it. Without one, a copy is binary
// and a join is text. Every destination is written whole or
// not at all (platform/atomic_file.hpp), so a destination that is also a
// source is read as it was before the copy.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/builtin_commands.hpp"
#include "platform/file_matches.hpp"
#include "platform/open_file.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kEndOfText = 26;

enum class Kind { unset, text, binary };

// A name as written, with its switch and the group it belongs to: names
// joined by '+' form one group, the next name outside it starts another.
struct Name {
  std::string text;
  Kind kind = Kind::unset;
  int group = 0;
};

struct Source {
  fs::path path;
  std::string shown;  // the name as a listing shows it
  bool text = false;
  bool by_wildcard = false;
};

bool is_ignored_switch(const std::string& up) { return up == "/V" || up == "/Y" || up == "/-Y"; }

// The names of the arguments; false when an argument is not understood.
bool read_names(const std::vector<std::string>& args, std::vector<Name>& names) {
  Kind current = Kind::unset;
  bool joined = false;
  bool after_name = false;
  for (const auto& arg : args) {
    const std::string up = fold_upper(arg);
    if (up == "/A" || up == "/B") {
      current = up == "/A" ? Kind::text : Kind::binary;
      if (after_name) names.back().kind = current;
      continue;
    }
    if (is_ignored_switch(up)) continue;
    if (!arg.empty() && arg[0] == '/' && arg.size() == 2) return false;
    std::size_t i = 0;
    while (i < arg.size()) {
      if (arg[i] == '+') {
        joined = true;
        after_name = false;
        ++i;
        continue;
      }
      std::size_t j = arg.find('+', i);
      if (j == std::string::npos) j = arg.size();
      const int group = names.empty() ? 0 : names.back().group + (joined ? 0 : 1);
      names.push_back(Name{arg.substr(i, j - i), current, group});
      joined = false;
      after_name = true;
      i = j;
    }
  }
  return true;
}

// The folder part of a DOS name as written ("\X\" of "\X\*.TXT").
std::string folder_part(const std::string& dos_name) {
  const auto cut = dos_name.find_last_of("\\/:");
  return cut == std::string::npos ? std::string{} : dos_name.substr(0, cut + 1);
}

std::vector<Source> find_sources(const std::vector<Name>& names, bool join_default) {
  std::vector<Source> sources;
  for (const auto& n : names) {
    if (n.group != 0) break;
    const bool text = n.kind == Kind::unset ? join_default : n.kind == Kind::text;
    const Matches m = find_matches(n.text, MatchKind::files);
    const std::string shown_folder = m.pattern == "*" && !has_wildcards(n.text) ? n.text + "\\" : folder_part(n.text);
    for (const auto& name : m.names)
      sources.push_back(Source{fs::path(m.folder) / name, shown_folder + name, text, has_wildcards(n.text)});
  }
  return sources;
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

enum class Added { whole, source_unread, write_failed };

// Adds the source to the open destination: all of it, or as text up to its
// first byte 26. When the source could not be opened or read, `error` says
// why.
Added add_contents(std::FILE* to, const Source& from, int& error) {
  FileHandle in = fopen_regular_file(from.path, "rb");
  if (!in) {
    error = errno;
    return Added::source_unread;
  }
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
    const char* end = from.text ? static_cast<const char*>(std::memchr(buf, kEndOfText, n)) : nullptr;
    const std::size_t take = end ? static_cast<std::size_t>(end - buf) : n;
    if (std::fwrite(buf, 1, take, to) != take) return Added::write_failed;
    if (end) return Added::whole;
  }
  if (!std::ferror(in.get())) return Added::whole;
  error = EIO;
  return Added::source_unread;
}

// What a source that could not be read shows: "File not found" for a name
// that leads to nothing, "Access denied" for anything else that is no file
// to read.
std::string source_failure_text(int error, const std::string& shown) {
  return error == ENOENT || error == ENOTDIR || error == ELOOP ? "File not found - " + shown : "Access denied";
}

void report_copied(CommandOutput& out, int n) {
  char line[64];
  std::snprintf(line, sizeof line, "%9d file(s) copied", n);
  out.line(line);
}

std::string open_failure_text(int error) {
  return write_failure_of(error) == WriteFailure::access_denied ? "Access denied" : creation_failure_text(error);
}

// Writes the sources, joined, as the file `target`. False, with the reason
// shown, when it could not be written whole; a source that cannot be read
// leaves the target as it was. `stop` then tells whether the disk is full,
// so that no further copy can succeed.
bool write_copy(CommandOutput& out, const fs::path& target, const std::vector<const Source*>& parts, bool end_mark,
                bool& stop) {
  AtomicFile f = AtomicFile::open(target);
  if (!f) {
    out.line(open_failure_text(f.error()));
    return false;
  }
  for (const Source* s : parts) {
    int error = 0;
    const Added added = add_contents(f.get(), *s, error);
    if (added == Added::source_unread) {
      out.line(source_failure_text(error, s->shown));
      return false;  // the write is abandoned
    }
    if (added == Added::write_failed) break;  // the commit says why
  }
  if (end_mark) std::fputc(kEndOfText, f.get());
  if (f.commit()) return true;
  out.line(write_failure_text(f.error()));
  stop = write_failure_of(f.error()) == WriteFailure::disk_full;
  return false;
}

// Where the copy goes: into a folder, by a name template, or to one file.
struct Destination {
  fs::path folder;     // into a folder (a name from each source) ...
  std::string name_template;  // ... or one made by a template ...
  fs::path file;       // ... or this one file
  bool text = false;
  bool valid = true;

  // Into a folder, the name a source gives means what it means there: an
  // existing case variant is that file.
  fs::path for_source(const Source& s) const {
    if (!file.empty()) return file;
    const std::string name = s.path.filename().string();
    return folder / entry_named(folder, name_template.empty() ? name : apply_name_template(name, name_template));
  }
};

// Whether the destination is written as text: by its own switch, else as
// the copy is.
bool destination_text(const Name* dest, bool join_default) {
  return dest && dest->kind != Kind::unset ? dest->kind == Kind::text : join_default;
}

Destination find_destination(const std::string& arg, bool text) {
  Destination d;
  d.text = text;
  std::error_code ec;
  const std::string last = arg.substr(folder_part(arg).size());
  if (device_of(arg) != Device::none || !valid_dos_name(arg)) {
    d.file = host_path(arg);
  } else if (fs::is_directory(host_path(arg), ec)) {
    d.folder = host_path(arg);
  } else if (last.empty()) {
    d.valid = false;  // a folder that is not there
  } else if (has_wildcards(last)) {
    d.folder = host_path(folder_part(arg).empty() ? std::string(".") : folder_part(arg));
    d.name_template = last;
  } else {
    d.file = host_path(arg);
  }
  return d;
}

}  // namespace

int command_copy(const BuiltinCall& c) {
  std::vector<Name> names;
  if (!read_names(c.args, names)) {
    c.out.line("Invalid switch");
    return 1;
  }
  if (names.empty()) {
    c.out.line("Required parameter missing");
    return 1;
  }
  const int last_group = names.back().group;
  const auto destinations = std::count_if(names.begin(), names.end(), [](const Name& n) { return n.group == 1; });
  if (last_group > 1 || destinations > 1) {
    c.out.line("Too many parameters");
    return 1;
  }
  const Name* dest = last_group == 1 ? &names.back() : nullptr;
  const bool plus = names.size() > 1 && names[1].group == 0;
  Destination to = find_destination(dest ? dest->text : std::string("."), destination_text(dest, false));
  // One wildcard source into one named file joins the matches.
  const bool join = plus || (dest && !to.file.empty() && has_wildcards(names[0].text) &&
                             device_of(dest->text) == Device::none);
  const std::vector<Source> sources = find_sources(names, join);
  // A join without a destination goes into its first name, even where that
  // names no file yet (or none at all): never into a later source.
  if (join) to = find_destination(dest ? dest->text : names[0].text, destination_text(dest, true));

  if (sources.empty()) {
    c.out.line("File not found - " + names[0].text);
    report_copied(c.out, 0);
    return 1;
  }
  if (!to.valid) {
    c.out.line("Invalid directory");
    report_copied(c.out, 0);
    return 1;
  }
  const bool list_names =
      join || std::any_of(names.begin(), names.end(), [](const Name& n) { return n.group == 0 && has_wildcards(n.text); });
  int copied = 0;
  bool stop = false;
  if (join) {
    const fs::path target = to.for_source(sources[0]);
    std::vector<const Source*> parts;
    for (const auto& s : sources) {
      // A match of a wildcard that is the destination itself would only
      // repeat what the join writes.
      if (&s != &sources[0] && s.by_wildcard && same_file(s.path, target)) continue;
      if (list_names) c.out.line(s.shown);
      parts.push_back(&s);
    }
    if (write_copy(c.out, target, parts, to.text, stop)) copied = 1;
  } else {
    for (const auto& s : sources) {
      if (stop) break;
      if (list_names) c.out.line(s.shown);
      const fs::path target = to.for_source(s);
      if (same_file(s.path, target)) {
        c.out.line("File cannot be copied onto itself");
        continue;
      }
      if (write_copy(c.out, target, {&s}, to.text, stop)) ++copied;
    }
  }
  report_copied(c.out, copied);
  return copied ? 0 : 1;
}

}  // namespace platform
