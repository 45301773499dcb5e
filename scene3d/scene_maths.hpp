#pragma once
// The maths class of the scene library: table-driven sine and cosine, clamps,
// random numbers, word buffers and cosine easing. Angles are in radians.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "scene3d/scene_list.hpp"

namespace korva {

// Library state. The constants hold their start values from program start
// (so the tables never divide by a zero scale); `maths_reset` puts
// them back.
extern double maths_pi;
extern double maths_table_steps_per_radian;
extern double maths_table_factor;
extern std::vector<double> maths_sine_table;    // sine table, 4096 entries
extern std::vector<double> maths_cosine_table;  // cosine table
extern int maths_tables_built;
extern std::array<std::int32_t, 32> maths_quick_random_pool;
extern int maths_quick_random_position;
extern int maths_quick_random_ready;
extern std::unique_ptr<SceneList<std::int32_t>> maths_test_list;

void maths_reset();
void maths_build_tables();
double maths_table_sine(double angle);
double maths_table_cosine(double angle);
double maths_degrees_to_radians(double degrees);
double maths_radians_to_degrees(double radians);
std::int32_t maths_max(std::int32_t a, std::int32_t b);
double maths_hypotenuse(double a, double b);
std::int32_t maths_hypotenuse_int(std::int32_t a, std::int32_t b);
std::int32_t maths_clamp_int(std::int32_t value, std::int32_t low, std::int32_t high);
double maths_clamp(double value, double low, double high);
int maths_in_range(double value, double low, double high);

// Buffer words; counts beyond the buffer given are cut to its size.
void maths_fill_buffer(std::int32_t n, std::span<std::int32_t> buffer, std::int32_t word);
void maths_clamp_buffer(std::int32_t n, std::span<std::int32_t> buffer, std::int32_t low, std::int32_t high);
void maths_copy_buffer(std::int32_t n, std::int32_t limit, std::span<const std::int32_t> source,
                       std::span<std::int32_t> target);

double maths_random();
double maths_random_between(double a, double b);
double maths_random_around(double centre, double delta);
std::int32_t maths_quick_random(std::int32_t n);
std::int32_t maths_quick_random_bit();
double maths_cosine_ease(double a, double b, double t);

}  // namespace korva
