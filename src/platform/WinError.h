#pragma once
// Windows error numbers that the platform reports (winerror.h values; own names, so that this
// header can stand beside <windows.h>).

#include <cstdint>

namespace vlq::winerr {

constexpr uint32_t Success = 0;
constexpr uint32_t FileNotFound = 2;
constexpr uint32_t PathNotFound = 3;
constexpr uint32_t TooManyOpenFiles = 4;
constexpr uint32_t AccessDenied = 5;
constexpr uint32_t InvalidHandle = 6;
constexpr uint32_t NotEnoughMemory = 8;
constexpr uint32_t InvalidDrive = 15;
constexpr uint32_t NotReady = 21;
constexpr uint32_t GeneralFailure = 31;
constexpr uint32_t SharingViolation = 32;
constexpr uint32_t FileExists = 80;
constexpr uint32_t InvalidParameter = 87;
constexpr uint32_t DiskFull = 112;
constexpr uint32_t InvalidName = 123;
constexpr uint32_t DirNotEmpty = 145;
constexpr uint32_t AlreadyExists = 183;
constexpr uint32_t MoreData = 234;
constexpr uint32_t NoMoreItems = 259;
constexpr uint32_t BadPathname = 161;
constexpr uint32_t FilenameTooLong = 206;  // a path longer than the ANSI functions take
constexpr uint32_t Directory = 267;        // the name is not a folder's
constexpr uint32_t KeyDeleted = 1018;

}  // namespace vlq::winerr
