#pragma once
// Cuts the current line into words, one per call.

namespace korva {

// Cuts the next word of `text_line` into `next_word` (empty: the line is used
// up). Ends a long remark, skips a short one, reports unclosed forms.
void cut_next_word();

}  // namespace korva
