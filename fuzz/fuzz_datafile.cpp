// libFuzzer target: arbitrary bytes as the graphics datafile kq.dat. They go
// through the check the "@" set-up makes, and every datafile it accepts is
// read by the graphics library's own loader from memory, in this process,
// as the set-up reads it. What the check accepts, the library must read
// whole, its palette where it is looked for; anything it would choke on
// (freeing memory twice, a hang, gigabytes) the check must refuse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/graphics_datafile.hpp"
#include "graphics/screen.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The library without a screen, as for file work, for the whole run.
  static const korva::FileWorkLibrary library;
  if (!library.ok()) __builtin_trap();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  korva::Palette palette{};
  const bool accepted = korva::graphics_datafile_as_built(bytes);
  if (korva::palette_of_datafile_bytes(bytes, palette) != accepted) __builtin_trap();
  return 0;
}
