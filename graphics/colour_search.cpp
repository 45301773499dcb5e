#include "graphics/colour_search.hpp"

#include "graphics/palette.hpp"

namespace korva {

namespace {

const PaletteEntry& entry(int index) { return live_palette()[static_cast<std::size_t>(index & 255)]; }

// 6 bits to 8 as the display reads them back: the top bits repeated below.
int stretched(std::uint8_t component) {
  const int c = component & 63;
  return c << 2 | c >> 4;
}

// True when colour a exceeds colour b by more than 20 in some component.
bool is_lighter(int a, int b) {
  return red_of(a) > red_of(b) + 20 || green_of(a) > green_of(b) + 20 || blue_of(a) > blue_of(b) + 20;
}

}  // namespace

int red_of(int index) { return stretched(entry(index).r); }
int green_of(int index) { return stretched(entry(index).g); }
int blue_of(int index) { return stretched(entry(index).b); }

int dark_search() {
  int best = 0;
  for (int i = 0; i <= 255; ++i) {
    if (is_lighter(best, i)) best = i;
    if (red_of(i) < 50 && green_of(i) < 50 && blue_of(i) < 50) break;
  }
  return best;
}

int light_search() {
  int best = 255;
  for (int i = 255; i >= 0; --i) {
    if (is_lighter(i, best)) best = i;
    if (red_of(i) > 170 || green_of(i) > 170 || blue_of(i) > 170) break;
  }
  return best;
}

}  // namespace korva
