#pragma once
// Package descriptions made from a seed, valid by construction: install types, files over every
// destination with and without sub-paths and install types, shortcuts in every location,
// extensions with verbs, registry values of every root and type, and the optional pages. Every
// shortcut and extension names a file that every install type installs. The same seed gives the
// same description and sources.

#include <cstdint>
#include <map>
#include <string>

namespace vlq::test {

struct SeededDescription {
  std::string toml;                            // the description, its paths relative to its folder
  std::map<std::string, std::string> sources;  // the source files beside it, by relative path
  int installTypes = 0;
};

SeededDescription seededDescription(uint32_t seed);

}  // namespace vlq::test
