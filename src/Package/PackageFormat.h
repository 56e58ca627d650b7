#pragma once
// The layout of the package files, written once: the fields of setup.in1 and of each record list
// (Setup.f, Setup.l, setup.es, setup.r) with their names, kinds and columns. The installer's
// readers, the package writer and the package check take every field's place, name and kind from
// these tables; the code lists of the coded fields are in PackageCodes.h.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "Package/PackageSettings.h"

namespace vlq {

// How a field is written and read.
enum class ValueKind {
  Flag,    // a number; 1 sets the flag
  Count,   // a signed 16-bit number
  Number,  // a number, written bare (a quoted number reads the same)
  Text,    // a text, written in double quotes
  Code,    // a code of a code list, written in double quotes
  Data,    // setup.r's value data: a text in double quotes, a number's digits bare
};

struct FieldLayout {
  const char* name;
  ValueKind kind;
};

// setup.in1: sixteen fields on five lines, each stored in its member of PackageSettings.
namespace in1 {
enum : std::size_t {
  ShowDescription,
  ProgramName,
  ProgramVersion,
  DefaultFolderName,
  DefaultGroupName,
  BackdropScheme,
  FileCount,
  RegistryEntryCount,
  ShortcutCount,
  InstallTypeCount,
  InstallTypeCaption1,
  InstallTypeCaption2,
  InstallTypeCaption3,
  ExtensionCount,
  ShowContract,
  OfferRestart,
  Count
};
}  // namespace in1

struct SettingsFieldLayout {
  const char* name;
  int line;  // the line of setup.in1 the writer puts it on
  std::variant<bool PackageSettings::*, std::string PackageSettings::*, int16_t PackageSettings::*>
      member;

  ValueKind kind() const {
    return member.index() == 0   ? ValueKind::Flag
           : member.index() == 1 ? ValueKind::Text
                                 : ValueKind::Count;
  }
};

inline constexpr SettingsFieldLayout kSettingsFields[in1::Count] = {
    {"ShowDescription", 1, &PackageSettings::ShowDescription},
    {"ProgramName", 1, &PackageSettings::ProgramName},
    {"ProgramVersion", 1, &PackageSettings::ProgramVersion},
    {"DefaultFolderName", 1, &PackageSettings::DefaultFolderName},
    {"DefaultGroupName", 1, &PackageSettings::DefaultGroupName},
    {"BackdropScheme", 2, &PackageSettings::BackdropScheme},
    {"FileCount", 3, &PackageSettings::FileCount},
    {"RegistryEntryCount", 3, &PackageSettings::RegistryEntryCount},
    {"ShortcutCount", 3, &PackageSettings::ShortcutCount},
    {"InstallTypeCount", 4, &PackageSettings::InstallTypeCount},
    {"InstallTypeCaption1", 4, &PackageSettings::InstallTypeCaption1},
    {"InstallTypeCaption2", 4, &PackageSettings::InstallTypeCaption2},
    {"InstallTypeCaption3", 4, &PackageSettings::InstallTypeCaption3},
    {"ExtensionCount", 5, &PackageSettings::ExtensionCount},
    {"ShowContract", 5, &PackageSettings::ShowContract},
    {"OfferRestart", 5, &PackageSettings::OfferRestart}};

// The columns of a record of Setup.f.
namespace filecol {
enum : std::size_t { Number, Name, Destination, Kind, Count };
}
inline constexpr FieldLayout kFileFields[filecol::Count] = {{"FileNumber", ValueKind::Number},
                                                            {"FileName", ValueKind::Text},
                                                            {"FileDestination", ValueKind::Code},
                                                            {"FileKind", ValueKind::Number}};

// The columns of a record of Setup.l.
namespace shortcutcol {
enum : std::size_t { Target, Name, Arguments, Location, Count };
}
inline constexpr FieldLayout kShortcutFields[shortcutcol::Count] = {
    {"ShortcutTarget", ValueKind::Number},
    {"ShortcutName", ValueKind::Text},
    {"ShortcutArguments", ValueKind::Text},
    {"ShortcutLocation", ValueKind::Code}};

// The columns of a record of setup.es.
namespace extcol {
enum : std::size_t {
  Target,  // FileNumber of the installed file that opens the extension
  Name,    // the extension with its leading dot
  TypeDescription,
  IconIndex,
  ShowExtensionCode,  // "6": AlwaysShowExt
  Verb1,
  Verb1Arguments,
  Verb2,
  Verb2Arguments,
  Verb3,
  Verb3Arguments,
  Count
};
}  // namespace extcol
inline constexpr FieldLayout kExtensionFields[extcol::Count] = {
    {"Target", ValueKind::Number},        {"Extension", ValueKind::Text},
    {"TypeDescription", ValueKind::Text}, {"IconIndex", ValueKind::Number},
    {"ShowExtension", ValueKind::Number}, {"Verb1", ValueKind::Text},
    {"Verb1Arguments", ValueKind::Text},  {"Verb2", ValueKind::Text},
    {"Verb2Arguments", ValueKind::Text},  {"Verb3", ValueKind::Text},
    {"Verb3Arguments", ValueKind::Text}};

// The columns of a record of setup.r.
namespace regcol {
enum : std::size_t { Root, Key, Name, Data, Type, Count };
}
inline constexpr FieldLayout kRegistryFields[regcol::Count] = {{"RootCode", ValueKind::Number},
                                                               {"KeyPath", ValueKind::Text},
                                                               {"ValueName", ValueKind::Text},
                                                               {"ValueData", ValueKind::Data},
                                                               {"TypeCode", ValueKind::Number}};

// A record list: its file, its fields and the field of setup.in1 that switches its stage on.
struct ListLayout {
  const char* file;
  std::span<const FieldLayout> fields;
  std::size_t countField;
};

inline constexpr ListLayout kFileList{"Setup.f", kFileFields, in1::FileCount};
inline constexpr ListLayout kShortcutList{"Setup.l", kShortcutFields, in1::ShortcutCount};
inline constexpr ListLayout kExtensionList{"setup.es", kExtensionFields, in1::ExtensionCount};
inline constexpr ListLayout kRegistryList{"setup.r", kRegistryFields, in1::RegistryEntryCount};

// A field as the writer puts it: a number bare, a text or code in double quotes. The writer gives
// setup.r's data its quotes itself.
std::string writtenField(ValueKind kind, const std::string& value);

// One record of a list: its fields by column, separated by commas, ending in CR LF.
std::string writtenRecord(const ListLayout& list, std::span<const std::string> values);

// setup.in1 as the writer lays it out: the fields of each line separated by commas.
std::string writtenSettings(const PackageSettings& settings);

}  // namespace vlq
