#pragma once
// Cuts the current line into words, one per call.

namespace korva {

// Cuts the next word of `textline` into `nextword` (empty: the line is used
// up). Ends a long remark, skips a short one, reports unclosed forms.
void textline_nextword();

}  // namespace korva
