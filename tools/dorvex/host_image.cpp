#include "tools/dorvex/host_image.hpp"

#include <algorithm>
#include <string_view>

#include "platform/open_file.hpp"

namespace korva::dorvex {

namespace {

// The image as a stream when it is a regular file: a FIFO would wait for a
// writer, a device might never end.
FilePtr open_regular(const std::string& name, const char* mode) {
  return FilePtr{platform::fopen_regular_file(name, mode).release(), &std::fclose};
}

}  // namespace

std::optional<HostImage> HostImage::open(const std::string& name) {
  if (FilePtr f = open_regular(name, "rb+")) return HostImage(std::move(f), false);
  if (FilePtr f = open_regular(name, "rb")) return HostImage(std::move(f), true);
  return std::nullopt;
}

std::size_t HostImage::load() {
  count_ = std::fread(bytes_.data(), 1, image_buffer_size, file_.get());
  return count_;
}

bool HostImage::find_block(FieldTable& fields) {
  // "C" followed by the zero-terminated "WSPBLK", and the whole block after
  // it in the file: a block the end of the file cuts short is none, so the
  // write-back stays within the file. When the first magic's block runs
  // past the end, every later one's does too.
  static constexpr std::string_view magic{"CWSPBLK\0", 8};
  const auto begin = bytes_.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(count_);
  const auto at = std::search(begin, end, magic.begin(), magic.end());
  if (end - at < block_size) return false;
  block_at_ = static_cast<std::size_t>(at - begin);
  std::fseek(file_.get(), static_cast<long>(block_at_), SEEK_SET);

  fields[heap_index].offset = static_cast<std::int16_t>(static_cast<long>(max_alloc_at) - static_cast<long>(block_at_));
  set_word_at(max_alloc_at, static_cast<std::uint16_t>(word_at(max_alloc_at) - word_at(min_alloc_at)));
  return true;
}

std::span<std::uint8_t> HostImage::field_bytes(const ParamField& f) {
  const auto at = static_cast<std::size_t>(static_cast<long>(block_at_) + f.offset);
  const std::size_t size = f.kind == FieldKind::text ? swapfile_size : 2;
  return std::span(bytes_).subspan(at, size);
}

void HostImage::write_back() {
  std::fseek(file_.get(), static_cast<long>(block_at_), SEEK_SET);
  std::fwrite(bytes_.data() + block_at_, 1, block_size, file_.get());
  set_word_at(max_alloc_at, static_cast<std::uint16_t>(word_at(max_alloc_at) + word_at(min_alloc_at)));
  std::fseek(file_.get(), static_cast<long>(max_alloc_at), SEEK_SET);
  std::fwrite(bytes_.data() + max_alloc_at, 1, 2, file_.get());
  std::fflush(file_.get());
}

std::uint16_t HostImage::word_at(std::size_t at) const {
  return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

void HostImage::set_word_at(std::size_t at, std::uint16_t value) {
  bytes_[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace korva::dorvex
