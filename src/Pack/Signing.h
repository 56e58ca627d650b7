#pragma once
// Authenticode signatures on the Windows programs of a package, made by osslsigncode (Debian's
// package of it): the certificate and its key from a PKCS#12 file, the password read by
// osslsigncode from a file, never passed on a command line.

#include <cstdint>
#include <filesystem>
#include <string>

namespace vlq::pack {

struct SignOptions {
  std::filesystem::path certificate;   // a PKCS#12 file (.pfx): the key and its certificates
  std::filesystem::path passwordFile;  // the certificate's password on its first line; empty: none
  std::string timestampUrl;            // an RFC 3161 time-stamping service; empty: no time stamp
  // The signing time written when there is no time stamp, in seconds since 1970: with it the same
  // program and certificate give the same signed bytes.
  std::int64_t signingTime = 0;
};

// The fixed signing time of a build: SOURCE_DATE_EPOCH when it holds a number of seconds, else
// 2000-01-01 00:00:00 UTC.
std::int64_t reproducibleSigningTime();

// Signs the Windows program at path in place: osslsigncode writes the signed program into a new
// file beside it, which then replaces it. Throws WriteError (see PackageWriter.h) naming the
// certificate or the password file that cannot be read, or naming the program (by its file name)
// with osslsigncode's own message when it fails; the program is then left as it was.
void signExecutable(const std::filesystem::path& path, const SignOptions& options);

}  // namespace vlq::pack
