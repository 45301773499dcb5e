// The converter of point and triangle texts into the numbered stream files
// "folder1/N.qvp" of the current folder.
#include <filesystem>
#include <string>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/file_slots.hpp"
#include "graphics/picture_files.hpp"
#include "graphics/point_stream.hpp"
#include "platform/dos_path.hpp"
#include "platform/text_file.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

constexpr const char* kStreamFolder = "folder1";
constexpr int kEndOfStream = 255;

// The error_code overload keeps a failed lookup from throwing; it counts as no folder.
bool stream_folder_exists() {
  std::error_code ec;
  return std::filesystem::is_directory(platform::host_path(kStreamFolder), ec);
}

}  // namespace

// ( filename -- )
void word_temp_point_in() {
  // An empty name returns before pop_file_name, so the item is not taken here.
  if (!main_has(1) || main_item(1)[0] == 0) return;
  platform::FileHandle f = platform::dos_fopen(pop_file_name(), "rt");
  if (!f) return;
  // Nothing here creates the folder, so it must exist beforehand.
  if (!stream_folder_exists()) {
    print_line("  NO FOLDER folder1 FOR THE POINT STREAMS. NOTHING WRITTEN.  ");
    return;
  }
  int number = 1;
  point_stream::Converter converter(
      [&number](const std::vector<std::uint8_t>& bytes) {
        const std::string file = std::string(kStreamFolder) + "/" + std::to_string(number) + ".qvp";
        if (!picture::replace_file(file, bytes)) {
          print_line(("  CANNOT WRITE " + file + ". STREAMS STOPPED.  ").c_str());
          return false;
        }
        // Counts up only after a successful write, so the files are numbered 1, 2, 3 without gaps.
        ++number;
        return true;
      },
      [] { print_line("EASY FIX: SEEMS TO BE A POINT COOR WITHOUT A DOT."); });
  platform::TextReader in(f.get());
  // A byte of 255 ends the text just as EOF does, and either way finish writes the partly filled
  // block. A failed write returns at once, as finish would write nothing more.
  for (int c = in.get(); c != EOF && c != kEndOfStream; c = in.get())
    if (!converter.put(c)) return;
  converter.finish();
}

}  // namespace korva
