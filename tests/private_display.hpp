#pragma once
// An X server of the test's own (Xvfb), so that graphics tests need no
// display from outside and never share a window with another test.
#include <string>

namespace testing_display {

class PrivateDisplay {
 public:
  PrivateDisplay();   // starts Xvfb; name() is empty when it did not start
  ~PrivateDisplay();  // stops it
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  // ":N", the value for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  int pid_ = -1;
  std::string name_;
};

}  // namespace testing_display
