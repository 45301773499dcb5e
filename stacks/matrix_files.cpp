// Matrices to and from text files: one character per non-zero cell and a
// line per row, or three decimal lines (row, column, value) per non-zero
// cell. Files go through the drive mapping in DOS text mode, so CR LF and LF
// line ends both read back.
#include <cstdio>
#include <string>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "platform/atomic_file.hpp"
#include "platform/dos_path.hpp"
#include "platform/text_file.hpp"
#include "stacks/decimal_line.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/matrix_frame.hpp"

namespace korva {

namespace {

using namespace matrix_walk;

constexpr int kLF = 10;
constexpr int kCR = 13;

// Pops the file name (a counted text used as it is).
std::string pop_file_name() {
  const std::uint8_t* t = main_item(1);
  std::string name(reinterpret_cast<const char*>(t + 1), t[0]);
  pop_free();
  return name;
}

// Pops ( filename matrix ); the matrix goes to `matrix`.
std::string pop_name_and_matrix(Addr& matrix) {
  matrix = as_addr(pop_int());
  return pop_file_name();
}

// Fills the rows of the matrix in slot 1 from the file: 1 when the end of
// the file was met, -1 when the rows were used up first.
std::int32_t read_characters(platform::TextReader& in) {
  set_slot(kLastRow, rows_of(as_addr(slot(kMatrix))));
  set_slot(kEndFlag, 0);
  for (std::int32_t i = 1; i <= slot(kLastRow); ++i) {
    set_slot(kRow, i);
    set_slot(kLastColumn, columns_of(as_addr(slot(kMatrix)), i));
    set_slot(kColumn, 1);
    while (slot(kColumn) <= slot(kLastColumn)) {
      const int c = in.get();
      if (c == EOF) {
        set_slot(kEndFlag, -1);
        break;
      }
      if (c == kLF || c == kCR) break;
      set_matrix_cell(as_addr(slot(kMatrix)), i, slot(kColumn), static_cast<std::int8_t>(c));
      set_slot(kColumn, slot(kColumn) + 1);
    }
    if (slot(kEndFlag) != 0) break;
  }
  return slot(kEndFlag) != 0 ? 1 : -1;
}

// Runs `cell_out(out, i, j, value)` over every cell of the matrix in slot 1
// in row-major order, and `row_end(out, i, j)` after the last column.
template <typename CellOut, typename RowEnd>
void write_cells(platform::TextWriter& out, CellOut cell_out, RowEnd row_end) {
  set_slot(kLastRow, rows_of(as_addr(slot(kMatrix))));
  for (std::int32_t i = 1; i <= slot(kLastRow); ++i) {
    set_slot(kRow, i);
    set_slot(kLastColumn, columns_of(as_addr(slot(kMatrix)), i));
    for (std::int32_t j = 1; j <= slot(kLastColumn); ++j) {
      set_slot(kColumn, j);
      cell_out(out, i, j, matrix_cell(as_addr(slot(kMatrix)), i, j));
    }
    row_end(out);
  }
}

// ( filename matrix -- flag ): creates the file and writes the matrix with
// `write`; "n" when the file cannot be created or written whole.
template <typename Write>
void save_matrix(Write write) {
  if (!main_has(2)) return;
  Addr matrix = 0;
  const std::string name = pop_name_and_matrix(matrix);
  ScopedVarFrame frame(0);
  bool written = false;
  if (frame.opened()) {
    set_slot(kMatrix, static_cast<std::int32_t>(matrix));
    // Written beside the old file, which stays whole when this fails.
    if (platform::AtomicFile f = platform::AtomicFile::open_dos(name)) {
      platform::TextWriter out(f.get());
      write(out);
      written = f.commit();
    }
  }
  push_flag(written);
}

}  // namespace

void word_file2pm() {
  if (!main_has(2)) return;
  Addr matrix = 0;
  const std::string name = pop_name_and_matrix(matrix);
  ScopedVarFrame frame(0);
  std::int32_t status = 0;
  if (frame.opened()) {
    set_slot(kMatrix, static_cast<std::int32_t>(matrix));
    if (platform::FileHandle f = platform::dos_fopen(name, "rt")) {
      platform::TextReader in(f.get());
      status = read_characters(in);
    }
  }
  push_int(status);
}

void word_pm2file() {
  save_matrix([](platform::TextWriter& out) {
    bool row_wrote = false;
    write_cells(
        out,
        [&](platform::TextWriter& o, std::int32_t, std::int32_t, std::int32_t v) {
          if ((v & 0xFF) == 0) return;
          o.put(v & 0xFF);
          row_wrote = true;
        },
        [&](platform::TextWriter& o) {
          if (row_wrote) o.put(kLF);
          row_wrote = false;
        });
  });
}

void word_pm2filenum() {
  save_matrix([](platform::TextWriter& out) {
    write_cells(
        out,
        [](platform::TextWriter& o, std::int32_t i, std::int32_t j, std::int32_t v) {
          if (v == 0) return;
          o.write(std::to_string(i) + "\n" + std::to_string(j) + "\n" + std::to_string(v) + "\n");
        },
        [](platform::TextWriter&) {});
  });
}

void word_filenum2pm() {
  if (!main_has(2)) return;
  Addr matrix = 0;
  const std::string name = pop_name_and_matrix(matrix);
  platform::FileHandle f = platform::dos_fopen(name, "rt");
  if (!f) {
    push_int(0);
    return;
  }
  platform::TextReader in(f.get());
  std::int32_t r = 0, c = 0, v = 0;
  while (read_decimal_line(in, r) && read_decimal_line(in, c) && read_decimal_line(in, v)) {
    if (r == 0) break;
    set_matrix_cell(matrix, r, c, v);  // outside the matrix: nothing stored
    if (c == 0 || v == 0) break;
  }
  push_int(1);
}

}  // namespace korva
