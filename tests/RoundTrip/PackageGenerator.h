#pragma once
// Round trips made from a seed, for the property test: a package of random records (files over
// the five destination codes with and without sub-paths, of every kind; shortcuts in the group and
// in the special folders; extensions with and without an earlier type; setup.r values of every
// root and type), targets, folders and file types that the machine holds before, and one or two
// install runs with random choices and answers. The same seed gives the same round trip.

#include <cstdint>

#include "RoundTrip/RoundTrip.h"

namespace vlq::test {

RoundTripCase generatedCase(uint32_t seed);

}  // namespace vlq::test
