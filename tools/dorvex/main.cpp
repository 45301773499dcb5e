// dorvex [-v] [-h] [cwsdpmi.exe] [field=value ...]: shows and changes the
// settings kept inside the DPMI host's executable.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dorvex/host_image.hpp"
#include "tools/dorvex/param_fields.hpp"

namespace {

using namespace korva::dorvex;

constexpr int status_ok = 0;
constexpr int status_failed = 1;
constexpr int status_no_block = 2;

int usage(const FieldTable& fields) {
  std::fputs("Usage: dorvex [-v] [-h] [cwsdpmi.exe] [field=value . . . ]\n", stderr);
  std::fputs("-h = give help   -v = view info  field=value means set w/o prompt\n", stderr);
  std::fprintf(stderr, "%-18s %s\n", "-field-", "-description-");
  for (const auto& f : fields)
    std::fprintf(stderr, "%-18s %.*s\n", std::string(f.name).c_str(), static_cast<int>(f.description.size()),
                 f.description.data());
  return status_failed;
}

std::string description_of(const ParamField& f) { return std::string(f.description); }

void view(HostImage& image, const FieldTable& fields) {
  std::fprintf(stderr, "%-18s %s\n", "-value-", "-field description-");
  for (const auto& f : fields)
    if (supported(f))
      std::fprintf(stderr, "%-18s %s\n", show(f, image.field_bytes(f)).c_str(), description_of(f).c_str());
}

struct Assignment {
  std::string name;
  std::string value;  // empty when the argument gives none
};

// "name=value": the name runs to the first "="; the value is the first word
// after it.
Assignment split(std::string_view arg) {
  const auto eq = arg.find('=');
  Assignment a{std::string(arg.substr(0, eq)), {}};
  if (eq == std::string_view::npos) return a;
  constexpr std::string_view blanks = " \t\n\v\f\r";
  const auto rest = arg.substr(eq + 1);
  const auto from = rest.find_first_not_of(blanks);
  if (from == std::string_view::npos) return a;
  a.value = std::string(rest.substr(from, rest.find_first_of(blanks, from) - from));
  return a;
}

// Sets each field named; a name outside the table, or a field given no
// value, stops everything before anything is written. Returns the exit
// status, or -1 to go on.
int assign(HostImage& image, const FieldTable& fields, const std::vector<std::string>& args, bool& changed) {
  for (const auto& arg : args) {
    const Assignment a = split(arg);
    const bool known = std::any_of(fields.begin(), fields.end(), [&](const ParamField& f) { return f.name == a.name; });
    if (!known) {
      std::fprintf(stderr, "Error: %s is not a valid field name.\n", a.name.c_str());
      return usage(fields);
    }
    if (a.value.empty()) {
      std::fprintf(stderr, "Error: %s is given no value (field=value).\n", a.name.c_str());
      return usage(fields);
    }
    for (const auto& f : fields) {
      if (f.name != a.name) continue;
      changed = true;
      if (supported(f))
        parse(f, a.value, image.field_bytes(f));
      else
        std::fprintf(stderr, "Warning: This image does not support field %s\n", a.name.c_str());
    }
  }
  return -1;
}

// One answer line; a carriage return before the line feed (or the end of
// the input) ends the answer, so an answer typed with a CR LF line end
// reads the same.
bool read_answer(std::string& answer) {
  if (!std::getline(std::cin, answer)) return false;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

// Asks for each field; an empty answer, or the end of the input, keeps it.
void ask(HostImage& image, const FieldTable& fields, bool& changed) {
  bool input_ended = false;
  for (const auto& f : fields) {
    if (!supported(f)) continue;
    std::printf("%s ? [%s] ", description_of(f).c_str(), show(f, image.field_bytes(f)).c_str());
    std::fflush(stdout);
    std::string answer;
    if (!input_ended && !read_answer(answer)) {
      input_ended = true;
      answer.clear();
    }
    if (answer.empty()) continue;
    parse(f, answer, image.field_bytes(f));
    changed = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  FieldTable fields = field_table();
  std::size_t next = 0;

  bool view_only = false;
  if (next < args.size() && args[next] == "-v") {
    view_only = true;
    ++next;
  }
  if (next < args.size() && args[next] == "-h") return usage(fields);
  std::string name = "cwsdpmi.exe";
  if (next < args.size() && args[next].find('=') == std::string::npos) name = args[next++];
  const std::vector<std::string> assignments(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());

  auto image = HostImage::open(name);
  if (!image) {
    std::perror(name.c_str());
    return status_failed;
  }
  if (image->read_only() && !view_only) {
    view_only = true;
    std::printf("%s is read only, you can only view:\n", name.c_str());
  }
  if (const std::size_t count = image->load(); count == image_buffer_size) {
    std::printf("Buffer not large enough to hold %s (%zu bytes).\n", name.c_str(), count);
    return status_failed;
  }
  if (!image->find_block(fields)) {
    std::printf("Parameter block magic not found in %s!\n", name.c_str());
    return status_no_block;
  }
  if (view_only) {
    view(*image, fields);
    return status_ok;
  }

  bool changed = false;
  if (!assignments.empty()) {
    if (const int status = assign(*image, fields, assignments, changed); status >= 0) return status;
  } else {
    ask(*image, fields, changed);
  }
  if (changed) image->write_back();
  return status_ok;
}
