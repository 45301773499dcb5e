#pragma once
// Byte streams for reading the graphics library's datafile container: bytes
// in memory, a file, a chunk of another stream, and the library's LZSS
// packing over another stream. Each gives what is there and says how much:
// none reads past its end, and none holds more than a small buffer, whatever
// the sizes written in the file say.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace korva {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Up to `size` bytes into `out`; fewer only where the stream ends.
  virtual std::size_t read(std::uint8_t* out, std::size_t size) = 0;
  // Passes over `size` bytes; false when the stream ended first.
  virtual bool skip(std::uint64_t size);
  // A big-endian 32-bit number, as the container writes them all.
  bool read_u32(std::uint32_t& value);
};

class MemoryStream final : public ByteStream {
 public:
  explicit MemoryStream(std::string_view bytes) : left_(bytes) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override;
  bool skip(std::uint64_t size) override;

 private:
  std::string_view left_;
};

// An open file, read from where it stands; the caller keeps it open.
class FileStream final : public ByteStream {
 public:
  explicit FileStream(std::FILE* file) : file_(file) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override;

 private:
  std::FILE* file_;
};

// The next `size` bytes of another stream.
class ChunkStream final : public ByteStream {
 public:
  ChunkStream(ByteStream& whole, std::uint64_t size) : whole_(whole), left_(size) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override;
  bool skip(std::uint64_t size) override;

 private:
  ByteStream& whole_;
  std::uint64_t left_;
};

// The bytes that the library's LZSS packing of another stream stands for:
// units of a literal byte or of a place and length (3 to 18 bytes) in the
// last 4096 bytes unpacked, eight units after each byte of flags. It ends
// where the packed stream ends; each packed byte stands for at most 18.
class LzssStream final : public ByteStream {
 public:
  explicit LzssStream(ByteStream& packed) : packed_(packed) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override;

 private:
  static constexpr unsigned kWindow = 4096;
  static constexpr unsigned kLongestCopy = 18;

  bool next_packed(unsigned& byte);

  ByteStream& packed_;
  std::array<std::uint8_t, kWindow> window_{};  // the library starts from zeros
  unsigned at_ = kWindow - kLongestCopy;        // where the next byte goes
  unsigned flags_ = 0;                          // the byte of flags; the high byte counts its eight units
  unsigned copy_from_ = 0;
  unsigned copy_left_ = 0;
  bool ended_ = false;
  std::array<std::uint8_t, 4096> input_{};
  std::size_t input_at_ = 0, input_size_ = 0;
};

}  // namespace korva
