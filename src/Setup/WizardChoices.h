#pragma once
// The user's choices as the install run reads them: a view of the wizard's controls, implemented
// by the wizard (F_S). Each is read at the moment of use, never copied up front, so the run sees
// what the controls hold then.

#include <string>

namespace vlq {

class WizardChoices {
 public:
  // ProgramFolder: the caption of L_Dir.
  virtual const std::string& programFolder() const = 0;
  // The start-menu group: the text of T_NomeGruppo.
  virtual const std::string& groupName() const = 0;
  // The one write: the shortcut stage puts the group name back into T_NomeGruppo as it
  // normalises it, where the later steps read it.
  virtual void setGroupName(const std::string& name) = 0;
  // Whether the install type Op_Tipo(option) is chosen.
  virtual bool installTypeChosen(int option) const = 0;
  // The entries of ListEstensioni, and whether the user chose to associate each one (its flag of
  // ExtensionSelected; an entry without a flag is not chosen).
  virtual int extensionCount() const = 0;
  virtual const std::string& extension(int entry) const = 0;
  virtual bool extensionSelected(int entry) const = 0;
  // Ch_NoEstensioni: no extension is to be associated.
  virtual bool noExtensions() const = 0;

 protected:
  ~WizardChoices() = default;
};

}  // namespace vlq
