// Inputs of the kind the interpreter fuzzer (fuzz/) makes, each aimed at a
// guard, typed into the real varno234. Each must finish quickly, print what
// a sound run prints and leave the environment working.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "core/executor.hpp"
#include "core/interpreter.hpp"
#include "core/line_state.hpp"
#include "core/session_reset.hpp"
#include "core/state.hpp"
#include "e2e.hpp"
#include "platform/waits.hpp"
#include "text/console_output.hpp"

namespace {

struct Case {
  const char* what;
  std::string input;
  std::string expected;      // printed at the start of a line
  std::string not_expected;  // must not appear (empty: no check)
};

e2e::Options quick() {
  e2e::Options o;
  o.env["KORVA_NOWAIT"] = "1";
  o.env["KORVA_SPEAKER"] = "off";
  o.timeout_seconds = 15;
  return o;
}

// Texts that take the place of a block just given back: two of each size
// that fills 1 to 4 granules of 16 bytes (a text takes its length + 3).
std::string refill() {
  std::string line;
  for (int len : {13, 13, 29, 29, 45, 45, 61, 61}) line += ":" + std::string(static_cast<std::size_t>(len), 'x') + " ";
  return line + "\n";
}

TEST(FuzzRegressions, TypedLinesFinishAndLeaveTheEnvironmentWorking) {
  const Case cases[] = {
      // A huge count of minutes, with waits off, ends at once and does not
      // loop two billion times.
      {"minutes with a huge count", "2147483647 minutes\n6 7 * (\n", "42", ""},
      // freemem on a definition's code block keeps it: the next texts do not
      // take its place, and the definition still finds its code.
      {"freemem on a definition's code",
       "//sublime f 40 2 + ( super|\n4 :f getfuncnum funcnum2warpaddress -4 + freemem\n" + refill() + "f\n", "42",
       "NOT A CODE FIELD"},
      {"freemem on a variable's code",
       "stkvar cell1\n4 :cell1 getfuncnum funcnum2warpaddress -4 + freemem\n" + refill() +
           "40 2 + cell1 poke cell1 peek (\n",
       "42", "NOT A CODE FIELD"},
  };
  for (const Case& c : cases) {
    const e2e::Run r = e2e::korva(c.input + "bye\n", quick());
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.out;
    const std::string t = e2e::transcript(r.out);
    EXPECT_NE(t.find("\n" + c.expected), std::string::npos) << c.what << "\n" << t;
    if (!c.not_expected.empty()) {
      EXPECT_EQ(t.find(c.not_expected), std::string::npos) << c.what << "\n" << t;
    }
    EXPECT_NE(t.find("SEE YOU SOON!"), std::string::npos) << c.what << "\n" << t;
  }
}

// Words that repeat their output a typed number of times would print for
// hours on a huge count, past every time limit: they stop once the run is
// being ended, as the fuzzer ends a runaway program; here the run flag is
// cleared from another thread meanwhile.
TEST(FuzzRegressions, HugeOutputCountsStopWhenTheRunEnds) {
  korva::console_flush();
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int null_fd = open("/dev/null", O_WRONLY);
  dup2(null_fd, STDOUT_FILENO);
  close(null_fd);
  platform::skip_waits(true);
  korva::session_start();
  for (const char* line : {"2147483647 crlns", ":ab 2147483647 several("}) {
    korva::session_reset();
    const std::size_t n = std::strlen(line);
    korva::text_line[0] = static_cast<std::uint8_t>(n);
    std::memcpy(korva::text_line + 1, line, n);
    const auto start = std::chrono::steady_clock::now();
    std::thread ender([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      korva::keep_running = 0;
    });
    korva::interpret_text_line();
    ender.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << line;
    EXPECT_EQ(korva::main_depth, 0) << line;
  }
  korva::session_reset();
  platform::skip_waits(false);
  korva::console_flush();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
}

// A compiled loop that calls no routine keeps its place in the executor's
// own registers; the fuzzer's watchdog still ends it by writing a position
// of 0 from another thread, as it ends every runaway program.
TEST(FuzzRegressions, ALoopOfJumpsAloneStopsWhenThePositionIsCleared) {
  korva::session_start();
  for (const char* line : {"//sublime zqe golabel1: goup1 super| zqe", "//sublime zqw :n |check| |afresh super| zqw",
                           "//sublime zqc 2147483647 for// |next super| zqc"}) {
    korva::session_reset();
    const std::size_t n = std::strlen(line);
    korva::text_line[0] = static_cast<std::uint8_t>(n);
    std::memcpy(korva::text_line + 1, line, n);
    std::thread watchdog([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      korva::instruction_pointer = 0;
    });
    korva::interpret_text_line();
    watchdog.join();
    EXPECT_EQ(korva::instruction_pointer, 0u) << line;
  }
  korva::session_reset();
}

}  // namespace
