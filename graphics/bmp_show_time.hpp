#pragma once
// Time as the BMP show words see it: whole seconds of the process clock (91
// clocks a second), and pauses. With waits skipped the show's time is kept
// by its own pauses alone, from 0, so a show runs all its steps at once and
// always the same number of them.
#include <cstdint>

namespace korva {

class ShowTime {
 public:
  ShowTime();
  // Whole seconds.
  std::int64_t second() const;
  void pause_microseconds(std::int64_t us);
  // Pauses as pause_microseconds does, but ends as soon as a key waits (the
  // keyboard's one key wait: the window's keys, standard input and its
  // end); true then.
  bool pause_until_key(std::int64_t us);

 private:
  bool kept_by_pauses_;
  std::int64_t paused_us_ = 0;
};

}  // namespace korva
