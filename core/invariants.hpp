#pragma once
// Checks of the executor's and the code checker's own invariants (the
// instruction pointer inside its block, depths in range, a return note that
// matches its entry). They are compiled into the sanitizer build only
// (KORVA_SANITIZE), so the release build runs exactly the code it would
// without them; a broken one ends the program at once with its place.
#ifdef KORVA_SANITIZE
#include <cstdio>
#include <cstdlib>

namespace korva {
[[noreturn]] inline void invariant_broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}
}  // namespace korva

#define KORVA_INVARIANT(condition) ((condition) ? static_cast<void>(0) : ::korva::invariant_broken(#condition, __FILE__, __LINE__))
#else
#define KORVA_INVARIANT(condition) static_cast<void>(0)
#endif
