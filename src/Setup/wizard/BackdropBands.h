#pragma once
// The colours of the backdrop's gradient: 201 bands, each 2 units of a scale 400 high, their
// colour given by the scheme (0 blue, 1 red, 2 green, 3 magenta, 4 yellow, 5 cyan, 6 white to
// grey); the components that vary run from 255 in band 0 down by one per band.

#include <optional>

#include "forms/Types.h"

namespace vlq {

inline constexpr int kBackdropBands = 201;
inline constexpr double kBackdropScaleHeight = 400;
inline constexpr double kBackdropBandHeight = 2;

// The colour of band i (0 to 200) in the scheme; nullopt for a scheme outside 0 to 6, which
// paints nothing.
std::optional<forms::Color> backdropBandColor(int scheme, int band);

}  // namespace vlq
