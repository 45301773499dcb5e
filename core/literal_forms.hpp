#pragma once
// The literal forms the interpreter pushes from the current word as written:
// $ a real to the rich stack, ~ an integer to the simple stack, ^ one to the
// var stack, and 'n' the character of code n to the main stack.

namespace korva {

void push_rich_literal();
void push_simple_literal();
void push_var_literal();
void push_char_literal();

}  // namespace korva
