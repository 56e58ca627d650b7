#pragma once
// The DOS attributes of a host file, kept as Samba and Wine keep them: the text "0x%x" in the
// extended attribute user.DOSATTRIB.

#include <cstdint>
#include <optional>
#include <string>

namespace vlq::sandbox {

constexpr const char* kDosAttributeName = "user.DOSATTRIB";

// The attributes stored for an entry, or none when it has no (readable) DOSATTRIB text.
std::optional<uint32_t> readDosAttributes(const std::string& host);
// The same for an open file.
std::optional<uint32_t> readDosAttributes(int fd);

// Stores the attributes; 0, or the host's error number when they cannot be stored (ENOTSUP: the
// host file system keeps no extended attributes).
int writeDosAttributes(const std::string& host, uint32_t attributes);
// The same for an open file.
int writeDosAttributes(int fd, uint32_t attributes);

}  // namespace vlq::sandbox
