#include "Pack/try/TryPlan.h"

#include <iterator>

#include "Package/FileList.h"
#include "platform/Ansi.h"

namespace vlq::pack {

std::vector<Round> roundsOf(const PackageSettings& settings) {
  std::vector<Round> rounds;
  const int offered = offeredInstallTypes(settings.InstallTypeCount);
  if (offered == 0) rounds.push_back({});
  // The page shows the settings' captions only for a count above 0.
  const std::string* captions[] = {&settings.InstallTypeCaption1, &settings.InstallTypeCaption2,
                                   &settings.InstallTypeCaption3};
  for (int type = 0; type < offered; ++type)
    rounds.push_back({kInstallTypeKinds[type].option,
                      countSwitchesOn(settings.InstallTypeCount) ? *captions[type] : std::string(),
                      false});
  // The associations are made only while the count switches their stage on.
  if (countSwitchesOn(settings.ExtensionCount) && !rounds.empty()) {
    Round without = rounds.front();
    without.noExtensions = true;
    rounds.push_back(without);
  }
  const std::size_t walked = rounds.size();
  for (std::size_t i = 0; i < walked; ++i) {
    rounds.push_back(rounds[i]);
    rounds.back().silent = true;
  }
  return rounds;
}

std::vector<std::string> setupArguments(const Round& round) {
  if (!round.silent) return {};
  std::vector<std::string> arguments{"/S"};
  for (std::size_t place = 0; place < std::size(kInstallTypeKinds); ++place)
    if (kInstallTypeKinds[place].option == round.typeOption)
      arguments.push_back("/TYPE=" + std::to_string(place + 1));
  if (round.noExtensions) arguments.push_back("/NOEXT");
  return arguments;
}

std::string roundTitle(const Round& round) {
  std::string title =
      (round.typeOption < 0 ? std::string("the only install")
                            : "install type \"" + ansiToUtf8(round.typeCaption) + "\"") +
      (round.noExtensions ? ", every extension left out" : "");
  if (!round.silent) return title;
  title += ", without a person (";
  for (const std::string& argument : setupArguments(round)) title += argument + " ";
  title.back() = ')';
  return title;
}

Walk walkOf(const PackageSettings& settings, const Round& round) {
  Walk walk;
  const auto page = [&](const std::string& name, const std::string& shot,
                        const std::string& actions) {
    walk.pages.push_back(name);
    walk.screenshots.push_back("page-" + std::to_string(walk.pages.size()) + "-" + shot);
    walk.script += actions + "screenshot " + walk.screenshots.back() + "\nkey Enter\n";
  };
  if (settings.ShowDescription) page("description", "description", "");
  if (settings.ShowContract) page("contract (accepted)", "contract", "click O_Accetto(0)\n");
  page("destination folder", "folder", "");
  page("start-menu group", "group", "");
  if (round.typeOption >= 0)
    page("install type \"" + ansiToUtf8(round.typeCaption) + "\"", "type",
         "click Op_Tipo(" + std::to_string(round.typeOption) + ")\n");
  if (extensionPageShown(settings.ExtensionCount))
    page(round.noExtensions ? "extensions (every one left out)" : "extensions (all chosen)",
         "extensions", round.noExtensions ? "check Ch_NoEstensioni\n" : "");
  page("summary", "summary", "");
  walk.script += "answer OK\n";
  if (settings.OfferRestart) walk.script += "answer No\n";
  return walk;
}

}  // namespace vlq::pack
