#pragma once
// Whether a Windows executable carries an Authenticode signature, read from its headers: the
// security entry of the optional header's data directories (the certificate table) has a size.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vlq::pack {

// The bytes of an executable's headers that are read: the start of the file.
constexpr std::size_t kPeHeadersRead = 4096;

// Of the start of a file (at least its headers): whether it is signed, or nullopt when it holds no
// whole PE header (not an executable that Windows starts, or headers beyond the start).
std::optional<bool> peSigned(std::string_view start);

}  // namespace vlq::pack
