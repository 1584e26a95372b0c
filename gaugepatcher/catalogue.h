// The fixed catalogue of the gauges that the installer upgrades from
// Upgrade v1 to Upgrade v2, walked in table order.
#pragma once

#include <array>
#include <string_view>

namespace gaugepatcher {

struct UpgradeEntry {
  std::string_view displayName;     // the variant's name in the start and success lines
  std::string_view folder;          // below SimRoot: the aircraft folder, or "Gauges"
  std::string_view gaugeName;       // file name of the gauge without ".gau"
  std::string_view baseDigest;      // MD5 text of the Upgrade v1 gauge the package applies to
  std::string_view upgradedDigest;  // MD5 text of the Upgrade v2 gauge the patching program makes
  std::string_view packagePath;     // the patch package, relative to SimRoot
  bool inGaugesFolder;              // true: gauge directly in folder, no aircraft.cfg; false: in folder\panel
};

inline constexpr int kUpgradeEntryCount = 10;

extern const std::array<UpgradeEntry, kUpgradeEntryCount> kUpgradeCatalogue;

// True when the build compiled in the digests of our own fixture gauges
// (tests/fixtures/gauges), false when a vendor's digests file was named.
bool BuiltWithFixtureDigests();

}  // namespace gaugepatcher
