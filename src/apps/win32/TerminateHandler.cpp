// The handler that std::terminate calls by default, in place of the C++ runtime's own, which
// writes the name of the uncaught exception's type to the standard error stream before it aborts
// and brings the runtime's whole name demangler (some 45 KiB) into the program to do so. A
// Windows program has no such stream to write to: this one aborts at once. Every exception of
// the programs is caught at their entry points, so it is reached only by a programming error.
// Linked as an object of each program, so that the runtime's handler is never taken from its
// library.

#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler();

void __verbose_terminate_handler() {
  std::abort();
}

}  // namespace __gnu_cxx
