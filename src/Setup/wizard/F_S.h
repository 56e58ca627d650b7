#pragma once
// F_S, the wizard: seven pages (the frames Fr(0) to Fr(6)) lying on top of one another, the page
// seen being the frame in front, and the buttons that move between them. The user's choices stay
// in its controls, where the install run reads them through WizardChoices.

#include "Setup/WizardChoices.h"
#include "forms/ControlArray.h"
#include "forms/Controls.h"
#include "forms/DriveFolderLists.h"
#include "forms/Form.h"

namespace vlq {

class WizardCollaborators;
struct SetupOptions;
struct SetupState;

class F_S : public forms::Form, public WizardChoices {
 private:
  WizardCollaborators& program_;  // first: the drive and folder lists below use its file system

 public:
  explicit F_S(WizardCollaborators& program);

  // Outside the pages.
  forms::Image Image1{*this, "Image1"};
  forms::Label Label1{*this, "Label1"};
  forms::CommandButton Cm_Dietro{*this, "Cm_Dietro"};
  forms::CommandButton Cm_Avanti{*this, "Cm_Avanti"};
  forms::CommandButton Cm_Esci{*this, "Cm_Esci"};
  forms::CommandButton Cm_About{*this, "Cm_About"};

  // The pages, created front first in their order at load: Fr(0), Fr(1), Fr(6), Fr(2), Fr(3),
  // Fr(4), Fr(5). The index of a page is its CurrentPage value.
  forms::ControlArray<forms::Frame> Fr{*this, "Fr", {0, 1, 6, 2, 3, 4, 5}};

  // Page 0: the description.
  forms::TextBox T_Descrizione{Fr(0), "T_Descrizione"};

  // Page 1: the contract.
  forms::TextBox T_Contratto{Fr(1), "T_Contratto"};
  forms::ControlArray<forms::OptionButton> O_Accetto{Fr(1), "O_Accetto", {0, 1}};

  // Page 2: the destination folder, shown by L_Dir (ProgramFolder).
  forms::Label Label2{Fr(2), "Label2"};
  forms::DriveList Drive1;
  forms::FolderList Dir1;
  forms::Label L_Dir{Fr(2), "L_Dir"};

  // Page 3: the start-menu group.
  forms::Label Label4{Fr(3), "Label4"};
  forms::TextBox T_NomeGruppo{Fr(3), "T_NomeGruppo"};
  forms::Label Label6{Fr(3), "Label6"};
  forms::ListBox List_avvio{Fr(3), "List_avvio"};

  // Page 4: the install type. The array has no index 2.
  forms::Label Label7{Fr(4), "Label7"};
  forms::ControlArray<forms::OptionButton> Op_Tipo{Fr(4), "Op_Tipo", {0, 1, 3}};

  // Page 5: the extensions to associate.
  forms::Label Label8{Fr(5), "Label8"};
  forms::ListBox ListEstensioni{Fr(5), "ListEstensioni"};
  forms::ControlArray<forms::OptionButton> O_Est{Fr(5), "O_Est", {0, 1}};
  forms::CheckBox Ch_NoEstensioni{Fr(5), "Ch_NoEstensioni"};

  // Page 6: the summary.
  forms::Label Label3{Fr(6), "Label3"};
  forms::Label Label5{Fr(6), "Label5"};

  // Event handlers.
  void Cm_Avanti_Click();  // forward step, the contract message, or the install run
  void Cm_Dietro_Click();  // backward step
  void Cm_Esci_Click();    // the quit question
  void Cm_About_Click();   // the about box, modally
  void Drive1_Change();    // moves Dir1 to the chosen drive, or falls back to drive C
  void Dir1_Change();      // composes the caption of L_Dir
  void List_avvio_Click();
  void ListEstensioni_Click();
  void O_Est_Click(int index);

  // Puts the command line's answers into the pages, as the user would give them there.
  void presetChoices(const SetupOptions& options);

  // Writes the page now shown into the record of the run.
  void logPage();

  // The installation; never returns.
  [[noreturn]] void RunInstall();

  // The choices as the install run reads them.
  const std::string& programFolder() const override;
  const std::string& groupName() const override;
  void setGroupName(const std::string& name) override;
  bool installTypeChosen(int option) const override;
  int extensionCount() const override;
  const std::string& extension(int entry) const override;
  bool extensionSelected(int entry) const override;
  bool noExtensions() const override;

 private:
  SetupState& state() const;
  void design();
  void connectHandlers();
};

}  // namespace vlq
