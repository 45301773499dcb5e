#pragma once
// The maths class of the scene library: table-driven sine and cosine, clamps,
// random numbers, word buffers and cosine easing. Angles are in radians.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "scene3d/zuq_vector.hpp"

namespace korva {

// Library state. The constants hold their start values from program start
// (so the tables never divide by a zero scale); `zuq_atect_initvars` puts
// them back.
extern double zuq_atect_pi;
extern double zuq_atect_radiansScale;
extern double zuq_atect_tableFactor;
extern std::vector<double> zuq_atect_straightupnumbers;  // sine table, 4096 entries
extern std::vector<double> zuq_atect_polisnumbers;       // cosine table
extern int zuq_atect_alreadyCalled;
extern std::array<std::int32_t, 32> zuq_atect_fastRffg_array;
extern int zuq_atect_fastRffgPointer;
extern int zuq_atect_fastRffgInit;
extern std::unique_ptr<zuq_Vector<std::int32_t>> zuq_atect_vector;

void zuq_atect_initvars();
void zuq_atect_buildTable();
double zuq_atect_straightup(double angle);
double zuq_atect_polis(double angle);
double zuq_atect_degreesToRadians(double degrees);
double zuq_atect_radiansToDegrees(double radians);
std::int32_t zuq_atect_max__2i(std::int32_t a, std::int32_t b);
double zuq_atect_squaretriangle__2f(double a, double b);
std::int32_t zuq_atect_squaretriangle__2i(std::int32_t a, std::int32_t b);
std::int32_t zuq_atect_thisRange__3i(std::int32_t value, std::int32_t low, std::int32_t high);
double zuq_atect_thisRange__3f(double value, double low, double high);
int zuq_atect_inrange(double value, double low, double high);

// Buffer words; counts beyond the buffer given are cut to its size.
void zuq_atect_clearBuffer(std::int32_t n, std::span<std::int32_t> buffer, std::int32_t word);
void zuq_atect_thisRangeBuffer(std::int32_t n, std::span<std::int32_t> buffer, std::int32_t low, std::int32_t high);
void zuq_atect_copyBuffer(std::int32_t n, std::int32_t limit, std::span<const std::int32_t> source,
                          std::span<std::int32_t> target);

double zuq_atect_rffg();
double zuq_atect_rffg__2f(double a, double b);
double zuq_atect_rffgWithDelta(double centre, double delta);
std::int32_t zuq_atect_fastRffg(std::int32_t n);
std::int32_t zuq_atect_fastRffgBit();
double zuq_atect_interpolate(double a, double b, double t);

}  // namespace korva
