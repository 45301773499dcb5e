#pragma once
// Searching the live palette for a dark or a light colour, as the text
// words that pick their own colour do. Needs no screen: it reads the
// program's copy of the live palette.
namespace korva {

// A colour of the live palette on the 0..255 scale a screen reads it back
// with (each 6-bit component stretched to 8 bits).
int red_of(int index);
int green_of(int index);
int blue_of(int index);

// The darkest-by-margin entry up to the first one below 50 in every component.
int dark_search();
// The lightest-by-margin entry down to the first one above 170 in a component.
int light_search();

}  // namespace korva
