// Writes the graphics datafile kq.dat into the folder given.
#include <cstdio>

#include "graphics/graphics_datafile.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_graphics_datafile FOLDER\n");
    return 2;
  }
  if (!korva::write_graphics_datafile(argv[1])) {
    std::fprintf(stderr, "make_graphics_datafile: cannot write %s/kq.dat\n", argv[1]);
    return 1;
  }
  return 0;
}
