// The association stage: for each extension chosen on the wizard, every row of setup.es with that
// name whose target file was installed makes the extension open with that file. The extension's
// earlier file type is logged before it is replaced, so the uninstaller can put it back: a type
// that cannot be read or logged keeps the extension as it is. An association not made (that, a
// failed copy of its target, a value that cannot be written) is named among what the run could
// not make.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Package/PackageField.h"
#include "Setup/Modulo1.h"
#include "Setup/SetupState.h"
#include "Setup/WizardChoices.h"
#include "Setup/InstallCollaborators.h"
#include "Setup/install/InstallRun.h"
#include "common/RunLog.h"
#include "common/ErrorModes.h"

namespace vlq {

namespace {

void associate(InstallRun& run, const ExtensionRow& row) {
  const std::optional<double> number = PackageField::ofText(row[extcol::Target]).numericValue();
  const FileEntry* entry = run.fileEntry(number);
  if (entry == nullptr || !kindAccepted(entry->FileKind, run.AcceptedKinds)) return;
  const std::string folder = run.destinationOf(*entry).DestinationFolder;
  if (folder.empty()) return;  // a file that had no place was not installed
  const std::string targetPath = folder + entry->FileName;
  const std::string& extension = row[extcol::Name];
  if (run.copyHasFailed(targetPath)) {
    run.missing(extension);
    return;
  }

  Registry& registry = run.platform().registry;
  constexpr RegKey root = regroot::ClassesRoot;
  const std::string typeName = extension.empty() ? "fileA" : extension.substr(1) + "fileA";

  // An earlier type that is there but cannot be read, or cannot be logged (a line end in it, or
  // longer than a log line may be), could not be put back: the extension keeps it.
  const std::optional<std::string> previousType = ReadRegistryText(registry, root, extension, "");
  if (!previousType || (!previousType->empty() &&
                        !skipStep([&] { run.log.appendAssociation(extension, *previousType); }))) {
    run.missing(extension);
    return;
  }
  // Every key and value written, or the extension is named among what is missing.
  bool whole = true;
  const auto write = [&](auto&& step) {
    if (!skipStep([&] {
          if (step() != 0) whole = false;
        }))
      whole = false;
  };
  write([&] {
    const uint32_t created = CreateRegistryKey(registry, extension, root);
    return created | SetRegistryValue(registry, root, extension, "", typeName, regtype::Sz);
  });
  write([&] {
    const uint32_t created = CreateRegistryKey(registry, typeName + "\\DefaultIcon", root);
    return created | SetRegistryValue(registry, root, typeName + "\\DefaultIcon", "",
                                      targetPath + "," + row[extcol::IconIndex], regtype::Sz);
  });
  if (row[extcol::ShowExtensionCode] == "6")
    write([&] {
      return SetRegistryValue(registry, root, typeName, "AlwaysShowExt", "", regtype::Sz);
    });
  for (const int verbColumn : {extcol::Verb1, extcol::Verb2, extcol::Verb3}) {
    const std::string& verb = row[static_cast<std::size_t>(verbColumn)];
    if (verb.empty()) continue;
    const std::string commandKey = typeName + "\\Shell\\" + verb + "\\command";
    write([&] {
      uint32_t codes = CreateRegistryKey(registry, commandKey, root);
      codes |=
          SetRegistryValue(registry, root, typeName, "", row[extcol::TypeDescription], regtype::Sz);
      if (verbColumn == extcol::Verb1)
        codes |= SetRegistryValue(registry, root, typeName + "\\Shell", "", verb, regtype::Sz);
      codes |= SetRegistryValue(
          registry, root, commandKey, "",
          "\"" + targetPath + "\" " + row[static_cast<std::size_t>(verbColumn) + 1], regtype::Sz);
      return codes;
    });
  }
  if (!whole)
    run.missing(extension);
  else
    run.program.runLog().line("Associazione: " + extension);
}

}  // namespace

void associateExtensions(InstallRun& run) {
  const WizardChoices& choices = run.choices();
  for (int entry = 0; entry < choices.extensionCount(); ++entry) {
    if (!choices.extensionSelected(entry)) continue;
    for (const ExtensionRow& row : run.state().ExtensionTable)
      if (row[extcol::Name] == choices.extension(entry)) associate(run, row);
  }
}

}  // namespace vlq
