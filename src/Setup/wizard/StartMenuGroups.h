#pragma once
// The start-menu groups that exist already, listed in the wizard's List_avvio. The list does not
// sort itself: each folder name goes in where the insertion rule puts it, which orders the rows
// by character code, blind to case, with a longer name before its own prefix (alfabeto, alfa).

#include <string>
#include <vector>

#include "forms/Controls.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace vlq {

// The row before which name is inserted (rows.size() to append). Positions 1 to the length of the
// name are compared, each character lowercased and taken by its code: a greater character in the
// row, or a row that ends first, puts the name before it; a smaller one, or a row equal to the
// name so far, passes on to the next row.
std::size_t groupInsertPosition(const std::vector<std::string>& rows, const std::string& name);

// Lists in the list box the folders of the current user's Programs folder (its Shell Folders
// value): folders only, hidden and system entries left out, each inserted as it is found. No
// Programs value leaves the list as it is. A failure of the listing throws, with the names
// found so far listed.
void listStartMenuGroups(Registry& registry, FileSystem& fileSystem, forms::ListBox& list);

}  // namespace vlq
