// Profile writes as a user's machine treats them: names with blanks, writers
// killed at random moments, two writers at once, symbolic links and special
// files where a profile file should be.
#include "common/files.h"
#include "common/profile.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using common::ProfileWrite;

namespace {

using testsupport::TempDir;

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
std::string ReadBytes(const fs::path& path) { return common::ReadWholeFile(path.string()).value_or("<missing>"); }

// Names of the entries of FOLDER.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// --- Names with blanks ------------------------------------------------------

struct BlankCase {
  const char* name;
  std::string before;
  ProfileWrite write;
  std::string after;
};

TEST(ProfileNamesWithBlanks, WritingFindsWhatReadingFinds) {
  const BlankCase cases[] = {
      {"section_with_trailing_blank_finds_the_section",
       "[Radios]\r\nAdf.1=1\r\n",
       {"Radios ", "Adf.2", "1"},
       "[Radios]\r\nAdf.1=1\r\nAdf.2=1\r\n"},
      {"key_with_blanks_replaces_the_key",
       "[Radios]\r\nAdf.2=0\r\n",
       {"Radios", " Adf.2\t", "1"},
       "[Radios]\r\nAdf.2=1\r\n"},
      {"both_with_blanks_and_other_case",
       "[radios]\r\nadf.2=0\r\n",
       {"\tRADIOS ", " ADF.2 ", "1"},
       "[radios]\r\nadf.2=1\r\n"},
      {"new_section_is_written_trimmed",
       "[A]\r\nk=1\r\n",
       {" Radios ", " Adf.2 ", "1"},
       "[A]\r\nk=1\r\n\r\n[Radios]\r\nAdf.2=1\r\n"},
      {"blanks_inside_a_name_are_part_of_it",
       "[Two Words]\r\nk=1\r\n",
       {"Two Words ", "k", "2"},
       "[Two Words]\r\nk=2\r\n"},
  };
  for (const BlankCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.File("aircraft.cfg");
    WriteBytes(file, c.before);
    // Three times: the second and third writes find what the first wrote.
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(common::WriteProfileString(file, c.write.section, c.write.key, c.write.value));
    EXPECT_EQ(ReadBytes(file), c.after);
    // What a write reports as done reads back, with the same names or trimmed ones.
    EXPECT_EQ(common::GetProfileString(file, c.write.section, c.write.key, "<UNDEFINED>", 99), c.write.value);
    std::string section = c.write.section, key = c.write.key;
    auto trim = [](std::string& s) {
      s.erase(0, s.find_first_not_of(" \t"));
      s.erase(s.find_last_not_of(" \t") + 1);
    };
    trim(section);
    trim(key);
    EXPECT_EQ(common::GetProfileString(file, section, key, "<UNDEFINED>", 99), c.write.value);
  }
}

// --- Writers killed at random moments ---------------------------------------

TEST(ProfileKilledWrites, NeverTornNeverForeignAndTheNextWriteLeavesNoStagingFile) {
  TempDir dir;
  const fs::path file = dir.Path() / "aircraft.cfg";
  // About 26 KB, as a real aircraft.cfg, so that a write takes a while.
  std::string base = "[WEIGHT_AND_BALANCE]\r\nstation_load.2=start\r\n";
  for (int i = 0; i < 700; ++i) base += "pad." + std::to_string(i) + "=0123456789012345678901234567\r\n";
  WriteBytes(file, base);
  // Files that are not ours, with names close to ours: never touched.
  const std::map<std::string, std::string> foreign = {{".aircraft.cfg.Ab12Cd", "someone's temporary"},
                                                      {"aircraft.cfg.bak", "a user's copy"},
                                                      {".aircraft.cfg.fleet-old", "not ours either"}};
  for (const auto& [name, bytes] : foreign) WriteBytes(dir.Path() / name, bytes);
  const std::set<std::string> clean = Listing(dir.Path());

  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  const int kKills = 200;
  int killedMidWrite = 0;  // kills that left the staging file behind
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i)
        common::WriteProfileString(file.string(), "WEIGHT_AND_BALANCE", "station_load.2",
                                   testsupport::Numbered("v", i));
    }
    ::usleep(static_cast<useconds_t>(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The file is always one complete version: the base with one value.
    const std::string now = ReadBytes(file);
    const std::optional<std::string> value = common::FindProfileValue(now, "WEIGHT_AND_BALANCE", "station_load.2");
    ASSERT_TRUE(value) << "kill " << kill;
    ASSERT_EQ(now, common::ApplyProfileWrites(base, {{"WEIGHT_AND_BALANCE", "station_load.2", *value}}))
        << "torn file after kill " << kill;
    for (const auto& [name, bytes] : foreign) ASSERT_EQ(ReadBytes(dir.Path() / name), bytes) << name;
    // Nothing but our staging file and our lock file may be left, and the
    // next write takes them away.
    std::set<std::string> left = Listing(dir.Path());
    if (left.erase(".aircraft.cfg.fleet-new") == 1) ++killedMidWrite;
    left.erase(".aircraft.cfg.fleet-lock");
    ASSERT_EQ(left, clean) << "kill " << kill;
    if (kill % 10 == 9) {
      ASSERT_TRUE(common::WriteProfileString(file.string(), "WEIGHT_AND_BALANCE", "station_load.2", "after"));
      ASSERT_EQ(Listing(dir.Path()), clean) << "the next write leaves no staging file";
    }
  }
  ASSERT_TRUE(common::WriteProfileString(file.string(), "WEIGHT_AND_BALANCE", "station_load.2", "last"));
  EXPECT_EQ(Listing(dir.Path()), clean);
  EXPECT_EQ(ReadBytes(file), common::ApplyProfileWrites(base, {{"WEIGHT_AND_BALANCE", "station_load.2", "last"}}));
  // Shows that the kills did land inside writes, not only between them.
  EXPECT_GT(killedMidWrite, 0);
  RecordProperty("kills", kKills);
  RecordProperty("kills_that_left_the_staging_file", killedMidWrite);
  std::printf("%d kills; %d left the staging file, each taken away by the next write; 0 torn or foreign files\n",
              kKills, killedMidWrite);
}

// --- Two writers at once ----------------------------------------------------

TEST(ProfileConcurrentWriters, TwoProcessesLoseNoUpdate) {
  TempDir dir;
  const fs::path file = dir.Path() / "Prefs.cfg";
  WriteBytes(file, "[Common]\r\nUnitSystem=0\r\n");
  const int kWrites = 150;
  // The second writer names the file in another case, as Windows would allow.
  const std::string spellings[] = {file.string(), dir.Path().string() + "\\PREFS.CFG"};
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      bool ok = true;
      for (int i = 0; i < kWrites; ++i) {
        // Both write into the same section; each adds keys of its own.
        ok = common::WriteProfileString(spellings[w], "Common", "Writer" + std::to_string(w) + "." + std::to_string(i),
                                        std::to_string(i)) &&
             ok;
      }
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t w : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(w, &status, 0), w);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write reported failure";
  }
  int lost = 0;
  for (int w = 0; w < 2; ++w) {
    for (int i = 0; i < kWrites; ++i) {
      const std::string key = "Writer" + std::to_string(w) + "." + std::to_string(i);
      if (common::GetProfileString(file.string(), "Common", key, "<UNDEFINED>", 49) != std::to_string(i)) ++lost;
    }
  }
  EXPECT_EQ(lost, 0) << "updates lost";
  EXPECT_EQ(common::GetProfileString(file.string(), "Common", "UnitSystem", "", 49), "0");
  EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"Prefs.cfg"});
  RecordProperty("writes", 2 * kWrites);
  RecordProperty("lost", lost);
  std::printf("2 writers x %d writes: %d updates lost\n", kWrites, lost);
}

TEST(ProfileConcurrentWriters, AWriteLockCoversAWholeReadModifyWrite) {
  // Each process adds one to a counter: read, then write, under one lock.
  TempDir dir;
  const std::string file = dir.File("Prefs.cfg");
  WriteBytes(file, "[Common]\r\nCounter=0\r\n");
  const int kIncrements = 100;
  pid_t writers[2];
  for (pid_t& w : writers) {
    w = ::fork();
    ASSERT_GE(w, 0);
    if (w == 0) {
      for (int i = 0; i < kIncrements; ++i) {
        const common::FileWriteLock lock(file);
        const int value = common::GetProfileInt(file, "Common", "Counter", 0);
        common::WriteProfileString(file, "Common", "Counter", std::to_string(value + 1));
      }
      _exit(0);
    }
  }
  for (pid_t w : writers) ::waitpid(w, nullptr, 0);
  EXPECT_EQ(common::GetProfileInt(file, "Common", "Counter", 0), 2 * kIncrements) << "increments lost";
  EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"Prefs.cfg"});
  std::printf("2 processes x %d locked increments: %d lost\n", kIncrements,
              2 * kIncrements - common::GetProfileInt(file, "Common", "Counter", 0));
}

TEST(ProfileConcurrentWriters, AnUnusedOrNestedWriteLockLeavesNothing) {
  TempDir dir;
  const std::string file = dir.File("aircraft.cfg");
  WriteBytes(file, "[A]\r\nk=1\r\n");
  {
    const common::FileWriteLock outer(file);
    EXPECT_TRUE(outer.Held());
    const common::FileWriteLock inner(file);  // must not wait for the outer one
    EXPECT_FALSE(inner.Held());
    EXPECT_FALSE(common::WriteProfileString(file, "A", "k", "a\nb"));  // refused: the lock stays unused
  }
  EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"aircraft.cfg"});
  {
    const common::FileWriteLock lock(file);
    ASSERT_TRUE(common::WriteProfileString(file, "A", "k", "2"));  // uses the lock
    ASSERT_TRUE(common::WriteProfileString(file, "A", "j", "3"));  // takes it again
  }
  EXPECT_EQ(ReadBytes(file), "[A]\r\nk=2\r\nj=3\r\n");
  EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"aircraft.cfg"});
  const common::FileWriteLock missingFolder(dir.File("no/such/aircraft.cfg"));
  EXPECT_FALSE(missingFolder.Held());
  EXPECT_FALSE(fs::exists(dir.Path() / "no"));
}

// --- Symbolic links -----------------------------------------------------------

TEST(ProfileSymbolicLinks, WritesGoToTheTargetAndKeepTheLink) {
  struct LinkCase {
    const char* name;
    bool relative;    // the link names its target relative to its own folder
    bool targetFile;  // the target exists
    bool targetFolder;
    bool written;  // the write succeeds
  };
  const LinkCase cases[] = {
      {"absolute_link", false, true, true, true},
      {"relative_link", true, true, true, true},
      {"dangling_link_into_an_existing_folder_creates_the_target", false, false, true, true},
      {"dangling_link_into_a_missing_folder_fails", true, false, false, false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path shared = dir.Path() / "shared";
    const fs::path own = dir.Path() / "sim" / "Aircraft";
    fs::create_directories(own);
    if (c.targetFolder) fs::create_directories(shared);
    const fs::path target = shared / "aircraft.cfg";
    if (c.targetFile) WriteBytes(target, "[Radios]\r\nAdf.1=1\r\n");
    const fs::path link = own / "aircraft.cfg";
    fs::create_symlink(c.relative ? fs::path("../../shared/aircraft.cfg") : target, link);

    EXPECT_EQ(common::WriteProfileString(link.string(), "Radios", "Adf.2", "1"), c.written);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(Listing(own), std::set<std::string>{"aircraft.cfg"}) << "nothing is left beside the link";
    if (c.written) {
      EXPECT_EQ(ReadBytes(target), c.targetFile ? "[Radios]\r\nAdf.1=1\r\nAdf.2=1\r\n" : "[Radios]\r\nAdf.2=1\r\n");
      EXPECT_EQ(Listing(shared), std::set<std::string>{"aircraft.cfg"});
      EXPECT_EQ(common::GetProfileString(link.string(), "Radios", "Adf.2", "", 9), "1");
    } else {
      EXPECT_FALSE(fs::exists(shared)) << "no folder is created";
    }
  }
}

TEST(ProfileSymbolicLinks, WritersThroughTheLinkAndDirectlyShareOneLock) {
  TempDir dir;
  const fs::path target = dir.Path() / "aircraft.cfg";
  WriteBytes(target, "[A]\r\n");
  const fs::path link = dir.Path() / "other" / "aircraft.cfg";
  fs::create_directories(link.parent_path());
  fs::create_symlink(target, link);
  const int kWrites = 60;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      for (int i = 0; i < kWrites; ++i)
        common::WriteProfileString((w == 0 ? target : link).string(), "A",
                                   testsupport::Numbered("w", w) + "." + std::to_string(i), "1");
      _exit(0);
    }
  }
  for (pid_t w : writers) ::waitpid(w, nullptr, 0);
  int lost = 0;
  for (int w = 0; w < 2; ++w) {
    for (int i = 0; i < kWrites; ++i) {
      lost += common::GetProfileString(target.string(), "A", testsupport::Numbered("w", w) + "." + std::to_string(i),
                                       "", 9) != "1";
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(fs::is_symlink(link));
}

// --- Special files --------------------------------------------------------------

TEST(ProfileSpecialFiles, AFifoIsRefusedAndNeverWaitedOn) {
  TempDir dir;
  const std::string fifo = dir.File("Prefs.cfg");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string link = dir.File("link.cfg");
  fs::create_symlink(fifo, link);
  // In a child with an alarm: a read that waits on the FIFO ends the child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    int wrong = 0;
    for (const std::string& path : {fifo, link}) {
      wrong += common::GetProfileString(path, "Common", "UnitSystem", "<UNDEFINED>", 49) != "<UNDEFINED>";
      wrong += common::GetProfileInt(path, "Keys", "Command.00-Key", -9999) != -9999;
      wrong += common::FileExists(path);
      wrong += common::ReadWholeFile(path).has_value();
      wrong += !common::IsSpecialFile(path);
      wrong += common::WriteProfileString(path, "Common", "UnitSystem", "1");
    }
    _exit(wrong);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child hung on the FIFO";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
  EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"Prefs.cfg", "link.cfg"}));
  EXPECT_FALSE(common::IsSpecialFile(dir.File("absent.cfg")));
  EXPECT_FALSE(common::IsSpecialFile(dir.Path().string()));
}

// --- Whatever stands at the staging name -------------------------------------

// What a user, another program or a killed write may have left at the staging
// name before a write: the write removes it without following it and writes
// a new file of its own, or fails with the file unchanged when it cannot.
struct StagingLeftover {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& staging)> make;
  bool writes;  // the write succeeds
};

TEST(ProfileStagingName, WhateverStandsThereIsNeverWrittenThrough) {
  const std::string kBefore = "[WEIGHT_AND_BALANCE]\r\nstation_load.2=\"1\"\r\n";
  const std::vector<StagingLeftover> cases = {
      {"hard link to another file",
       [](const fs::path& d, const fs::path& s) { fs::create_hard_link(d / "other/foreign.txt", s); }, true},
      {"relative symbolic link to a file",
       [](const fs::path&, const fs::path& s) { fs::create_symlink("other/foreign.txt", s); }, true},
      {"absolute symbolic link to a file",
       [](const fs::path& d, const fs::path& s) { fs::create_symlink(d / "other/foreign.txt", s); }, true},
      {"relative symbolic link to a folder",
       [](const fs::path&, const fs::path& s) { fs::create_directory_symlink("other", s); }, true},
      {"absolute symbolic link to a folder",
       [](const fs::path& d, const fs::path& s) { fs::create_directory_symlink(d / "other", s); }, true},
      {"dangling symbolic link",
       [](const fs::path& d, const fs::path& s) { fs::create_symlink(d / "other/none.txt", s); }, true},
      {"FIFO", [](const fs::path&, const fs::path& s) { ASSERT_EQ(::mkfifo(s.c_str(), 0644), 0); }, true},
      {"read-only leftover",
       [](const fs::path&, const fs::path& s) {
         WriteBytes(s, "[WEIGHT");
         fs::permissions(s, fs::perms::owner_read);
       },
       true},
      {"leftover of a killed write",
       [](const fs::path&, const fs::path& s) { WriteBytes(s, "[WEIGHT_AND_BALANCE]\r\nstati"); }, true},
      {"folder",
       [](const fs::path&, const fs::path& s) {
         fs::create_directory(s);
         WriteBytes(s / "inside.txt", "x");
       },
       false},
  };
  for (const StagingLeftover& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.Path() / "aircraft.cfg";
    const fs::path staging = dir.Path() / ".aircraft.cfg.fleet-new";
    WriteBytes(file, kBefore);
    fs::create_directory(dir.Path() / "other");
    WriteBytes(dir.Path() / "other/foreign.txt", "someone else's file");
    c.make(dir.Path(), staging);
    // In a child with an alarm: a write that waits on the FIFO ends it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(10);
      const bool ok = common::WriteProfileString(file.string(), "WEIGHT_AND_BALANCE", "station_load.2", "\"2\"");
      const std::string why = common::LastWriteFailure();
      _exit(ok ? 0 : why.find("staging name") != std::string::npos ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the write hung";
    EXPECT_EQ(WEXITSTATUS(status), c.writes ? 0 : 1) << "1: failed naming the staging name, 2: failed without";
    EXPECT_EQ(ReadBytes(file), c.writes ? "[WEIGHT_AND_BALANCE]\r\nstation_load.2=\"2\"\r\n" : kBefore);
    // The other file is untouched, in content and place, and nothing was
    // made inside the folder.
    EXPECT_EQ(ReadBytes(dir.Path() / "other/foreign.txt"), "someone else's file");
    EXPECT_EQ(Listing(dir.Path() / "other"), std::set<std::string>{"foreign.txt"});
    std::set<std::string> expected = {"aircraft.cfg", "other"};
    if (!c.writes) expected.insert(".aircraft.cfg.fleet-new");
    EXPECT_EQ(Listing(dir.Path()), expected);
  }
}

// --- Whatever stands at the lock file's name, and what killed writes leave -------

// The user that a row's writer runs as: ourselves, or, when we are root (whom
// permissions do not stop), an unprivileged user, so that a file of another
// user or a read-only file is really out of reach.
constexpr uid_t kOtherUser = 65534;

struct LockNameCase {
  const char* name;
  // Makes the thing in DIR; LOCK and STAGING are the hidden names of the file.
  std::function<void(const fs::path& dir, const fs::path& lock, const fs::path& staging)> make;
  bool needsRoot;  // the thing belongs to another user: only root can make it
};

TEST(ProfileLockName, WhateverStandsThereIsReplacedNeverFollowed) {
  const std::string kBefore = "[WEIGHT_AND_BALANCE]\r\nstation_load.2=\"1\"\r\n";
  const std::vector<LockNameCase> cases = {
      {"symbolic link to a file elsewhere",
       [](const fs::path& d, const fs::path& l, const fs::path&) { fs::create_symlink(d / "other/foreign.txt", l); },
       false},
      {"dangling symbolic link",
       [](const fs::path& d, const fs::path& l, const fs::path&) { fs::create_symlink(d / "other/none.txt", l); },
       false},
      {"hard link to a file elsewhere",
       [](const fs::path& d, const fs::path& l, const fs::path&) { fs::create_hard_link(d / "other/foreign.txt", l); },
       false},
      {"FIFO", [](const fs::path&, const fs::path& l, const fs::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0644), 0); },
       false},
      {"read-only lock file of the writer's own",
       [](const fs::path&, const fs::path& l, const fs::path&) {
         WriteBytes(l, "");
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(l.c_str(), kOtherUser, kOtherUser), 0);
         }
         fs::permissions(l, fs::perms::owner_read);
       },
       false},
      {"lock file left by another user (a run as root)",
       [](const fs::path&, const fs::path& l, const fs::path&) {
         WriteBytes(l, "");
         fs::permissions(l, fs::perms::owner_read | fs::perms::owner_write);
       },
       true},
      {"lock file in another letter case",
       [](const fs::path& d, const fs::path&, const fs::path&) { WriteBytes(d / ".AIRCRAFT.CFG.fleet-lock", ""); },
       false},
      {"killed writer: lock file, staging file and numbered files",
       [](const fs::path&, const fs::path& l, const fs::path& s) {
         WriteBytes(l, "");
         WriteBytes(s, "[WEIGHT_AND_BALANCE]\r\nsta");
         WriteBytes(s.string() + ".4242", "[WEIGHT");  // the numbering of older versions
         WriteBytes(s.string() + "." + std::to_string(::getpid()) + ".0", "");
       },
       false},
      {"killed writer: staging file in another letter case, numbered link",
       [](const fs::path& d, const fs::path& l, const fs::path& s) {
         WriteBytes(l, "");
         WriteBytes(d / ".AIRCRAFT.CFG.fleet-new", "[W");
         fs::create_symlink(d / "other/foreign.txt", s.string() + ".77.3");
       },
       false},
  };
  const bool root = ::geteuid() == 0;
  for (const LockNameCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !root) {
      std::printf("skipped \"%s\": only root can make a file of another user\n", c.name);
      continue;
    }
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);  // the other user may write in the folder
    const fs::path file = dir.Path() / "aircraft.cfg";
    WriteBytes(file, kBefore);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_all |
                              fs::perms::others_read | fs::perms::others_write);
    fs::create_directory(dir.Path() / "other");
    WriteBytes(dir.Path() / "other/foreign.txt", "someone else's file");
    c.make(dir.Path(), dir.Path() / ".aircraft.cfg.fleet-lock", dir.Path() / ".aircraft.cfg.fleet-new");
    // In a child with an alarm (a write that waits on a FIFO or for ever
    // ends it), as another user when we are root.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(20);
      if (root && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)) _exit(3);
      const bool ok = common::WriteProfileString(file.string(), "WEIGHT_AND_BALANCE", "station_load.2", "\"2\"");
      if (!ok) std::fprintf(stderr, "%s\n", common::LastWriteFailure().c_str());
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the write hung";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write failed, 3: no unprivileged user";
    EXPECT_EQ(ReadBytes(file), "[WEIGHT_AND_BALANCE]\r\nstation_load.2=\"2\"\r\n");
    // The other file keeps its bytes and its place; nothing was made there
    // (a dangling link's target included), and nothing is left beside the file.
    EXPECT_EQ(ReadBytes(dir.Path() / "other/foreign.txt"), "someone else's file");
    EXPECT_EQ(Listing(dir.Path() / "other"), std::set<std::string>{"foreign.txt"});
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"aircraft.cfg", "other"}));
  }
}

TEST(ProfileLockName, ALockFileThatCannotBeReplacedIsNamedWithWhatToDo) {
  // Another user's lock file in a folder the writer may not change.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const fs::path file = dir.Path() / "Prefs.cfg";
  WriteBytes(file, "[Common]\r\nUnitSystem=0\r\n");
  fs::permissions(file, fs::perms::all);
  WriteBytes(dir.Path() / ".Prefs.cfg.fleet-lock", "");
  fs::permissions(dir.Path() / ".Prefs.cfg.fleet-lock", fs::perms::owner_read | fs::perms::owner_write);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) _exit(3);
    if (common::WriteProfileString(file.string(), "Common", "UnitSystem", "1")) _exit(1);
    const std::string why = common::LastWriteFailure();
    _exit(why.find(".Prefs.cfg.fleet-lock") != std::string::npos && why.find("remove it") != std::string::npos ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the write hung";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write went ahead, 2: the message names no lock file or remedy";
  EXPECT_EQ(ReadBytes(file), "[Common]\r\nUnitSystem=0\r\n");
}

TEST(ProfileLockName, AHeldLockFileOfAnotherUserStillExcludes) {
  // Root holds the lock of the file (its lock file is root's alone) and adds
  // one to a counter it read before another user's writer started: that
  // writer, which cannot open the lock file, must wait for the write and add
  // its one after it.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  const std::string file = dir.File("Prefs.cfg");
  WriteBytes(file, "[Common]\r\nCounter=0\r\n");
  fs::permissions(file, fs::perms::all);
  const fs::path lock = dir.Path() / ".Prefs.cfg.fleet-lock";
  // The other writer is started first (a child made while we hold the lock
  // would share it) and waits for our word.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);
    char word = 0;
    if (::read(go[0], &word, 1) != 1 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) _exit(3);
    const common::FileWriteLock other(file);
    const int seen = common::GetProfileInt(file, "Common", "Counter", 0);
    _exit(common::WriteProfileString(file, "Common", "Counter", std::to_string(seen + 1)) ? 0 : 1);
  }
  {
    const common::FileWriteLock held(file);
    ASSERT_TRUE(held.Held());
    const int value = common::GetProfileInt(file, "Common", "Counter", 0);
    struct stat mine {};
    ASSERT_EQ(::lstat(lock.c_str(), &mine), 0);
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    // Our write waits until the other writer has put its own lock file at
    // the name: a writer that then went ahead would read the counter before
    // our write and lose our increment.
    for (struct stat now{}; ::lstat(lock.c_str(), &now) == 0 && now.st_ino == mine.st_ino;) ::usleep(1000);
    ASSERT_TRUE(common::WriteProfileString(file, "Common", "Counter", std::to_string(value + 1)));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the other writer hung";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the other write failed, 3: no unprivileged user";
  EXPECT_EQ(common::GetProfileInt(file, "Common", "Counter", 0), 2) << "an increment was lost";
  EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"Prefs.cfg"});
}

// --- A file that cannot be read is not replaced ---------------------------------

TEST(ProfileUnreadableFile, AWriteFailsAndLeavesTheFileWhenTheReadFails) {
  // A file that may be written but not read (write permission only): the read
  // of the current content fails, so a write would hold only the new keys.
  // Run by an unprivileged user, whom the permissions stop.
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  const fs::path file = dir.Path() / "aircraft.cfg";
  const std::string before = "[WEIGHT_AND_BALANCE]\r\nempty_weight=100\r\nstation_load.2=\"1\"\r\n";
  WriteBytes(file, before);
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
    if (common::WriteProfileString(file.string(), "WEIGHT_AND_BALANCE", "station_load.2", "\"2\"")) _exit(1);
    if (common::LastWriteFailure().find("could not be read") == std::string::npos) _exit(2);
    const bool batch = common::WriteProfileBatch(file.string(), {{"Radios", "Adf.2", "1"}});
    _exit(batch ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write went ahead, 2: no reason given, 3: no unprivileged user";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadBytes(file), before) << "the file is as it was";
  EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"aircraft.cfg"});
}

}  // namespace
