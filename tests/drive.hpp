#pragma once
// A drive C: of a test's own: files put into and read from its home folder,
// and runs of the real varno234 in it.
#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e.hpp"

namespace fixtures {

struct Drive {
  std::filesystem::path root = e2e::fresh_root();
  std::map<std::string, std::string> env;  // settings of every run

  static constexpr const char* kHome = "draun/draunian/";

  std::filesystem::path path(const std::string& name) const { return root / kHome / name; }
  void put(const std::string& name, const std::string& bytes) const { e2e::put_file(root, kHome + name, bytes); }
  std::string get(const std::string& name) const { return e2e::read_file(path(name)); }
  bool has(const std::string& name) const { return std::filesystem::exists(path(name)); }

  e2e::Options options() const {
    e2e::Options opt;
    opt.root = root;
    opt.env = env;
    return opt;
  }

  // What a screen would have shown.
  std::string raw(const std::string& input) const { return e2e::transcript(e2e::korva(input + "\n", options()).out); }

  // The printed lines, typed lines (after the prompt of three blanks) and
  // empty lines left out.
  std::string run(const std::string& input) const { return e2e::unprompted_lines(raw(input)); }

  // What the words and commands printed: the transcript less the echoed
  // typed lines (lines of the listing that start with blanks stay).
  std::string printed(const std::string& input) const { return e2e::printed(input + "\n", options()); }
};

}  // namespace fixtures
