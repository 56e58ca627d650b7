#include "platform/win32/Win32System.h"

#include <vector>

#include "platform/LocaleTexts.h"
#include "platform/win32/LastError.h"
#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

namespace {

// The text that a locale function writes into a buffer of cch characters, returning the count
// written with the NUL: asked first for the size it needs, then given a buffer of that size.
template <class LocaleCall>
std::string localeText(const char* operation, LocaleCall call) {
  const int needed = call(nullptr, 0);
  if (needed <= 0) throwLastError(operation, "");
  std::string text(static_cast<std::size_t>(needed), '\0');
  const int written = call(text.data(), needed);
  if (written <= 0) throwLastError(operation, "");
  text.resize(static_cast<std::size_t>(written) - 1);
  return text;
}

SYSTEMTIME systemTimeOf(const LocalTime& time) {
  SYSTEMTIME moment{};
  moment.wYear = static_cast<WORD>(time.year);
  moment.wMonth = static_cast<WORD>(time.month);
  moment.wDay = static_cast<WORD>(time.day);
  moment.wHour = static_cast<WORD>(time.hour);
  moment.wMinute = static_cast<WORD>(time.minute);
  moment.wSecond = static_cast<WORD>(time.second);
  return moment;
}

}  // namespace

uint32_t Win32System::getWindowsDirectory(char* buffer, uint32_t size) {
  return GetWindowsDirectoryA(buffer, size);
}

uint32_t Win32System::getSystemDirectory(char* buffer, uint32_t size) {
  return GetSystemDirectoryA(buffer, size);
}

std::string Win32System::programFolder() {
  // GetModuleFileNameA fills the whole buffer when the path is cut short: grow until it fits.
  std::vector<char> buffer(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) throwLastError("GetModuleFileNameA", "");
    if (length < buffer.size()) break;
    buffer.resize(buffer.size() * 2);
  }
  std::string folder(buffer.data(), length);
  folder.erase(folder.find_last_of('\\') + 1);
  // "C:\" keeps its backslash; any deeper folder loses it.
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string Win32System::generalDate(const LocalTime& time) {
  const SYSTEMTIME moment = systemTimeOf(time);
  const auto dateText = [&] {
    return localeText("GetDateFormatA", [&](char* buffer, int cch) {
      return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &moment, nullptr, buffer, cch);
    });
  };
  const auto timeText = [&] {
    return localeText("GetTimeFormatA", [&](char* buffer, int cch) {
      return GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &moment, nullptr, buffer, cch);
    });
  };
  return generalDateText(time, dateText, timeText);
}

std::string Win32System::groupedDigits(uint64_t number) {
  const std::string separator = localeText("GetLocaleInfoA", [](char* buffer, int cch) {
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buffer, cch);
  });
  return groupDigits(number, separator);
}

}  // namespace vlq::win32
