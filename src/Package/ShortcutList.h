#pragma once
// The package's shortcut list Setup.l: records of four fields, each a shortcut of an installed
// file; and the folders and paths the shortcuts are made and logged under.

#include <string>
#include <vector>

#include "Package/PackageField.h"
#include "Package/RecordListener.h"

namespace vlq {

struct ShortcutRecord {
  PackageField target;     // the FileNumber of the file it starts
  PackageField name;       // the shortcut's name, without ".lnk"
  PackageField arguments;  // the command-line arguments
  PackageField location;   // the location code: empty for the group, or a special folder's
};

// Reads the records of Setup.l (the file's bytes) to the end of the file; a record cut short by the
// end of the file is not there. A listener hears of each record given and of the one cut short.
std::vector<ShortcutRecord> readShortcutList(const std::string& bytes,
                                             RecordListener* listener = nullptr);

// Where the shortcuts go. The group name as the shortcut stage takes it: without the backslashes
// at both its ends.
std::string trimmedGroupName(std::string name);
// The folder of the start-menu group: the Programs folder, then the group when it has a name.
std::string groupFolderPath(const std::string& programsPath, const std::string& groupName);
// The path under which a shortcut made in a folder is logged: the folder, then its name with
// ".lnk".
std::string shortcutPath(const std::string& folder, const std::string& name);

}  // namespace vlq
