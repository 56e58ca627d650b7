#include "Setup/wizard/SetupTestRun.h"

#include "forms/Controls.h"
#include "forms/UnattendedHost.h"
#include "platform/ExitCodes.h"
#include "support/TestBitmap.h"

namespace vlq::test {

std::string SettingsFields::file() const {
  const std::string* fields[] = {
      &ShowDescription,     &ProgramName,      &ProgramVersion,      &DefaultFolderName,
      &DefaultGroupName,    &BackdropScheme,   &FileCount,           &RegistryEntryCount,
      &ShortcutCount,       &InstallTypeCount, &InstallTypeCaption1, &InstallTypeCaption2,
      &InstallTypeCaption3, &ExtensionCount,   &ShowContract,        &OfferRestart};
  std::string out;
  for (const std::string* field : fields) out += (out.empty() ? "" : ",") + *field;
  return out + "\r\n";
}

std::string smallBitmap() {
  return boxBitmap();
}

SetupTestRun::SetupTestRun(const PackageFiles& package) : machine_(newWizardMachine()) {
  const std::string dir = kPackageDir;
  machine_->makeFolder(dir);
  machine_->setProgramFolder(dir.substr(0, dir.size() - 1));
  const std::pair<const std::optional<std::string>*, const char*> files[] = {
      {&package.settings, "setup.in1"},  {&package.description, "setup.tx_"},
      {&package.contract, "setup.ct_"},  {&package.picture, "setup.fig"},
      {&package.extensions, "setup.es"}, {&package.uninstaller, "Un.e"}};
  for (const auto& [bytes, name] : files)
    if (*bytes) machine_->writeFile(dir + name, **bytes);
}

void SetupTestRun::start(const std::string& script, const SetupOptions& options) {
  host_ = std::make_unique<forms::ScriptHost>(forms::Script::parse(script), transcript_);
  program_ = std::make_unique<SetupProgram>(platform_ ? *platform_ : machine_->platform(), *host_,
                                            options);
}

void SetupTestRun::startUp(const std::string& script) {
  start(script);
  backdrop().load();
}

int SetupTestRun::run(const std::string& script, const SetupOptions& options) {
  start(script, options);
  try {
    return program_->run();
  } catch (const forms::ScriptFailure& f) {
    failure = f;
    return -1;
  }
}

int SetupTestRun::runSilent(const std::string& commandLine) {
  SetupOptions options;
  try {
    options = parseSetupOptions(commandLine);
  } catch (const OptionsRefusal&) {
    return exitcode::OptionsRefused;
  }
  options.commandLine = commandLine;
  driver_ = std::make_unique<SilentSetupDriver>();
  host_ = std::make_unique<forms::UnattendedHost>(*driver_, transcript_);
  program_ = std::make_unique<SetupProgram>(platform_ ? *platform_ : machine_->platform(), *host_,
                                            options);
  driver_->drives(*program_);
  return program_->run();
}

std::vector<std::string> SetupTestRun::transcriptLines(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : transcript_.lines())
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

int frontPage(const F_S& wizard) {
  // The first Fr frame among the children counts as the front one, so this relies on children()
  // listing front to back.
  for (const forms::Control* child : wizard.children())
    if (child->kind() == forms::ControlKind::Frame && child->name() == "Fr") return child->index();
  return -1;
}

}  // namespace vlq::test
