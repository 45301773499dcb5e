/*
 * Converts between the settings' raw bytes in the host's image and the text a user reads or types.
 * The table gives each setting's kind and place, and that kind picks the branch in both show and
 * parse. Typed numbers go through one scanner, whose wrapped 32-bit value is then cut to a signed
 * word or turned into 4 KB pages. Callers pass the bytes of the field itself, since its offset is
 * not applied here.
 */
#include "tools/dorvex/param_fields.hpp"

#include <algorithm>
#include <cstring>

namespace korva::dorvex {

namespace {

std::uint16_t get16(std::span<const std::uint8_t> b) {
  // Low byte first whatever the machine's own byte order, so 0x34 0x12 reads as 0x1234.
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

void put16(std::span<std::uint8_t> b, std::uint16_t v) {
  b[0] = static_cast<std::uint8_t>(v & 0xFF);
  b[1] = static_cast<std::uint8_t>(v >> 8);
}

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Larger than every base, so any other character ends the digit loop.
  return 99;
}

struct Scanned {
  std::uint32_t value = 0;  // wrapped to 32 bits, sign applied
  bool found = false;
  std::size_t end = 0;  // first character after the number
};

// The number at the start of text as "%i" reads it.
Scanned scan_integer(std::string_view text) {
  Scanned s;
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < text.size() && text[i] == '0') {
    base = 8;
    s.found = true;  // the 0 itself is a number
    ++i;
    // The x counts only with a hex digit behind it: "0x1F" gives 31, while "0xg" gives 0 and ends
    // at the x.
    if (i + 1 < text.size() && (text[i] == 'x' || text[i] == 'X') && digit_value(text[i + 1]) < 16) {
      base = 16;
      ++i;
    }
  }
  for (; i < text.size() && digit_value(text[i]) < static_cast<int>(base); ++i) {
    s.value = s.value * base + static_cast<std::uint32_t>(digit_value(text[i]));
    s.found = true;
  }
  if (negative) s.value = 0u - s.value;
  s.end = i;
  return s;
}

}  // namespace

// The name takes bytes 8 to 55 and the last word ends at 64, the block's size. Heap must stay at
// heap_index.
FieldTable field_table() {
  return {{
      {"swapfile", "Full name of paging file (\"\" to disable)", 8, FieldKind::text},
      {"pagetable", "Number of page tables to initially allocate (0=auto)", 58, FieldKind::number},
      {"minappmem", "Minimum application memory desired before 640K paging", 60, FieldKind::memory},
      {"savepara", "Paragraphs of DOS memory to reserve when 640K paging", 62, FieldKind::number},
      {"heap", "Paragraphs of memory for extra CWSDPMI internal heap", 0, FieldKind::number},
  }};
}

std::int16_t read_int16(std::string_view text) {
  const Scanned s = scan_integer(text);
  // Keeps the low 16 bits, so 65535 becomes -1 and 70000 becomes 4464.
  return s.found ? static_cast<std::int16_t>(static_cast<std::uint16_t>(s.value)) : 0;
}

std::uint16_t read_pages(std::string_view text) {
  const Scanned s = scan_integer(text);
  if (!s.found) return 0;
  std::uint32_t bytes = s.value;
  if (s.end < text.size()) {
    // The unit must touch the number: "5K" is 5120 bytes and gives 2 pages, but "5 K" is 5 bytes
    // and gives 1.
    const char unit = text[s.end];
    if (unit == 'K' || unit == 'k') bytes *= 1024u;
    if (unit == 'M' || unit == 'm') bytes *= 1048576u;
  }
  // Rounded up to whole pages in signed 32-bit arithmetic, as the count was.
  const auto rounded = static_cast<std::int32_t>(bytes + 4095u);
  return static_cast<std::uint16_t>(rounded >> 12);
}

std::string show(const ParamField& f, std::span<const std::uint8_t> bytes) {
  switch (f.kind) {
    case FieldKind::text: {
      if (bytes[0] == 0) return f.name == "swapfile" ? "*Disabled*" : "\"\"";
      const auto text = bytes.first(swapfile_size);
      const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
      return std::string(text.begin(), end);
    }
    case FieldKind::number:
      return std::to_string(static_cast<std::int16_t>(get16(bytes)));
    case FieldKind::memory: {
      const unsigned pages = get16(bytes);
      // 256 pages make one megabyte, so 512 shows as 2Mb and 300 as 1200Kb.
      if (pages & 0xFF) return std::to_string(pages * 4) + "Kb";
      return std::to_string(pages / 256) + "Mb";
    }
  }
  return {};
}

void parse(const ParamField& f, std::string_view answer, std::span<std::uint8_t> bytes) {
  switch (f.kind) {
    case FieldKind::text: {
      if (answer == "\"\"") {
        bytes[0] = 0;  // the rest of the old name stays, unseen
        return;
      }
      // Cut to 47 characters so that a terminating zero always remains.
      const auto kept = answer.substr(0, swapfile_size - 1);
      std::fill_n(bytes.begin(), swapfile_size, std::uint8_t{0});
      std::memcpy(bytes.data(), kept.data(), kept.size());
      return;
    }
    case FieldKind::number:
      put16(bytes, static_cast<std::uint16_t>(read_int16(answer)));
      return;
    case FieldKind::memory:
      put16(bytes, read_pages(answer));
      return;
  }
}

}  // namespace korva::dorvex
