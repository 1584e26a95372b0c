// The catalogue of gauges to upgrade, and the digests compiled into it.
#include "fixtures/gauges/sim_folder.h"
#include "gaugepatcher/catalogue.h"
#include "gaugepatcher/md5.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace gaugepatcher;

// Pins the compiled-in catalogue from three sides: its literal rows and their order, the form and
// uniqueness of its digests, and the agreement of those digests with the fixture gauges and
// packages. The tests share no state and use the row index as the key throughout, so reordering
// the catalogue breaks them even when its contents are unchanged. Only the last one depends on
// which digests were built in.
TEST(UpgradeCatalogue, RowsInTableOrder) {
  struct Row {
    const char *displayName, *folder, *gaugeName, *packagePath;
    bool inGaugesFolder;
  };
  // Sized by the catalogue's own count, so a count below the ten rows listed here does not
  // compile.
  const Row rows[kUpgradeEntryCount] = {
      {"A318 CFM", "Aircraft\\Tessary Zel A318", "A318CFM_Tessary", "VantorUpgrade\\A318CFM_fs9.pak2", false},
      {"A319 CFM", "Aircraft\\Tessary Zel A319", "A319CFM_Tessary", "VantorUpgrade\\A319CFM_fs9.pak2", false},
      {"A319 IAE", "Aircraft\\Tessary Zel A319IAE", "A319IAE_Tessary", "VantorUpgrade\\A319IAE_fs9.pak2", false},
      {"A319 CJ", "Aircraft\\Tessary Zel A319CJ", "A319IAE_Tessary", "VantorUpgrade\\A319IAE_fs9.pak2", false},
      {"A320 CFM", "Aircraft\\Tessary Zel A320", "A320CFM_Tessary", "VantorUpgrade\\A320CFM_fs9.pak2", false},
      {"A320 IAE", "Aircraft\\Tessary Zel A320IAE", "A320IAE_Tessary", "VantorUpgrade\\A320IAE_fs9.pak2", false},
      {"A321 CFM", "Aircraft\\Tessary Zel A321", "A321CFM_Tessary", "VantorUpgrade\\A321CFM_fs9.pak2", false},
      {"A321 IAE", "Aircraft\\Tessary Zel A321IAE", "A321IAE_Tessary", "VantorUpgrade\\A321IAE_fs9.pak2", false},
      {"A318 Night Panel", "Gauges", "A318_Night", "VantorUpgrade\\A318Night_fs9.pak2", true},
      {"A320 Night Panel", "Gauges", "A320NightPanel_Tessary", "VantorUpgrade\\A320Night_fs9.pak2", true},
  };
  for (int i = 0; i < kUpgradeEntryCount; ++i) {
    SCOPED_TRACE(i);
    const UpgradeEntry& e = kUpgradeCatalogue[i];
    EXPECT_EQ(e.displayName, rows[i].displayName);
    EXPECT_EQ(e.folder, rows[i].folder);
    EXPECT_EQ(e.gaugeName, rows[i].gaugeName);
    EXPECT_EQ(e.packagePath, rows[i].packagePath);
    EXPECT_EQ(e.inGaugesFolder, rows[i].inGaugesFolder);
  }
}

TEST(UpgradeCatalogue, DigestsAreUpperCaseDistinctPairsSharedOnlyByRowsTwoAndThree) {
  // An MD5 digest is 16 bytes, hence 32 hex digits; lower case is refused.
  auto isDigest = [](std::string_view d) {
    return d.size() == 32 && d.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
  };
  // Base and upgraded digests go into one set, so one row's result cannot be another row's base
  // either.
  std::set<std::string_view> all;
  for (int i = 0; i < kUpgradeEntryCount; ++i) {
    const UpgradeEntry& e = kUpgradeCatalogue[i];
    EXPECT_TRUE(isDigest(e.baseDigest)) << i;
    EXPECT_TRUE(isDigest(e.upgradedDigest)) << i;
    EXPECT_NE(e.baseDigest, e.upgradedDigest) << i;
    // Row 3 uses the same gauge and package as row 2, so inserting its digests would report
    // duplicates.
    if (i != 3) {
      EXPECT_TRUE(all.insert(e.baseDigest).second) << i;
      EXPECT_TRUE(all.insert(e.upgradedDigest).second) << i;
    }
  }
  // Row 3 was left out of the set above, so its digests are tied to row 2 here.
  EXPECT_EQ(kUpgradeCatalogue[3].baseDigest, kUpgradeCatalogue[2].baseDigest);
  EXPECT_EQ(kUpgradeCatalogue[3].upgradedDigest, kUpgradeCatalogue[2].upgradedDigest);
}

TEST(UpgradeCatalogue, DefaultDigestsAreThoseOfTheFixtureGauges) {
  if (!BuiltWithFixtureDigests()) GTEST_SKIP() << "built with a vendor's gauge digests";
  // Each call starts a fresh Md5, so no bytes carry over between gauges.
  auto md5 = [](const std::string& bytes) {
    Md5 m;
    m.Update(bytes.data(), bytes.size());
    return DigestText(m.Finish());
  };
  // The 14 characters cut from the package path are "VantorUpgrade\", so row 0 reads
  // packages/A318CFM_fs9.pak2.
  for (int i = 0; i < kUpgradeEntryCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(md5(gptest::V1(i)), kUpgradeCatalogue[i].baseDigest);
    EXPECT_EQ(md5(gptest::V2(i)), kUpgradeCatalogue[i].upgradedDigest);
    // The package of the row turns that Upgrade v1 gauge into that Upgrade v2 gauge.
    const std::string pkg =
        gptest::ReadBytes(gptest::FixtureDir() / "packages" / std::string(kUpgradeCatalogue[i].packagePath.substr(14)));
    // The trailing newline makes a digest with extra characters after it fail to match.
    EXPECT_NE(pkg.find("base " + std::string(kUpgradeCatalogue[i].baseDigest) + "\n"), std::string::npos);
    EXPECT_NE(pkg.find("result " + std::string(kUpgradeCatalogue[i].upgradedDigest) + "\n"), std::string::npos);
  }
}

}  // namespace
