/*
 * Collects the existing program groups and places each as it is found, against the rows already
 * listed; the list must therefore not reorder itself.
 */
#include "Setup/wizard/StartMenuGroups.h"

#include "Setup/Modulo1.h"
#include "platform/Ansi.h"

namespace vlq {

std::size_t groupInsertPosition(const std::vector<std::string>& rows, const std::string& name) {
  // Unsigned, so that accented letters rank above the plain ones even where char is signed.
  const auto code = [](char c) { return static_cast<unsigned char>(lowerAnsi(c)); };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    for (std::size_t i = 0; i < name.size(); ++i) {
      // For alfabeto against the row alfa, the row ends at i = 4 and the name goes before it.
      if (i >= row.size() || code(row[i]) > code(name[i])) return r;
      if (code(row[i]) < code(name[i])) break;
    }
  }
  return rows.size();
}

void listStartMenuGroups(Registry& registry, FileSystem& fileSystem, forms::ListBox& list) {
  const std::string programs = ShellFolderPath(registry, "Programs");
  if (programs.empty()) return;
  const uint32_t leftOut = fileattr::Hidden | fileattr::System;
  for (const FolderEntry& entry : fileSystem.findFiles(programs + "\\*.*")) {
    if (entry.name == "." || entry.name == "..") continue;
    if ((entry.attributes & leftOut) != 0 || (entry.attributes & fileattr::Directory) == 0)
      continue;
    list.addItem(entry.name, static_cast<int>(groupInsertPosition(list.items(), entry.name)));
  }
}

}  // namespace vlq
