/*
 * Pulls bytes through readers that can be stacked on one another, where a short read means the
 * end. The unpacker keeps its window, flags and unfinished copy between calls, so output may be
 * taken in pieces of any size. It reads packed bytes ahead, so the stream below may stand past
 * what has been unpacked.
 */
#include "graphics/datafile_streams.hpp"

#include <algorithm>
#include <cstring>

namespace korva {

bool ByteStream::skip(std::uint64_t size) {
  std::uint8_t passed[4096];
  while (size > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof passed));
    const std::size_t got = read(passed, want);
    size -= got;
    if (got < want) return false;
  }
  return true;
}

bool ByteStream::read_u32(std::uint32_t& value) {
  std::uint8_t b[4];
  if (read(b, 4) != 4) return false;
  value = static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
          static_cast<std::uint32_t>(b[2]) << 8 | b[3];
  return true;
}

std::size_t MemoryStream::read(std::uint8_t* out, std::size_t size) {
  const std::size_t n = std::min(size, left_.size());
  std::memcpy(out, left_.data(), n);
  left_.remove_prefix(n);
  return n;
}

bool MemoryStream::skip(std::uint64_t size) {
  if (size > left_.size()) {
    // Too long a skip uses up the rest, so later reads give 0 bytes.
    left_ = {};
    return false;
  }
  left_.remove_prefix(static_cast<std::size_t>(size));
  return true;
}

std::size_t FileStream::read(std::uint8_t* out, std::size_t size) { return std::fread(out, 1, size, file_); }

std::size_t ChunkStream::read(std::uint8_t* out, std::size_t size) {
  const std::size_t got = whole_.read(out, static_cast<std::size_t>(std::min<std::uint64_t>(size, left_)));
  left_ -= got;
  return got;
}

bool ChunkStream::skip(std::uint64_t size) {
  const std::uint64_t n = std::min(size, left_);
  const bool whole = whole_.skip(n);
  // After a failed skip below, the chunk counts as used up.
  left_ = whole ? left_ - n : 0;
  return whole && n == size;
}

bool LzssStream::next_packed(unsigned& byte) {
  if (input_at_ == input_size_) {
    input_size_ = packed_.read(input_.data(), input_.size());
    input_at_ = 0;
    if (input_size_ == 0) return false;
  }
  byte = input_[input_at_++];
  return true;
}

std::size_t LzssStream::read(std::uint8_t* out, std::size_t size) {
  std::size_t n = 0;
  const auto put = [&](std::uint8_t c) {
    window_[at_] = c;
    at_ = (at_ + 1) % kWindow;
    out[n++] = c;
  };
  while (n < size) {
    if (copy_left_ > 0) {
      // A copy may reach into the bytes it writes itself.
      put(window_[copy_from_]);
      copy_from_ = (copy_from_ + 1) % kWindow;
      --copy_left_;
      continue;
    }
    if (ended_) break;
    // Loading sets bits 8 to 15 above the flags. The first unit uses bit 0 unshifted; the eighth
    // shift after that brings a 0 to bit 8, so the ninth unit loads new flags.
    flags_ >>= 1;
    unsigned c = 0, d = 0;
    if ((flags_ & 0x100) == 0) {
      if (!next_packed(c)) {
        ended_ = true;
        break;
      }
      flags_ = c | 0xFF00;
    }
    if (flags_ & 1) {
      if (!next_packed(c)) {
        ended_ = true;
        break;
      }
      put(static_cast<std::uint8_t>(c));
    } else {
      if (!next_packed(c) || !next_packed(d)) {
        ended_ = true;
        break;
      }
      // An index into the window, not a distance back: c = 0x34 and d = 0x12 give index 0x134 and
      // length 5.
      copy_from_ = c | (d & 0xF0) << 4;
      copy_left_ = (d & 0x0F) + 3;
    }
  }
  return n;
}

}  // namespace korva
