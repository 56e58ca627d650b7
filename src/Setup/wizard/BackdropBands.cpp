/*
 * Fades a scheme's colour by one unit per band: band 0 gives 255 and band 200 gives 55, so those
 * bands stay within a colour component's range.
 */
#include "Setup/wizard/BackdropBands.h"

namespace vlq {

std::optional<forms::Color> backdropBandColor(int scheme, int band) {
  const int v = 255 - band;
  switch (scheme) {
    case 0:
      return forms::rgb(0, 0, v);
    case 1:
      return forms::rgb(v, 0, 0);
    case 2:
      return forms::rgb(0, v, 0);
    case 3:
      return forms::rgb(v, 0, v);
    case 4:
      return forms::rgb(v, v, 0);
    case 5:
      return forms::rgb(0, v, v);
    case 6:
      return forms::rgb(v, v, v);
    default:
      return std::nullopt;
  }
}

}  // namespace vlq
