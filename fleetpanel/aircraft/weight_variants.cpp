#include "fleetpanel/aircraft/weight_variants.h"

#include <cmath>

namespace aircraft {

int PoundsToKilograms(int pounds) {
  // Every int times the factor lies well inside the int range, so the
  // rounded value always fits.
  return static_cast<int>(std::lround(pounds * kKilogramsPerPoundExact));
}

TakeOffWeightMatch MatchTakeOffWeight(std::span<const WeightVariant> variants, int takeOffKg) {
  TakeOffWeightMatch match;
  for (const WeightVariant& v : variants) {
    if (v.maxTakeOffWeightKg != takeOffKg) continue;
    ++match.count;
    const WeightVariant* best = match.variant;
    if (best == nullptr || v.maxZeroFuelWeightKg < best->maxZeroFuelWeightKg ||
        (v.maxZeroFuelWeightKg == best->maxZeroFuelWeightKg && v.maxLandingWeightKg < best->maxLandingWeightKg)) {
      match.variant = &v;
    }
  }
  return match;
}

}  // namespace aircraft
