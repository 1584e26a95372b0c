// The published weight variants of the five types: for each, its maximum
// take-off, landing and zero fuel weights in whole kilograms, the document
// the figures were read in, and which figures no public source that was read
// confirms. An aircraft.cfg's max_gross_weight picks the variant of a flight
// (see aircraft::LimitsFor); this file holds the figures and the match.
//
// Rules the tables keep (checked by the tests):
// - the first row of a type is its default variant, used when the
//   aircraft.cfg's value matches no row; the other rows follow by rising
//   maximum take-off weight;
// - every row has MZFW < MLW <= MTOW, a name unique within its type, and a
//   source;
// - a row's `unchecked` is empty only when all three figures were read
//   together, as one variant, in the source named; otherwise it names the
//   figures that were not, and the window, the loadsheet and fleetcli say so.
// Rows whose weight-variant number (WV000, ...) was not read are named by
// their three figures in tonnes ("A320-200 77/64.5/61 t": MTOW/MLW/MZFW).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace aircraft {

struct WeightVariant {
  std::string_view name;  // "A320-200 WV000", "A320-200 77/66/62.5 t"
  int maxTakeOffWeightKg;
  int maxLandingWeightKg;
  int maxZeroFuelWeightKg;
  std::string_view source;     // document and section the figures come from
  std::string_view unchecked;  // "" or the figures no source that was read confirms: "MLW, MZFW"
  constexpr bool Checked() const { return unchecked.empty(); }
};

// Kilograms per pound, exactly (the international pound).
inline constexpr double kKilogramsPerPoundExact = 0.45359237;

// POUNDS in whole kilograms: times 0.45359237, rounded to the nearest
// kilogram (halves away from zero). Defined for every int.
int PoundsToKilograms(int pounds);

// The variants of VARIANTS whose maximum take-off weight is TAKE_OFF_KG:
// how many there are, and the one with the lowest limits (lowest maximum
// zero fuel weight, then lowest maximum landing weight, then the first
// listed), so that a flight is never checked against the looser of two
// variants the aircraft.cfg cannot tell apart. `variant` is nullptr when none
// matches.
struct TakeOffWeightMatch {
  const WeightVariant* variant = nullptr;
  int count = 0;
};
TakeOffWeightMatch MatchTakeOffWeight(std::span<const WeightVariant> variants, int takeOffKg);

// --- Where the figures were read ----------------------------------------------------

namespace sources {
inline constexpr std::string_view kAllAbout =
    "Airbus, All About the A320 Family, technical appendices (May 2009), key data";
inline constexpr std::string_view kOperatorSheet =
    "an operator's A319/A320/A321 weights sheet (public copy: scribd.com, \"A320 datas\")";
inline constexpr std::string_view kDutchOps = "dutchops.com, aircraft data, Airbus weights";
inline constexpr std::string_view kAircraftInvestigation =
    "aircraftinvestigation.info, A318 weights; MTOW also Airbus, All About the A320 Family (May 2009), key data";
inline constexpr std::string_view kAllAboutOptions =
    "Airbus, All About the A320 Family (May 2009), key data: MTOW option; MLW and MZFW the published options";
inline constexpr std::string_view kForum =
    "MTOW: pilots' reports on pprune.org (A320 MTOW thread); MLW and MZFW the basic variant's";
inline constexpr std::string_view kPerformanceSites =
    "MTOW and MLW: aerocorner.com / airlineupdate.com type pages; MZFW the heavy variants'";
inline constexpr std::string_view kNotRead =
    "light variant of the manufacturer's AC, 2-1-1 (not read); MLW and MZFW the type's lightest published";
inline constexpr std::string_view kEarlierTable =
    "the aircraft table of earlier releases (manufacturer's AC, 2-1-1, as then noted); not read again";
inline constexpr std::string_view kA321Basic =
    "the aircraft table of earlier releases (manufacturer's AC, 2-1-1); MTOW also in pilots' reports on pprune.org";
inline constexpr std::string_view kA321Early =
    "MTOW: A321-100 descriptions (83 000 kg); MZFW 69 500, MLW 73 482 (printed so): zap16.com, A321-100";
}  // namespace sources

inline constexpr std::string_view kAllFigures = "MTOW, MLW, MZFW";
inline constexpr std::string_view kLandingAndZeroFuel = "MLW, MZFW";

inline constexpr std::array<WeightVariant, 7> kA318WeightVariants{{
    {"A318-100 WV000", 59000, 56000, 53000, sources::kAllAbout, ""},
    {"A318-100 56/56/53 t", 56000, 56000, 53000, sources::kNotRead, kAllFigures},
    {"A318-100 61.5/57.5/54.5 t", 61500, 57500, 54500, sources::kAllAboutOptions, kLandingAndZeroFuel},
    {"A318-100 63/57.5/54.5 t", 63000, 57500, 54500, sources::kAllAboutOptions, kLandingAndZeroFuel},
    {"A318-100 64.5/57.5/54.5 t", 64500, 57500, 54500, sources::kAllAboutOptions, kLandingAndZeroFuel},
    {"A318-100 66/57.5/54.5 t", 66000, 57500, 54500, sources::kAllAboutOptions, kLandingAndZeroFuel},
    {"A318-100 68/57.5/54.5 t", 68000, 57500, 54500, sources::kAircraftInvestigation, ""},
}};

inline constexpr std::array<WeightVariant, 5> kA319WeightVariants{{
    {"A319-100 WV000", 64000, 61000, 57000, sources::kAllAbout, ""},
    {"A319-100 62/61/57 t", 62000, 61000, 57000, sources::kNotRead, kAllFigures},
    {"A319-100 68/62.5/58.5 t", 68000, 62500, 58500, sources::kOperatorSheet, ""},
    {"A319-100 70/62.5/58.5 t", 70000, 62500, 58500, sources::kAllAboutOptions, kLandingAndZeroFuel},
    {"A319-100 75.5/62.5/58.5 t", 75500, 62500, 58500, sources::kAllAboutOptions, kLandingAndZeroFuel},
}};

inline constexpr std::array<WeightVariant, 9> kA320WeightVariants{{
    {"A320-200 WV000", 73500, 64500, 61000, sources::kOperatorSheet, ""},
    {"A320-200 66/64.5/61 t", 66000, 64500, 61000, sources::kNotRead, kAllFigures},
    {"A320-200 67/64.5/61 t", 67000, 64500, 61000, sources::kNotRead, kAllFigures},
    {"A320-200 68/64.5/61 t", 68000, 64500, 61000, sources::kEarlierTable, kAllFigures},
    {"A320-200 70/64.5/61 t", 70000, 64500, 61000, sources::kForum, kLandingAndZeroFuel},
    {"A320-200 75.5/64.5/61 t", 75500, 64500, 61000, sources::kForum, kLandingAndZeroFuel},
    {"A320-200 77/64.5/61 t", 77000, 64500, 61000, sources::kOperatorSheet, ""},
    {"A320-200 77/66/62.5 t", 77000, 66000, 62500, sources::kDutchOps, ""},
    {"A320-200 78/66/62.5 t", 78000, 66000, 62500, sources::kPerformanceSites, "MZFW"},
}};

inline constexpr std::array<WeightVariant, 7> kA321WeightVariants{{
    {"A321-200 WV000", 89000, 75500, 71500, sources::kA321Basic, kLandingAndZeroFuel},
    {"A321-100 78/73.5/69.5 t", 78000, 73500, 69500, sources::kNotRead, kAllFigures},
    {"A321-100 80/73.5/69.5 t", 80000, 73500, 69500, sources::kNotRead, kAllFigures},
    {"A321-100 83/73.5/69.5 t", 83000, 73500, 69500, sources::kA321Early, kLandingAndZeroFuel},
    {"A321-100 83/75/71 t", 83000, 75000, 71000, sources::kOperatorSheet, ""},
    {"A321-200 93/77.8/73.8 t", 93000, 77800, 73800, sources::kPerformanceSites, "MZFW"},
    {"A321-200 93.5/77.8/73.8 t", 93500, 77800, 73800, sources::kDutchOps, ""},
}};

inline constexpr std::array<WeightVariant, 2> kACJWeightVariants{{
    {"A319CJ 75.5/62.5/58.5 t", 75500, 62500, 58500, sources::kEarlierTable, kAllFigures},
    {"A319CJ 76.5/62.5/58.5 t", 76500, 62500, 58500, sources::kEarlierTable, kAllFigures},
}};

}  // namespace aircraft
