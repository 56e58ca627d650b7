#pragma once
// The plan of vlq-pack try: the rounds a package's settings call for, the script that walks the
// wizard's pages in a round, as setup.in1's flags and counts show them, and the command line of a
// round run without a person.

#include <string>
#include <vector>

#include "Package/PackageSettings.h"

namespace vlq::pack {

// One install of a try: the install type's option button (-1 when the package offers no types)
// and its caption, whether every extension is left out, and whether setup runs without a person
// (/S) instead of through the walked wizard.
struct Round {
  int typeOption = -1;
  std::string typeCaption;
  bool noExtensions = false;
  bool silent = false;

  friend bool operator==(const Round&, const Round&) = default;
};

// The rounds that the settings offer, as the wizard offers the install types
// (offeredInstallTypes): one per type (Op_Tipo 0, 1 and, for three types, 3), or one alone when
// there is no install-type page; then, when the package has extensions, the first round again
// with every extension left out; then each of these again, run without a person.
std::vector<Round> roundsOf(const PackageSettings& settings);

// The arguments of setup's command line in a round: none for a walked round; for a silent one /S,
// /TYPE=n with the type's place on the page (1, 2, 3 for Op_Tipo 0, 1, 3) where the package offers
// types, and /NOEXT where every extension is left out.
std::vector<std::string> setupArguments(const Round& round);

// A round's title in the report: "the only install" or "install type "CAPTION"", ", every
// extension left out", and for a silent round ", without a person (ARGUMENTS)".
std::string roundTitle(const Round& round);

// The script that walks the wizard's pages as the settings show them (the description, the
// contract accepted, the folder and group as proposed, the round's install type, the extensions
// all chosen or every one left out, the summary), then answers the run's last messages; the
// pages' names and the names of their screenshots, taken as each page is left, its choices made.
struct Walk {
  std::string script;
  std::vector<std::string> pages;
  std::vector<std::string> screenshots;
};

Walk walkOf(const PackageSettings& settings, const Round& round);

}  // namespace vlq::pack
