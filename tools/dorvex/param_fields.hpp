#pragma once
// The settings of the DPMI host: where each lives in the host's image, how it
// is shown and how an answer is read into it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korva::dorvex {

inline constexpr int block_size = 64;
inline constexpr int swapfile_size = 48;

enum class FieldKind { text, number, memory };

struct ParamField {
  std::string_view name;
  std::string_view description;
  std::int16_t offset;  // from the block's start; negative reaches into the header
  FieldKind kind;
};

// The field table in the order it is listed and asked. The heap's offset is
// set once the block is found (it names the header's maximum-allocation word).
using FieldTable = std::array<ParamField, 5>;
FieldTable field_table();
inline constexpr std::size_t heap_index = 4;

// A field is there when it starts inside the block or before it.
inline bool supported(const ParamField& f) { return f.offset < block_size; }

// The field's bytes: text fields are 48 bytes, the others one 16-bit word.
std::string show(const ParamField& f, std::span<const std::uint8_t> bytes);
void parse(const ParamField& f, std::string_view answer, std::span<std::uint8_t> bytes);

// scanf's "%i" into a 16-bit value: decimal, 0x hexadecimal, 0 octal; no
// number gives 0; longer numbers wrap.
std::int16_t read_int16(std::string_view text);

// A byte count with an optional K or M after it, as whole 4 KB pages
// rounded up, kept to 16 bits.
std::uint16_t read_pages(std::string_view text);

}  // namespace korva::dorvex
