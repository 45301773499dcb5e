#pragma once
// The DPMI host's executable as dorvex holds it: the first bytes of the file,
// the parameter block found among them and the MZ header's allocation words.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/dorvex/param_fields.hpp"

namespace korva::dorvex {

inline constexpr std::size_t image_buffer_size = 30000;
inline constexpr std::size_t min_alloc_at = 10;  // MZ header words, in paragraphs
inline constexpr std::size_t max_alloc_at = 12;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

class HostImage {
 public:
  // Opens for update, else for reading only; no file leaves errno set. Only
  // a regular file is opened (errno EISDIR for a folder, ENXIO for a FIFO,
  // a device or a socket).
  static std::optional<HostImage> open(const std::string& name);

  bool read_only() const { return read_only_; }

  // Reads the start of the file; the count read (image_buffer_size when the
  // file does not fit).
  std::size_t load();

  // Finds the block by its magic in what was read; false when there is
  // none, or when the file ends before the block does. Also turns the
  // header's maximum allocation into the heap's size.
  bool find_block(FieldTable& fields);

  std::span<std::uint8_t> field_bytes(const ParamField& f);

  // Writes the block and the maximum-allocation word back to the file.
  void write_back();

 private:
  HostImage(FilePtr file, bool read_only) : file_(std::move(file)), read_only_(read_only) {}

  std::uint16_t word_at(std::size_t at) const;
  void set_word_at(std::size_t at, std::uint16_t value);

  FilePtr file_;
  bool read_only_;
  std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(image_buffer_size, 0);
  std::size_t count_ = 0;
  std::size_t block_at_ = 0;
};

}  // namespace korva::dorvex
