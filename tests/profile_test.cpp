// Reading and writing profile files: the rules callers rely on, and the
// guarantee that a write changes nothing but its own line.
#include "common/files.h"
#include "common/profile.h"
#include "common/text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using common::ProfileWrite;

namespace {

using testsupport::TempDir;

// Binary mode stores "\r\n", lone "\r" and the byte order mark exactly as the tables spell them.
// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the calling test goes on.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be read yields the text "<missing>" instead of an empty string, so a
// comparison can tell a file that was never created from one that exists with no bytes.
std::string ReadBytes(const std::string& path) { return common::ReadWholeFile(path).value_or("<missing>"); }

// One read: the raw bytes of the file, the section and key asked for, and the text the caller gets
// back. An expected "<UNDEFINED>" means the key was not found, since the test passes that text as
// the default.
struct ReadCase {
  const char* name;
  std::string content;
  const char* section;
  const char* key;
  std::string expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, ReturnsValueAsCallersExpect) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const std::string file = dir.File("test.cfg");
  WriteBytes(file, c.content);
  // The default differs from every stored value in the table, so an empty value ("k=" gives "")
  // and an absent key ("<UNDEFINED>") stay distinct. Size 99 is longer than any value here, which
  // keeps the length limit out of these cases.
  EXPECT_EQ(common::GetProfileString(file, c.section, c.key, "<UNDEFINED>", 99), c.expected);
}

// Lookup stops at the first match: in duplicate_section_first_wins, j stands only in the second
// [A] and is therefore not found. One matching pair of outer quotes is removed, so ""x"" yields
// "x" with its inner quotes. The text after the first "=" is value, including what looks like a
// comment. The literal after \xE9 is split because a hex escape takes in all hex digits that
// follow, and the "f" of "fil" would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileRead,
    ::testing::Values(
        ReadCase{"crlf", "[A]\r\nk=v\r\n", "A", "k", "v"}, ReadCase{"lf", "[A]\nk=v\n", "A", "k", "v"},
        ReadCase{"cr_only", "[A]\rk=v\rj=w", "A", "j", "w"},
        ReadCase{"no_final_newline", "[A]\r\nk=last", "A", "k", "last"},
        ReadCase{"bom", "\xEF\xBB\xBF[A]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"case_insensitive", "[Weight_And_Balance]\r\nEMPTY_WEIGHT=1\r\n", "WEIGHT_AND_BALANCE", "empty_weight",
                 "1"},
        ReadCase{"blanks_trimmed", "[A]\r\n  k \t=  \t v w \t\r\n", "A", "k", "v w"},
        ReadCase{"double_quotes", "[A]\r\nk = \"1322,   26.0, 0.0, 0.0, First\"\r\n", "A", "k",
                 "1322,   26.0, 0.0, 0.0, First"},
        ReadCase{"single_quotes", "[A]\r\nk='x'\r\n", "A", "k", "x"},
        ReadCase{"one_pair_only", "[A]\r\nk=\"\"x\"\"\r\n", "A", "k", "\"x\""},
        ReadCase{"mismatched_quotes_kept", "[A]\r\nk=\"x'\r\n", "A", "k", "\"x'"},
        ReadCase{"semicolon_is_value", "[A]\r\nk=5 ; note\r\n", "A", "k", "5 ; note"},
        ReadCase{"slash_comment_is_value", "[A]\r\nk=170, 0.0 // pilot\r\n", "A", "k", "170, 0.0 // pilot"},
        ReadCase{"first_equals_splits", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        ReadCase{"empty_value", "[A]\r\nk=\r\n", "A", "k", ""},
        ReadCase{"duplicate_key_first_wins", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
        ReadCase{"duplicate_section_first_wins", "[A]\r\nk=1\r\n[A]\r\nk=2\r\nj=3\r\n", "A", "j", "<UNDEFINED>"},
        ReadCase{"key_in_other_section", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "A", "j", "<UNDEFINED>"},
        ReadCase{"commented_key", "[A]\r\n;k=1\r\n", "A", "k", "<UNDEFINED>"},
        ReadCase{"key_before_any_section", "k=1\r\n[A]\r\n", "A", "k", "<UNDEFINED>"},
        ReadCase{"missing_section", "[B]\r\nk=1\r\n", "A", "k", "<UNDEFINED>"},
        ReadCase{"non_ascii_bytes",
                 "[A]\r\nk=Arr\xEAt D\xE9"
                 "fil\r\n",
                 "A", "k",
                 "Arr\xEAt D\xE9"
                 "fil"},
        ReadCase{"section_blanks", "[ A ]\r\nk=v\r\n", "A", "k", "v"}),
    [](const auto& info) { return std::string(info.param.name); });

// The size counts a terminating zero as a C buffer would, so a read returns at most size minus one
// characters.
TEST(ProfileReadLimits, SizeKeepsAtMostSizeMinusOneCharacters) {
  TempDir dir;
  const std::string file = dir.File("p.cfg");
  WriteBytes(file, "[Common]\r\nk=0123456789\r\n");
  // Size 5 leaves room for four characters, "0123"; size 11 is the smallest that returns all ten
  // digits. Sizes 1 and 0 both give an empty string, so a size of zero must not wrap round when
  // one is subtracted.
  EXPECT_EQ(common::GetProfileString(file, "Common", "k", "", 5), "0123");
  EXPECT_EQ(common::GetProfileString(file, "Common", "k", "", 11), "0123456789");
  EXPECT_EQ(common::GetProfileString(file, "Common", "k", "", 1), "");
  EXPECT_EQ(common::GetProfileString(file, "Common", "k", "", 0), "");
  // The default obeys the same limit.
  EXPECT_EQ(common::GetProfileString(file, "Common", "x", "<UNDEFINED>", 5), "<UND");
}

// A file that does not exist is no error for a reader: the text read and the integer read both
// fall back to the default they were given.
TEST(ProfileReadLimits, MissingFileGivesDefaults) {
  TempDir dir;
  const std::string file = dir.File("absent.cfg");
  EXPECT_EQ(common::GetProfileString(file, "A", "k", "<UNDEFINED>", 49), "<UNDEFINED>");
  EXPECT_EQ(common::GetProfileInt(file, "Keys", "Command.00-Key", -9999), -9999);
}

// An integer read takes the leading number of the value, after the quotes are removed. A value
// with text but no number gives 0, whereas an empty value gives the default, just as a missing key
// does.
TEST(ProfileReadLimits, IntegerReads) {
  TempDir dir;
  const std::string file = dir.File("i.cfg");
  // The stored -9999 equals the default passed below, so that result cannot tell a caller whether
  // the key exists. The value 99999999999 does not fit an int and is held at 2147483647.
  WriteBytes(file,
             "[Keys]\r\nplain=42\r\nneg=-5\r\nlead= 7abc\r\nfloat=86650.0\r\ntext=abc\r\nempty=\r\n"
             "quoted=\"12\"\r\nbig=99999999999\r\nstored=-9999\r\n");
  struct {
    const char* key;
    int expected;
  } cases[] = {{"plain", 42},    {"neg", -5},    {"lead", 7},         {"float", 86650},  {"text", 0},
               {"empty", -9999}, {"quoted", 12}, {"big", 2147483647}, {"stored", -9999}, {"missing", -9999}};
  for (const auto& c : cases) {
    // The section is asked for as "keys" though the file says "[Keys]", so each row also depends
    // on the match ignoring case.
    EXPECT_EQ(common::GetProfileInt(file, "keys", c.key, -9999), c.expected) << c.key;
  }
}

// One batch of writes and the exact bytes expected afterwards. The order of the writes matters,
// because a later write sees the text as the earlier ones left it.
struct WriteCase {
  const char* name;
  std::string before;
  std::vector<ProfileWrite> writes;
  std::string after;
};

class ProfileWriteRules : public ::testing::TestWithParam<WriteCase> {};

// Each row runs twice against the same expected bytes: first on a string in memory, then on a real
// file. When both fail the rule itself has changed; when the second fails alone, look at the
// reading or replacing of the file.
TEST_P(ProfileWriteRules, ChangesOnlyWhatItWrites) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(common::ApplyProfileWrites(c.before, c.writes), c.after);
  // Through the file system too, as one batch.
  TempDir dir;
  const std::string file = dir.File("w.cfg");
  WriteBytes(file, c.before);
  // A failed write stops the test here, so the comparison below does not report a second failure
  // for a file that was left as it was.
  ASSERT_TRUE(common::WriteProfileBatch(file, c.writes));
  EXPECT_EQ(ReadBytes(file), c.after);
}

// A replaced line keeps its indentation and the key's spelling, but the blanks around "=" and all
// of the old value go: "  k = old // c" becomes "  k=new". A new key goes after the section's last
// entry, before any blank or comment lines that follow it. A new section goes to the end,
// separated by one blank line, which is not doubled if already there. New lines use the file's own
// line ending, CRLF for an empty file, and a missing final newline stays missing.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileWriteRules,
    ::testing::Values(
        WriteCase{"replace_in_place_crlf",
                  "[A]\r\n  k = old // c\r\nj=1\r\n",
                  {{"A", "k", "new"}},
                  "[A]\r\n  k=new\r\nj=1\r\n"},
        WriteCase{"replace_keeps_stored_case", "[a]\r\nKey=1\r\n", {{"A", "key", "2"}}, "[a]\r\nKey=2\r\n"},
        WriteCase{"replace_lf", "[A]\nk=1\n", {{"A", "k", "2"}}, "[A]\nk=2\n"},
        WriteCase{"replace_cr_only", "[A]\rk=1\r", {{"A", "k", "2"}}, "[A]\rk=2\r"},
        WriteCase{"replace_last_line_no_newline", "[A]\r\nk=1", {{"A", "k", "2"}}, "[A]\r\nk=2"},
        WriteCase{"replace_first_duplicate", "[A]\r\nk=1\r\nk=2\r\n", {{"A", "k", "3"}}, "[A]\r\nk=3\r\nk=2\r\n"},
        WriteCase{"bom_kept", "\xEF\xBB\xBF[A]\r\nk=1\r\n", {{"A", "k", "2"}}, "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
        WriteCase{"add_key_middle_section",
                  "[A]\r\nk=1\r\n\r\n; note\r\n[B]\r\nx=1\r\n",
                  {{"A", "j", "2"}},
                  "[A]\r\nk=1\r\nj=2\r\n\r\n; note\r\n[B]\r\nx=1\r\n"},
        WriteCase{"add_key_last_section",
                  "[A]\r\nk=1\r\n[B]\r\nx=1\r\n",
                  {{"B", "y", "2"}},
                  "[A]\r\nk=1\r\n[B]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"add_key_no_final_newline", "[A]\nk=1", {{"A", "j", "2"}}, "[A]\nk=1\nj=2"},
        WriteCase{"add_key_empty_section", "[A]\r\n[B]\r\n", {{"A", "j", "2"}}, "[A]\r\nj=2\r\n[B]\r\n"},
        WriteCase{"add_section_at_end", "[A]\r\nk=1\r\n", {{"B", "j", "2"}}, "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n"},
        WriteCase{"add_section_no_final_newline", "[A]\nk=1", {{"B", "j", "2"}}, "[A]\nk=1\n\n[B]\nj=2"},
        WriteCase{
            "add_section_after_blank", "[A]\r\nk=1\r\n\r\n", {{"B", "j", "2"}}, "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n"},
        WriteCase{"new_file_crlf", "", {{"Common", "a", "1"}, {"Common", "b", "2"}}, "[Common]\r\na=1\r\nb=2\r\n"},
        WriteCase{"batch_equals_single_writes_in_order",
                  "[A]\r\nk=1\r\n",
                  {{"A", "k", "2"}, {"B", "x", "1"}, {"A", "j", "3"}, {"B", "x", "4"}},
                  "[A]\r\nk=2\r\nj=3\r\n\r\n[B]\r\nx=4\r\n"},
        WriteCase{"text_before_first_section_kept",
                  "; header\r\nloose=1\r\n[A]\r\n",
                  {{"A", "k", "v"}},
                  "; header\r\nloose=1\r\n[A]\r\nk=v\r\n"},
        WriteCase{"tabs_and_non_ascii_kept",
                  "[A]\r\n\tk\t=\t1\r\nn=\xE9t\xE9\r\n",
                  {{"A", "k", "2"}},
                  "[A]\r\n\tk=2\r\nn=\xE9t\xE9\r\n"},
        WriteCase{"value_written_as_passed",
                  "[W]\r\ns=1\r\n",
                  {{"W", "s", "\"1322,   26.0, 0.0, 0.0, First\""}},
                  "[W]\r\ns=\"1322,   26.0, 0.0, 0.0, First\"\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names and values are written as they are passed, so text that would change the structure of the
// file has to be refused before anything is written.
TEST(ProfileWriteSafety, LineBreaksInNamesOrValuesAreRefused) {
  TempDir dir;
  const std::string file = dir.File("x.cfg");
  const std::string before = "[A]\r\nk=1\r\n";
  WriteBytes(file, before);
  // Written as it stands, this value would end its line early and add a section [Evil] with an
  // entry of its own.
  EXPECT_FALSE(common::WriteProfileString(file, "A", "k", "2\r\n[Evil]\r\nx=1"));
  EXPECT_FALSE(common::WriteProfileString(file, "A", "k\n", "2"));
  // The bracket would close the header before the name ends. In the next call "k=j" would read
  // back as key k with the value "j=2", because the first "=" splits a line.
  EXPECT_FALSE(common::WriteProfileString(file, "A]", "k", "2"));
  EXPECT_FALSE(common::WriteProfileString(file, "A", "k=j", "2"));
  // A refused entry in a batch refuses the whole batch.
  EXPECT_FALSE(common::WriteProfileBatch(file, {{"A", "k", "9"}, {"A", "j", "a\nb"}}));
  // The file still says k=1, although the first entry of the batch above, k=9, was acceptable on
  // its own: a batch is checked as a whole before any of it takes effect.
  EXPECT_EQ(ReadBytes(file), before);
}

// Saving creates a missing file but not the folders above it. The check looks at the topmost
// folder, so a partly created path would show up as well.
TEST(ProfileWriteSafety, MissingFolderFailsAndCreatesNothing) {
  TempDir dir;
  const std::string file = dir.File("Tessary/Vantor/Prefs.cfg");
  EXPECT_FALSE(common::WriteProfileString(file, "Common", "k", "1"));
  EXPECT_FALSE(fs::exists(dir.Path() / "Tessary"));
}

// The refusal has to come from looking at the permission bits. Root may write to a file of any
// mode, and replacing a file by renaming another over it needs permission on the folder, not on
// the file.
TEST(ProfileWriteSafety, ReadOnlyFileIsLeftUnchanged) {
  TempDir dir;
  const std::string file = dir.File("ro.cfg");
  const std::string before = "[A]\r\nk=1\r\n";
  WriteBytes(file, before);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(common::WriteProfileString(file, "A", "k", "2"));
  EXPECT_EQ(ReadBytes(file), before);
  // The profile is the single entry of the folder, so any helper file that a refused write left
  // beside it would make the count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
      << "no temporary file may be left behind";
}

TEST(ProfileWriteSafety, FullDiskLeavesOriginalIntact) {
  // A file-size limit makes the temporary file fail part-way, as a full disk
  // would (permissions cannot be used: the tests may run as root).
  TempDir dir;
  const std::string file = dir.File("big.cfg");
  std::string before = "[A]\r\nk=1\r\n";
  // The 2000 padding lines make the content far larger than the 4096 bytes allowed below, so the
  // limit is reached while the new content is being written.
  for (int i = 0; i < 2000; ++i) before += "pad" + std::to_string(i) + "=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n";
  WriteBytes(file, before);
  // The limit is set in a child process, because it applies to the whole process and would break
  // later tests. The parent keeps its normal limits and can inspect the folder afterwards.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond 4096 bytes returns an error instead of killing the
    // process, and that gives the code under test the chance to report the failure and remove its
    // temporary file.
    struct rlimit limit {
      4096, 4096
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // _exit skips destructors and exit handlers, so the child does not delete the TempDir it
    // shares with the parent. Code 3 stands for a write that returned false, and 0 for one that
    // claimed success.
    _exit(common::WriteProfileString(file, "A", "k", "2") ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code; it is caught here before the code is compared.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the write must report its failure";
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
      << "no temporary file may be left behind";
}

// A folder standing at the file's name must be neither replaced nor removed by the write.
TEST(ProfileWriteSafety, FolderInPlaceOfFileIsRefused) {
  TempDir dir;
  fs::create_directory(dir.Path() / "sub.cfg");
  EXPECT_FALSE(common::WriteProfileString(dir.File("sub.cfg"), "A", "k", "2"));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "sub.cfg"));
}

// What a write that fails tells its caller, which the programs turn into
// their messages: why, and what was in its way; the next write that
// succeeds forgets both.
TEST(ProfileWriteSafety, AFailedWriteSaysWhyAndWhatWasInItsWay) {
  struct Case {
    const char* name;
    const char* file;                                // below the test's folder
    // Called before the write, with the full path. An ASSERT needs a function that returns void,
    // as this one does; when it fails it leaves this function, not the test that called it.
    std::function<void(const fs::path& file)> make;  // what stands at the file's name
    // Compared as a prefix, so a message may end in details that vary from run to run, such as a
    // path.
    std::string why;                                 // how LastWriteFailure() begins
    common::WriteFailureCause cause;
  };
  // Three rows share this message, and the cause tells them apart: the file without write
  // permission gives ReadOnly, while the folder and the FIFO give Unknown. The FIFO has no writer,
  // so an ordinary blocking open for reading would wait forever; the kind of file must be known
  // before it is opened.
  const std::string refused = "the file is read-only or not a regular file";
  const Case cases[] = {
      {"read-only file", "ro.cfg",
       [](const fs::path& f) {
         WriteBytes(f.string(), "[A]\r\nk=1\r\n");
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       refused, common::WriteFailureCause::ReadOnly},
      {"folder", "sub.cfg", [](const fs::path& f) { fs::create_directory(f); }, refused,
       common::WriteFailureCause::Unknown},
      {"fifo", "pipe.cfg", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); }, refused,
       common::WriteFailureCause::Unknown},
      {"missing folder", "missing/x.cfg", [](const fs::path&) {}, "cannot open the lock file ",
       common::WriteFailureCause::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row keeps what one row leaves behind, such as the read-only file, out
    // of the next.
    TempDir dir;
    const fs::path file = dir.Path() / c.file;
    c.make(file);
    EXPECT_FALSE(common::WriteProfileString(file.string(), "A", "k", "2"));
    const std::string why = common::LastWriteFailure();
    // substr shortens its count to what is there, so a message shorter than the prefix fails the
    // comparison instead of throwing.
    EXPECT_EQ(why.substr(0, c.why.size()), c.why) << why;
    EXPECT_EQ(common::LastWriteFailureCause(), c.cause);

    // This write goes to a different file, yet it clears the reason and the cause: they belong to
    // the latest write, not to a path. A caller must therefore read them before it writes anything
    // else.
    ASSERT_TRUE(common::WriteProfileString(dir.File("other.cfg"), "A", "k", "2"));
    EXPECT_EQ(common::LastWriteFailure(), "");
    EXPECT_EQ(common::LastWriteFailureCause(), common::WriteFailureCause::Unknown);
  }
}

TEST(ProfileWriteSafety, PermissionsOfTheOriginalAreKept) {
  TempDir dir;
  const std::string file = dir.File("perm.cfg");
  WriteBytes(file, "[A]\r\nk=1\r\n");
  // Mode 0640 is unlike the 0644 that a new file commonly gets, so a replacement file that kept
  // its own default mode would be noticed.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(common::WriteProfileString(file, "A", "k", "2"));
  // The mask keeps the nine read, write and execute bits and leaves the set-id and sticky bits out
  // of the comparison.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A write that depends on what the file holds reads the file once and hands
// those bytes to the caller; the writes it asks for are applied as a batch,
// and a file that needs none is left alone: not replaced, even when read-only.
TEST(ProfileEdit, WritesChosenFromTheFileAsItIs) {
  const std::string original = "[A]\r\nk=1\r\n[B]\r\nx=y\r\n";
  struct Case {
    const char* name;
    // An absent value is not the same as an empty string, which would mean a file with no bytes.
    std::optional<std::string> before;  // nothing: no file
    bool readOnly;
    std::vector<ProfileWrite> writes;  // what the caller asks for, given the file
    bool result;
    std::optional<std::string> after;
    // Expected to be 1 whenever the file can be read, even if the write is then refused, and 0 for
    // a missing file, where there is nothing to hand over.
    int reads;  // calls of the caller's function
  };
  const Case cases[] = {
      {"writes applied as a batch",
       original,
       false,
       {{"A", "k", "2"}, {"C", "n", "new"}},
       true,
       "[A]\r\nk=2\r\n[B]\r\nx=y\r\n\r\n[C]\r\nn=new\r\n",
       1},
      {"no writes: the file as it was", original, false, {}, true, original, 1},
      {"read-only, no writes: holds the result", original, true, {}, true, original, 1},
      {"read-only, writes: refused", original, true, {{"A", "k", "2"}}, false, original, 1},
      {"a write that would add a line: refused", original, false, {{"A", "k", "2\r\n[Z]"}}, false, original, 1},
      {"missing file: never created", std::nullopt, false, {{"A", "k", "2"}}, false, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.File("edit.cfg");
    struct stat first {};
    if (c.before) {
      WriteBytes(file, *c.before);
      if (c.readOnly) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      // Taken after the permissions are set and before the edit, to have the inode number for the
      // comparison at the end.
      ASSERT_EQ(::stat(file.c_str(), &first), 0);
    }
    int reads = 0;
    // The function gets the content and answers with the writes it wants. The bytes are compared
    // inside the call, while the view is certain to be valid.
    const bool result = common::EditProfile(file, [&](std::string_view content) {
      ++reads;
      EXPECT_EQ(content, c.before.value_or(""));
      return c.writes;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(reads, c.reads);
    // For the missing file both sides become "<missing>", so this line also shows that the edit
    // did not create it.
    EXPECT_EQ(ReadBytes(file), c.after.value_or("<missing>"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), c.after ? 1 : 0)
        << "no other file may be left behind";
    struct stat now {};
    // Holds for the rows that ask for no writes and for those whose writes are refused on an
    // existing file. Equal bytes alone would not prove that nothing happened, since a replacement
    // with the same content has another inode number.
    if (c.after == c.before && c.before) {
      ASSERT_EQ(::stat(file.c_str(), &now), 0);
      EXPECT_EQ(now.st_ino, first.st_ino) << "a file left as it was is not replaced";
    }
  }
}

// The same rules on a complete aircraft file. The test works on a copy, so the fixture in the
// source tree is not altered.
TEST(ProfileAircraftFile, StationWritesChangeOnlyTheirLines) {
  const std::string fixture = std::string(FLEET_SOURCE_DIR) + "/tests/fixtures/common/aircraft.cfg";
  const std::string before = ReadBytes(fixture);
  ASSERT_NE(before, "<missing>");
  TempDir dir;
  const std::string file = dir.File("aircraft.cfg");
  WriteBytes(file, before);
  // The stations are given in the order 4, 5, 2, 3 to show that each write finds its line by key,
  // wherever it stands. The quotes are part of the values and are written with them.
  ASSERT_TRUE(
      common::WriteProfileBatch(file, {{"WEIGHT_AND_BALANCE", "station_load.4", "\"1322,   26.0, 0.0, 0.0, First\""},
                                       {"WEIGHT_AND_BALANCE", "station_load.5", "\"16369,  0.0, 0.0, 0.0, Coach\""},
                                       {"WEIGHT_AND_BALANCE", "station_load.2", "\"3558,   16.0, 0.0, 0.0, Baggage\""},
                                       {"WEIGHT_AND_BALANCE", "station_load.3", "\"4697,   0.0, 0.0, 0.0, Cargo\""}}));
  const std::string after = ReadBytes(file);

  // Splits at CRLF alone, so a line whose ending was altered would join its neighbour and change
  // the count. For a last line without an ending, pos moves past the size and the loop stops.
  auto split = [](const std::string& s) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < s.size()) {
      std::size_t end = s.find("\r\n", pos);
      if (end == std::string::npos) end = s.size();
      lines.push_back(s.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  };
  const auto a = split(before), b = split(after);
  // Equal counts mean that all four keys were replaced and none was added, and they let the loop
  // below compare lines by index.
  ASSERT_EQ(a.size(), b.size());
  int changed = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    ++changed;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with "station_load.".
    EXPECT_EQ(a[i].rfind("station_load.", 0), 0u) << "unexpected change: " << a[i];
  }
  // Exactly four, one for each write; this also requires the fixture to hold other text on those
  // lines beforehand.
  EXPECT_EQ(changed, 4);
  EXPECT_EQ(common::GetProfileString(file, "weight_and_balance", "STATION_LOAD.5", "<UNDEFINED>", 99),
            "16369,  0.0, 0.0, 0.0, Coach");
  EXPECT_EQ(common::GetProfileString(file, "fltsim.1", "title", "", 99),
            common::GetProfileString(fixture, "fltsim.1", "title", "", 99));
}

TEST(PathMapping, BackslashPathsMatchAnyCase) {
  TempDir dir;
  fs::create_directories(dir.Path() / "Aircraft" / "Tessary Zel A318");
  WriteBytes((dir.Path() / "Aircraft" / "Tessary Zel A318" / "aircraft.cfg").string(), "[A]\r\nk=1\r\n");
  // The root keeps its native form and the rest uses backslashes and other letter case. On POSIX a
  // backslash is an ordinary character in a name, so without the mapping this would name a single
  // odd entry that does not exist.
  const std::string simpath = dir.Path().string() + "\\AIRCRAFT\\tessary zel a318\\Aircraft.cfg";
  EXPECT_TRUE(common::FileExists(simpath));
  // The result has the spelling found on disk, not the one in the request.
  EXPECT_EQ(common::NativePath(simpath), dir.Path() / "Aircraft" / "Tessary Zel A318" / "aircraft.cfg");
  EXPECT_EQ(common::GetProfileString(simpath, "A", "k", "", 9), "1");
  // Parent references and doubled separators stay usable.
  EXPECT_TRUE(common::FileExists(dir.Path().string() + "\\Aircraft\\..\\Aircraft\\\\Tessary Zel A318\\AIRCRAFT.CFG"));
  EXPECT_FALSE(common::FileExists(simpath + "x"));
  EXPECT_FALSE(common::FileExists(dir.Path().string() + "\\Aircraft"));  // a folder is not a file
  // A write to a name of another case replaces the existing file, no twin.
  ASSERT_TRUE(common::WriteProfileString(simpath, "A", "k", "2"));
  // Had the write used the name as given, "Aircraft.cfg" would now stand next to "aircraft.cfg"
  // and the count would be 2.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(dir.Path() / "Aircraft" / "Tessary Zel A318"), fs::directory_iterator()), 1);
}

// Skips leading blanks, takes an optional sign and then digits, and ignores the rest. Without a
// digit there is no result, so a caller can tell "0" from "abc", which GetProfileInt does not: it
// returns 0 for both. A quote is not skipped here; the profile read removes quotes earlier.
// Numbers outside the range of int stop at its ends, so 2147483648 gives 2147483647. The smallest
// int is written as -2147483647 - 1 because 2147483648 is not an int literal.
TEST(LeadingInt, ParsesAsPercentD) {
  struct {
    const char* text;
    std::optional<int> expected;
  } cases[] = {{"86650.0", 86650},
               {"1322,   26.0", 1322},
               {"  -12x", -12},
               {"+7", 7},
               {"\t42", 42},
               {"", std::nullopt},
               {"abc", std::nullopt},
               {"-", std::nullopt},
               {"\"5\"", std::nullopt},
               {"0", 0},
               {"-0", 0},
               {"2147483648", 2147483647},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(common::ParseLeadingInt(c.text), c.expected) << c.text;
}

}  // namespace
