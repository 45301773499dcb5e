#pragma once
// Frames on the var stack: eleven cells opened above the current top and
// addressed by slot number. Slot K (1..11) is item K, cell depth - K + 1, so
// slots always count from the current top: a push while a frame is open
// shifts every slot by one. Word routines that keep their state in a frame
// (the matrix iteration words, the picture and drawing words) use these.
#include <cstdint>

namespace korva {

inline constexpr std::int32_t kFrameCells = 11;

// Opens a frame whose eleven cells all hold `fill`; false (and nothing
// pushed) when the var stack has no room for eleven more cells.
bool open_var_frame(std::int32_t fill);
// Opens a frame whose cells keep the values they last held.
bool open_var_frame_keep();
// Closes the frame on top: depth - 11; false (and nothing changed) when the
// stack holds fewer than eleven items.
bool close_var_frame();

// Value of slot K; 0 when the depth is below K or K is not a slot number.
std::int32_t var_slot(std::int32_t k);
// Stores into slot K; ignored when the depth is below K.
void set_var_slot(std::int32_t k, std::int32_t v);
// Stores into slot K, first deepening the stack to K: the items move up and
// the new deepest cells hold 1.
void store_var_slot_deepening(std::int32_t k, std::int32_t v);

// A frame for the length of a scope. It closes on leaving only when it was
// opened and the stack still holds it (an abort inside empties the stack).
class ScopedVarFrame {
 public:
  explicit ScopedVarFrame(std::int32_t fill);
  ~ScopedVarFrame();
  ScopedVarFrame(const ScopedVarFrame&) = delete;
  ScopedVarFrame& operator=(const ScopedVarFrame&) = delete;
  bool opened() const { return opened_; }

 private:
  bool opened_;
};

}  // namespace korva
