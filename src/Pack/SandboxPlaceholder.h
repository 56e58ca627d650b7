#pragma once
// The Un.e of a sandbox package built without a Windows uninstaller: on the sandbox machine the
// native zapura stands in for the Zapura.exe that setup installs from it.

namespace vlq::pack {

inline constexpr char kPlaceholderUninstaller[] = "Segnaposto per il disinstallatore Zapura\r\n";

}  // namespace vlq::pack
