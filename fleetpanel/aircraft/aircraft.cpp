#include "fleetpanel/aircraft/aircraft.h"

#include "common/text.h"

namespace aircraft {

static_assert(AircraftOf(kACJ).aircraftType == kACJ, "the table is in AircraftType order");

const Aircraft* FindAircraft(int aircraftType) {
  return IsAircraftType(aircraftType) ? &AircraftOf(aircraftType) : nullptr;
}

const Aircraft* FindAircraft(std::string_view name) {
  for (const Aircraft& a : kAircraft)
    if (common::EqualsIgnoreCase(a.name, name)) return &a;
  return nullptr;
}

}  // namespace aircraft
