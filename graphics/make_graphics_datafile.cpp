// Writes the graphics datafile kq.dat into the folder given: a build step.
// It writes there alone: drive C: and its settings are the user's, and a
// build neither makes nor reads them.
#include <cstdio>
#include <filesystem>

#include "graphics/graphics_datafile.hpp"
#include "platform/atomic_file.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_graphics_datafile FOLDER\n");
    return 2;
  }
  const std::filesystem::path target = std::filesystem::path(argv[1]) / korva::kGraphicsDatafileName;
  if (platform::replace_output_file(target, korva::graphics_datafile_bytes()) != 0) {
    std::fprintf(stderr, "make_graphics_datafile: cannot write %s\n", target.c_str());
    return 1;
  }
  return 0;
}
