#pragma once
// Operations that transform a 200 x 200 picture in place. A cell's grey
// level is its low six bits; the greys are shown at the palette indices 128
// to 191. Each function takes the 40000 cells of one picture, row by row.
#include <cstdint>

namespace korva::picture {

// Value rules: each cell becomes a function of its own value.
void cleanse(std::uint8_t* cells);
void invert(std::uint8_t* cells);
void convert_to_01(std::uint8_t* cells);
void reverse(std::uint8_t* cells);
void contrast(std::uint8_t* cells);
void contrast2(std::uint8_t* cells);
void up_colors(std::uint8_t* cells);
void sharp(std::uint8_t* cells);
void threshold(std::uint8_t* cells, std::int32_t limit);
void normal(std::uint8_t* cells);

// Neighbourhood passes: each writes a neighbour in place, so later steps
// read what earlier ones wrote.
void contours(std::uint8_t* cells);
void kinky(std::uint8_t* cells);
void polish(std::uint8_t* cells);

// Moves of the whole picture.
void xy_switch(std::uint8_t* cells);
void rotate(std::uint8_t* cells);
void stretch(std::uint8_t* cells);
// Turns by `tenths` of a degree about a point outside the picture; cells no
// source reaches take the low 8 bits of `fill`.
void angel(std::uint8_t* cells, std::int32_t fill, std::int32_t tenths);
// Every row moves left by n cells and the vacated cells become 191. Nothing
// happens for n outside 0..199.
void num_mover(std::uint8_t* cells, std::int32_t n);

}  // namespace korva::picture
