#pragma once
// A picture of the whole screen (BitBlt from the screen's device context) saved as a 24-bit BMP
// file.

#include <string>

namespace vlq::forms::win32 {

// Saves the screen into the file at path (a Windows path); false when it cannot be written.
bool saveScreenshot(const std::string& path);

}  // namespace vlq::forms::win32
