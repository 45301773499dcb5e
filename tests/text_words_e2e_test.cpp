#include <gtest/gtest.h>
#include "tests/e2e.hpp"
TEST(Probe, Show) {
  std::string t = e2e::session("'1' ( :a ( :b pop\n");
  for (char c : t) { if (c=='\n') printf("\\n"); else if ((unsigned char)c<32) printf("<%d>", c); else putchar(c);} printf("\n");
}
