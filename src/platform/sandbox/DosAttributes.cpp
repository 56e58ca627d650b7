/*
 * Converts DOS attributes to and from the hexadecimal text in an extended attribute. Both readers
 * pass the host call's result straight to parseDosAttributes, whose length check also turns a
 * failed call's -1 into none. The forms taking a path act on a symbolic link itself, not its
 * target.
 */
#include "platform/sandbox/DosAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>

namespace vlq::sandbox {

namespace {

// The attributes in a DOSATTRIB text of length bytes (negative: none could be read).
std::optional<uint32_t> parseDosAttributes(const char* text, ssize_t length) {
  if (length < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
  // Samba may end the text with a NUL; the digits stop at it either way.
  uint32_t attributes = 0;
  bool digits = false;
  for (ssize_t i = 2; i < length; ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0) break;
    // "0x21" gives 2, then 2 * 16 + 1 = 33; beyond eight digits only the low 32 bits remain.
    attributes = attributes * 16 + static_cast<uint32_t>(digit);
    digits = true;
  }
  // "0xg" is long enough but has no digit: none, not 0.
  if (!digits) return std::nullopt;
  return attributes;
}

}  // namespace

std::optional<uint32_t> readDosAttributes(const std::string& host) {
  char text[64];
  return parseDosAttributes(text, ::lgetxattr(host.c_str(), kDosAttributeName, text, sizeof text));
}

std::optional<uint32_t> readDosAttributes(int fd) {
  char text[64];
  return parseDosAttributes(text, ::fgetxattr(fd, kDosAttributeName, text, sizeof text));
}

int writeDosAttributes(const std::string& host, uint32_t attributes) {
  char text[16];
  // At most "0x" and eight digits, so it fits; the NUL is not stored.
  const int length = std::snprintf(text, sizeof text, "0x%x", attributes);
  if (::lsetxattr(host.c_str(), kDosAttributeName, text, static_cast<std::size_t>(length), 0) != 0)
    return errno;
  return 0;
}

int writeDosAttributes(int fd, uint32_t attributes) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "0x%x", attributes);
  if (::fsetxattr(fd, kDosAttributeName, text, static_cast<std::size_t>(length), 0) != 0)
    return errno;
  return 0;
}

}  // namespace vlq::sandbox
