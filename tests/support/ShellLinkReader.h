#pragma once
// Reads the link files of the sandbox machine back: the target from the LinkInfo's LocalBasePath,
// the working folder, the arguments and the icon location from the code-page StringData.

#include <string_view>

#include "support/TestMachine.h"

namespace vlq::test {

// Throws vlq::Error for bytes that are no Shell Link file of code-page strings.
ShortcutContent readShellLink(std::string_view bytes);

}  // namespace vlq::test
