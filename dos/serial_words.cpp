// The serial-port words over COM1 and COM2, and the two words that rewrite
// the record file "test.inp" in reversed order.
#include <cstdint>
#include <cstdio>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "platform/atomic_file.hpp"
#include "platform/dos_path.hpp"
#include "platform/serial.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

constexpr int kCom1 = 0;
constexpr int kCom2 = 1;

void send_top(int port) {
  if (main_has(1)) platform::serial_send(port, static_cast<std::uint8_t>(pop_int() & 0xFF));
}

void receive_onto_stack(int port) {
  console_flush();  // a receive may wait for its time-out
  push_int(platform::serial_receive(port));
}

// The record file.
constexpr const char* kRecordFile = "test.inp";
constexpr std::size_t kRecordFileMax = 10485760;
constexpr std::size_t kRecordSize = 20;

void reverse_whole(std::vector<std::uint8_t>& data) {
  for (std::size_t i = 0, n = data.size(); i < n / 2; ++i) std::swap(data[i], data[n - 1 - i]);
}

// Whole records only: a part-record at the end stays as it is.
void reverse_each_record(std::vector<std::uint8_t>& data) {
  for (std::size_t r = 0; r + kRecordSize <= data.size(); r += kRecordSize)
    for (std::size_t i = 0; i < kRecordSize / 2; ++i) std::swap(data[r + i], data[r + kRecordSize - 1 - i]);
}

// The whole file, or nothing when it cannot be read, is empty, or is larger
// than the work block (such a file would be cut short by the rewrite).
bool read_record_file(std::vector<std::uint8_t>& data) {
  // Opened for update as a test that the file may be rewritten at all.
  platform::FileHandle f = platform::dos_fopen(kRecordFile, "rb+");
  if (!f) return false;
  try {
    data.resize(kRecordFileMax + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::size_t n = std::fread(data.data(), 1, data.size(), f.get());
  if (n == 0 || n > kRecordFileMax || std::ferror(f.get())) return false;
  data.resize(n);
  return true;
}

// A failed write leaves the old file whole.
void replace_record_file(const std::vector<std::uint8_t>& data) {
  platform::replace_file(platform::host_path(kRecordFile),
                         std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

enum class Order { whole_then_records, records_then_whole };

void rewrite_record_file(Order order) {
  std::vector<std::uint8_t> data;
  if (!read_record_file(data)) return;
  if (order == Order::whole_then_records) {
    reverse_whole(data);
    reverse_each_record(data);
  } else {
    reverse_each_record(data);
    reverse_whole(data);
  }
  replace_record_file(data);
}

}  // namespace

void word_rs232_minus_configuration() { platform::serial_init(kCom1); }
void word_rs232_minus_configurations() { platform::serial_init(kCom2); }

void word_rs232_minus_output() { send_top(kCom1); }
void word_rs232_minus_outputs() { send_top(kCom2); }

void word_rs232_minus_inputsss() { receive_onto_stack(kCom1); }
void word_rs232_minus_inputssss() { receive_onto_stack(kCom2); }

void word_rs232_minus_input() { rewrite_record_file(Order::whole_then_records); }
void word_rs232_minus_inputss() { rewrite_record_file(Order::records_then_whole); }
void word_rs232_minus_inputs() {}

}  // namespace korva
