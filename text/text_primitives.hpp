#pragma once
// The small routines on counted texts (a length byte, up to 255 characters
// and one spare byte) that every subsystem builds on. Texts that are built or
// lengthened are capped at 250 characters.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korva {

// The longest text a length byte can count.
inline constexpr int kTextMax = 255;
// A holder of one text: the length byte, the characters, the zero after
// them and a spare byte.
inline constexpr std::size_t kTextHolder = kTextMax + 3;
inline constexpr int kTextCap = 250;

inline std::uint8_t fold_upper(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
inline std::uint8_t fold_lower(std::uint8_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Pops the top text into a holder (capped at 250, a zero written after it).
void pop_into_holder(std::uint8_t* holder);
// Pops n texts (1..7) into the views 0..n-1 (deepest text into view 0);
// view(i) is then that text, all of its characters: a zero byte in it is
// one of them, not its end.
void pop_into_views(int n);
std::string_view view(int i);  // i = 0 .. 6

void set_text(std::uint8_t* holder, const char* s);
void copy_text(const std::uint8_t* src, std::uint8_t* dst);
void lower_text(const std::uint8_t* src, std::uint8_t* dst);

int compare_texts(const std::uint8_t* a, const std::uint8_t* b);
int compare_texts_folded(const std::uint8_t* a, const std::uint8_t* b);
int texts_equal(const std::uint8_t* a, const std::uint8_t* b);
int equal_except_blanks(const std::uint8_t* a, const std::uint8_t* b);
int equal_folded_except_blanks(const std::uint8_t* a, const std::uint8_t* b);
int ends_equal_folded_except_blanks(const std::uint8_t* a, const std::uint8_t* b);
int all_blanks(const std::uint8_t* t);
int find_from(const std::uint8_t* pattern, const std::uint8_t* t, int start);

// A zero-terminated copy of a counted text in a holder's spare byte.
inline const char* c_str(std::uint8_t* ct) {
  ct[ct[0] + 1] = 0;
  return reinterpret_cast<const char*>(ct + 1);
}

}  // namespace korva
