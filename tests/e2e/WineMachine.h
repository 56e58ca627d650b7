#pragma once
// The Windows machine that the tests run on (the Wine prefix), read and tidied through the real
// API: its folders, files, shortcuts read back with IShellLinkA, and registry values read with
// RegQueryValueExA.

#include <windows.h>

#include <optional>
#include <string>

namespace vlq::e2e {

// GetWindowsDirectoryA and GetSystemDirectoryA, each with a backslash appended.
std::string windowsFolder();
std::string systemFolder();
// A value of the current user's Shell Folders key, as the installer reads it; empty when missing.
std::string shellFolder(const std::string& name);

// A file's bytes; nullopt when it cannot be read.
std::optional<std::string> fileBytes(const std::string& path);
bool folderExists(const std::string& path);
// Deletes a file or a folder with all it holds; nothing when it is missing.
void removePath(const std::string& path);

// What a shortcut file starts: its target path and its command-line arguments.
struct LinkTarget {
  std::string path;
  std::string arguments;
  friend bool operator==(const LinkTarget&, const LinkTarget&) = default;
};
// nullopt when the file is missing or not a shortcut.
std::optional<LinkTarget> readLink(const std::string& path);

// A registry value: its type and its data bytes (a text's NUL included).
struct RegistryValue {
  DWORD type = 0;
  std::string data;
  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};
bool registryKeyExists(HKEY root, const std::string& key);
// nullopt when the key or the value is missing.
std::optional<RegistryValue> registryValue(HKEY root, const std::string& key,
                                           const std::string& name);
// A REG_SZ value as the installer writes it: the text and one NUL.
RegistryValue textValue(const std::string& text);
// Sets a REG_SZ value, creating the key when missing.
void setRegistryText(HKEY root, const std::string& key, const std::string& name,
                     const std::string& text);
// Deletes a key with all its subkeys; nothing when it is missing.
void deleteRegistryKey(HKEY root, const std::string& key);
// Deletes one value; nothing when it is missing.
void deleteRegistryValue(HKEY root, const std::string& key, const std::string& name);

}  // namespace vlq::e2e
