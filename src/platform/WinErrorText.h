#pragma once
// The text of a Windows error number for people, in Italian, close to Italian Windows' own, for the
// numbers the platform reports (WinError.h and the sandbox's own); any other number has a text
// that gives only the number. The same on both builds, so that a run's record reads alike.

#include <cstdint>
#include <string>

namespace vlq {

// "errore 5: accesso negato" (code-page text).
std::string windowsErrorText(uint32_t code);

}  // namespace vlq
