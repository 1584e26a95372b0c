// fleetcli on names and files as they come: a simulator folder whose name is
// not UTF-8, Windows-1252 bytes in aircraft.cfg, and FIFOs where a profile
// file should be.
#include "common/text.h"
#include "fixtures/gauges/sim_folder.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testsupport::Quote;

// Runs fleetcli with ARGS (already quoted) under a time limit; its exit
// status (124 on time-out) and its standard output, or its standard error
// when ERRORS is set.
std::pair<int, std::string> Fleetcli(const std::string& args, bool errors = false) {
  // The time limit turns a command that hangs into a failed status instead of a stuck test run. In
  // the errors form the order of the redirections matters: 2>&1 first joins standard error to the
  // captured output, and only then does >/dev/null drop standard output. The other way round both
  // would be dropped and every message would read as empty.
  return testsupport::RunShell("timeout 20 " + Quote(FLEETCLI_PATH) + " " + args +
                               (errors ? " 2>&1 >/dev/null" : " 2>/dev/null"));
}

// Bytes that form a valid UTF-8 sequence pass through, and each byte that does not is converted
// alone as one Windows-1252 character. In "\xE9t\xC3\xA9" the E9 is followed by a plain t, so it
// becomes C3 A9, while the C3 A9 at the end is already valid and stays. The surrogate row shows
// the same byte by byte: ED, A0 and 80 become three separate characters.
TEST(AsUtf8, KeepsUtf8AndConvertsWindows1252) {
  // Some literals below are split in two because a hex escape takes every hex digit that follows
  // it: "\xE9fil" would read the f as part of the number.
  const struct {
    const char* name;
    // A std::string and not a char pointer, so that the row with a NUL keeps its length of 3
    // instead of ending at the a.
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"ascii", "Adf.2", "Adf.2"},
      {"utf8_kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"latin_letter",
       "Arr\xEAt D\xE9"
       "fil",
       "Arr\xC3\xAAt D\xC3\xA9"
       "fil"},
      {"windows_1252_specials", "\x80\x8A\x92\x99\x9F", "\xE2\x82\xAC\xC5\xA0\xE2\x80\x99\xE2\x84\xA2\xC5\xB8"},
      {"undefined_bytes_become_c1_controls", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"non_breaking_space_and_y_diaeresis", "\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"truncated_sequence_at_the_end", "x\xC3", "x\xC3\x83"},
      {"overlong_form_is_not_utf8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate_is_not_utf8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"beyond_the_last_code_point", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"mixed_in_one_text", "\xE9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"nul_kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(common::AsUtf8(c.bytes), c.utf8);
    // Converting the expected text again must change nothing; otherwise a value that went through
    // the function twice would come out encoded twice.
    EXPECT_EQ(common::AsUtf8(c.utf8), c.utf8) << "UTF-8 is kept as it is";
  }
}

// Gives each test its own simulator folder whose name is not UTF-8. Commands get the folder
// through Root(), which is quoted for the shell, while file system calls use the raw bytes in
// root_; mixing the two up would put quote characters into a path.
class OddSimFolder : public ::testing::Test {
 protected:
  // Builds two aircraft: the A320 with a complete aircraft.cfg from the fixtures, which the
  // payload commands use, and the A318 with a short handwritten one whose values hold Windows-1252
  // bytes. Each folder is created before a file goes into it, as copy_file does not create missing
  // parents.
  void SetUp() override {
    // A folder name written in Windows-1252, as a copied installation may have it.
    root_ = base_.File("FS9 \xE9t\xE9 \x80");
    const fs::path fixtures = fs::path(FLEET_SOURCE_DIR) / "tests" / "fixtures";
    fs::create_directories(fs::path(root_) / "Tessary" / "Vantor");
    fs::copy_file(fixtures / "settings" / "odd-prefs.cfg", fs::path(root_) / "Tessary" / "Vantor" / "Prefs.cfg");
    fs::create_directories(fs::path(root_) / "Aircraft" / "Tessary Zel A320" / "panel");
    fs::copy_file(fixtures / "payload" / "aircraft_a320_crlf.cfg",
                  fs::path(root_) / "Aircraft" / "Tessary Zel A320" / "aircraft.cfg");
    fs::create_directories(fs::path(root_) / "Aircraft" / "Tessary Zel A318" / "panel");
    // Upgrade keys with Windows-1252 bytes, as a hand-edited file may hold them.
    gptest::WriteBytes(fs::path(root_) / "Aircraft" / "Tessary Zel A318" / "aircraft.cfg",
                       "[fltsim.0]\r\ntitle=Tessary Zel A318 \xAB"
                       "Caf\xE9\xBB\r\n[Electrical]\r\n"
                       "electric_always_available=\x93z\xE9ro\x94\r\n[Radios]\r\nAdf.2=\x80\r\n");
    fs::create_directories(fs::path(root_) / "Gauges");
    fs::create_directories(fs::path(root_) / "VantorUpgrade");
  }

  std::string Root() const { return Quote(root_); }
  testsupport::TempDir base_;
  std::string root_;
};

TEST_F(OddSimFolder, EveryJsonOutputIsValidUtf8) {
  // The folder's name after conversion: E9 becomes C3 A9 twice, and 80 becomes E2 82 AC, the euro
  // sign. Only this last part of the path is searched for, since the temporary folder above it
  // differs from run to run.
  const std::string shownRoot = "FS9 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";
  const struct {
    const char* name;
    std::string args;
    // False for fuel alone, which is run without --root and so has no folder to show.
    bool showsRoot;
  } commands[] = {
      {"payload show", "payload show --aircraft A320 --json --root " + Root(), true},
      {"payload set", "payload set --aircraft A320 --business 10 --json --root " + Root(), true},
      {"prefs show", "prefs show --json --root " + Root(), true},
      {"keys list", "keys list --layout default --json --root " + Root(), true},
      {"keys conflicts", "keys conflicts --layout default --json --root " + Root(), true},
      {"gauges", "gauges --json --root " + Root(), true},
      {"fuel", "fuel --aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --json", false},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    const auto [status, out] = Fleetcli(c.args);
    EXPECT_EQ(status, 0);
    json document;
    ASSERT_NO_THROW(document = json::parse(out)) << out;  // the parser refuses text that is not UTF-8
    if (c.showsRoot) {
      EXPECT_NE(out.find(shownRoot), std::string::npos) << out;
    }
  }
  // The Windows-1252 values of aircraft.cfg, faithfully converted.
  const json gauges = json::parse(Fleetcli("gauges --json --root " + Root()).second);
  // The A318 has to be the first entry for these checks to hold, because the converted values
  // exist only in its file.
  const json& a318 = gauges["entries"][0]["aircraft_cfg"];
  // The curly quotes 93 and 94 become E2 80 9C and E2 80 9D, and the E9 between them C3 A9.
  EXPECT_EQ(a318["electric_always_available"], "\xE2\x80\x9Cz\xC3\xA9ro\xE2\x80\x9D");
  EXPECT_EQ(a318["adf2"], "\xE2\x82\xAC");
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody does
// here. A command that opens the path without looking at its type first would therefore hang until
// the time limit.
TEST_F(OddSimFolder, AFifoInPlaceOfAProfileFileIsRefusedWithAMessage) {
  const fs::path prefs = fs::path(root_) / "Tessary" / "Vantor" / "Prefs.cfg";
  // The name has to be free first: mkfifo fails when the path already exists.
  fs::remove(prefs);
  ASSERT_EQ(::mkfifo(prefs.c_str(), 0644), 0);
  const fs::path cfg = fs::path(root_) / "Aircraft" / "Tessary Zel A320" / "aircraft.cfg";
  fs::remove(cfg);
  ASSERT_EQ(::mkfifo(cfg.c_str(), 0644), 0);
  // Every command here needs one of the two replaced files, and both reading and writing commands
  // are in the list. The ini commands take a path directly, so they meet the FIFO without the
  // lookup through --root.
  const std::string commands[] = {
      "prefs show --root " + Root(),
      "prefs show --json --root " + Root(),
      "prefs set UnitSystem=1 --root " + Root(),
      "prefs cold-dark --root " + Root(),
      "keys list --root " + Root(),
      "keys conflicts --root " + Root(),
      "keys set 7 --key-name A --layout default --root " + Root(),
      "payload show --aircraft A320 --root " + Root(),
      "payload set --aircraft A320 --business 1 --root " + Root(),
      "ini get " + Quote(prefs.string()) + " Common UnitSystem",
      "ini getint " + Quote(prefs.string()) + " Common UnitSystem",
      "ini set " + Quote(cfg.string()) + " Radios Adf.2=1",
  };
  for (const std::string& args : commands) {
    SCOPED_TRACE(args);
    const auto [status, err] = Fleetcli(args, /*errors=*/true);
    EXPECT_EQ(status, 1) << "124 means it waited on the FIFO";
    EXPECT_NE(err.find("is not a regular file (a FIFO, socket or device); it is neither read nor written"),
              std::string::npos)
        << err;
  }
  struct stat st {};
  // After all the refused writes the path must still be the FIFO itself. A save that put a new
  // regular file in its place would pass the message checks above but fail here.
  ASSERT_EQ(::lstat(prefs.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The upgrade dry run reads the aircraft.cfg too: a FIFO there is not waited on.
  EXPECT_EQ(Fleetcli("gauges --json --root " + Root()).first, 0);
}

TEST_F(OddSimFolder, PayloadAndIniSetThroughASymbolicLinkChangeTheTargetAndKeepTheLink) {
  // One aircraft folder shared by several simulator installs: the files are links.
  const fs::path shared = base_.Path() / "shared A320";
  fs::create_directories(shared);
  const fs::path cfg = fs::path(root_) / "Aircraft" / "Tessary Zel A320" / "aircraft.cfg";
  // The file moves out of the simulator folder and the link takes over its old name, so a command
  // that looks for the aircraft finds it at the usual path.
  fs::rename(cfg, shared / "aircraft.cfg");
  fs::create_symlink(shared / "aircraft.cfg", cfg);
  const std::string before = gptest::ReadBytes(shared / "aircraft.cfg");

  // Both ways in are tried: payload set finds the link through the aircraft folder, ini set is
  // handed the link's own path. A save that renamed a new file over that path would replace the
  // link and leave the shared file as it was.
  ASSERT_EQ(Fleetcli("payload set --aircraft A320 --business 12 --root " + Root()).first, 0);
  ASSERT_EQ(Fleetcli("ini set " + Quote(cfg.string()) + " Radios Adf.2=1").first, 0);
  EXPECT_TRUE(fs::is_symlink(cfg));
  EXPECT_NE(gptest::ReadBytes(shared / "aircraft.cfg"), before);
  EXPECT_EQ(Fleetcli("ini get " + Quote((shared / "aircraft.cfg").string()) + " Radios Adf.2").second, "1\n");
  const json shown = json::parse(Fleetcli("payload show --aircraft A320 --json --root " + Root()).second);
  EXPECT_EQ(shown["state"]["businessPax"], 12);
  // The shared folder must hold aircraft.cfg and nothing else; a temporary or lock file left there
  // would make the count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1)
      << "nothing is left beside the target";
}

TEST_F(OddSimFolder, ConcurrentRunsLoseNoUpdate) {
  // The case of the two writers: payload set against ini set of other keys
  // in one aircraft.cfg, and two key assignments (each saves all slots from
  // what it loaded) against each other in Prefs.cfg.
  const fs::path cfg = fs::path(root_) / "Aircraft" / "Tessary Zel A320" / "aircraft.cfg";
  const int kRuns = 10;
  // One letter for each slot, 20 in all: the third loop assigns slots 0 to 9 and the fourth slots
  // 10 to 19, so the two never write the same slot and a missing letter can only be a lost update.
  const std::string letters = "ABCDEFGHIJKLMNOPQRST";
  const std::vector<std::function<std::string(int)>> loops = {
      [&](int i) { return "payload set --aircraft A320 --business " + std::to_string(i + 1) + " --root " + Root(); },
      [&](int i) {
        return "ini set " + Quote(cfg.string()) + " Extra Run." + std::to_string(i) + "=" + std::to_string(i);
      },
      [&](int i) {
        return "keys set " + std::to_string(i) + " --key-name " + letters[i] + " --layout default --root " + Root();
      },
      [&](int i) {
        return "keys set " + std::to_string(kRuns + i) + " --key-name " + letters[kRuns + i] +
               " --layout default --root " + Root();
      },
  };
  std::vector<pid_t> children;
  for (const auto& loop : loops) {
    // Each loop gets a process of its own. Within a loop the runs follow one another; the overlap
    // is between the four loops.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failed = 0;
      for (int i = 0; i < kRuns; ++i) failed += Fleetcli(loop(i)).first != 0;
      // The child must end here, or it would go on with the rest of the test as a second copy.
      // _exit also skips the exit handlers and leaves output buffers inherited from the parent
      // unflushed. The count is at most 10, so it fits an exit status.
      _exit(failed);
    }
    children.push_back(child);
  }
  // All children are waited for before anything is read back; a check made earlier could count an
  // update as lost that was merely not written yet.
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a run failed";
  }
  int lost = 0;
  for (int i = 0; i < kRuns; ++i) {
    lost += Fleetcli("ini get " + Quote(cfg.string()) + " Extra Run." + std::to_string(i)).second !=
            std::to_string(i) + "\n";
  }
  const json shown = json::parse(Fleetcli("payload show --aircraft A320 --json --root " + Root()).second);
  // Each payload run overwrites the one before, so only the last value, 10, can be checked. The
  // ini keys and key slots stay side by side and are checked one by one.
  lost += shown["state"]["businessPax"] != kRuns;
  const json keys = json::parse(Fleetcli("keys list --layout default --json --root " + Root()).second);
  for (int slot = 0; slot < 2 * kRuns; ++slot)
    lost += keys["commands"][slot]["assignment"] != std::string(1, letters[slot]);
  EXPECT_EQ(lost, 0);
  std::printf("4 concurrent fleetcli loops x %d runs: %d updates lost\n", kRuns, lost);
}

TEST_F(OddSimFolder, IniSetWithBlankedNamesReadsBack) {
  const fs::path cfg = fs::path(root_) / "Aircraft" / "Tessary Zel A318" / "aircraft.cfg";
  for (int i = 0; i < 3; ++i) {
    // The blanks around the section and key names are not part of them. Three runs are made
    // because a writer that compared the names with their blanks would add another section or key
    // each time.
    ASSERT_EQ(Fleetcli("ini set " + Quote(cfg.string()) + " 'Radios ' ' Adf.2 =1'").first, 0);
  }
  EXPECT_EQ(Fleetcli("ini get " + Quote(cfg.string()) + " Radios Adf.2").second, "1\n");
  const std::string bytes = gptest::ReadBytes(cfg);
  std::size_t sections = 0;
  // The closing bracket is left out of the search so that a section written as "[Radios ]" is
  // counted as well.
  for (std::size_t at = bytes.find("[Radios"); at != std::string::npos; at = bytes.find("[Radios", at + 1)) ++sections;
  EXPECT_EQ(sections, 1u);
}

}  // namespace

// Where a root is given it is the current folder, which exists, so the refusal has to come from
// the other arguments and not from a missing folder.
TEST(ArgumentErrors, ExitWithTheCodeTheHelpPromises) {
  // Refused arguments, whether the parser or a validator refuses them: 2, as
  // "fleetcli --help" lists, never the parser's own codes.
  const char* const refused[] = {
      "",                                                                            // no command
      "payload",                                                                     // no subcommand
      "payload show --aircraft A320",                                                // --root missing
      "payload show --root . --aircraft B737",                                       // not a type of the table
      "payload show --root . --aircraft A320 --unit stone",                          // not kg or lb
      "payload show --root . --aircraft A320 --colour red",                          // unknown option
      "fuel --aircraft A320 --distance 5e2 --altitude 35000 --zfw 60000",            // not a whole number
      "fuel --aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --taxi -1",  // negative
      "loadsheet --root . --aircraft a322 --distance 500 --altitude 35000",
      "keys list --root . --layout azerty",  // not a layout
      "prefs set --root .",                  // no NAME=VALUE
      "gauges upgrade",                      // --root missing
      "gauges --json",                       // --root missing
      "ini get onlyafile",                   // SECTION and KEY missing
  };
  for (const char* args : refused) EXPECT_EQ(Fleetcli(args).first, 2) << "fleetcli " << args;
  // Help and version are no error.
  EXPECT_EQ(Fleetcli("--version").first, 0);
  const auto [code, help] = Fleetcli("--help");
  EXPECT_EQ(code, 0);
  // The leading blanks belong to the searched text, so the indentation of the exit code list is
  // checked too.
  for (const char* line :
       {"Exit codes:", "  2  bad arguments or input: nothing was read or written", "  5  loadsheet: every limit holds"})
    EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
  // A type in any case is the table's type.
  EXPECT_EQ(Fleetcli("fuel --aircraft a320 --distance 500 --altitude 35000 --zfw 60000 --json").first, 0);
}
