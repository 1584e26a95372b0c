// A batch of profile writes is applied in one pass over the file, and a read
// snapshot parses the file once for many lookups. Both must give exactly what
// the plain rules give: each write applied on its own to the file the previous
// one left, and each read searching the file on its own. The plain rules are
// written out here from the file format, by a reader of its own that shares
// nothing with the product's parser, and compared with the fast paths on many
// generated files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/profile.h"
#include "common/text.h"
#include "test_support.h"

namespace {

using common::ProfileWrite;
using testsupport::Slurp;
using testsupport::Spit;

// --- The plain rules, one write at a time --------------------------------
//
// A reader of the file format written from its rules alone, in the manner of
// the small INI readers: the file is cut into lines first, and each line is
// then classed on its own. The rules:
//
// - A line ends with CR LF, LF or a lone CR; the last line may have no end. A
//   UTF-8 byte order mark before the first line belongs to no line.
// - Blanks are spaces and tabs. A line with its blanks around it removed is
//   a comment when it starts with ';', nothing when it is empty, a section
//   header when it starts with '[' (the name is what stands up to the first
//   ']', or to the end of the line), an entry when it holds '=' (the key is
//   what stands before the first '='), and nothing otherwise. Names lose
//   their blanks around them and match without regard to ASCII case.
// - An entry belongs to the section whose header stands above it. A section
//   named twice is searched, and added to, where it first appears; a key
//   named twice in it is the first one.
//
// And a write of SECTION/KEY=VALUE:
// - to a key the section has: the key's line keeps its blanks before the key
//   and the key as the file spells it, followed by "=" and VALUE;
// - to a key the section lacks: a line KEY=VALUE after the section's last
//   entry (after its header when it has none);
// - to a section the file lacks: the section's header and KEY=VALUE at the
//   end of the file, after a line break where the file lacks a final one and
//   an empty line where its last line is not blank, ending with a line break
//   where the file ended with one (an empty file counts as ending with one);
// - new line breaks are the file's first one, CR LF in a file without any.

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct FileLine {
  std::string text;  // without its line break
  std::string end;   // "\r\n", "\n", "\r", or "" for a last line without one
};

struct LinesOfFile {
  std::string byteOrderMark;  // kByteOrderMark or ""
  std::vector<FileLine> lines;
};

LinesOfFile CutIntoLines(std::string_view content) {
  LinesOfFile file;
  if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    file.byteOrderMark = kByteOrderMark;
    content.remove_prefix(kByteOrderMark.size());
  }
  FileLine line;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') {
      line.end = "\r\n";
      ++i;
    } else if (content[i] == '\r' || content[i] == '\n') {
      line.end = content[i];
    } else {
      line.text += content[i];
      continue;
    }
    file.lines.push_back(std::move(line));
    line = {};
  }
  if (!line.text.empty()) file.lines.push_back(std::move(line));
  return file;
}

std::string Joined(const LinesOfFile& file) {
  std::string content = file.byteOrderMark;
  for (const FileLine& line : file.lines) content += line.text + line.end;
  return content;
}

std::string WithoutBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(" \t") + 1 - first));
}

bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

struct ClassedLine {
  enum class What { Nothing, Section, Entry } what = What::Nothing;
  std::string name;   // the section's or the key's
  std::string value;  // an entry's, as it stands after the '='
};

ClassedLine Classed(const std::string& text) {
  const std::string line = WithoutBlanks(text);
  if (line.empty() || line[0] == ';') return {};
  if (line[0] == '[') return {ClassedLine::What::Section, WithoutBlanks(line.substr(1, line.find(']') - 1)), ""};
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return {};
  return {ClassedLine::What::Entry, WithoutBlanks(line.substr(0, equals)), line.substr(equals + 1)};
}

// What a read of SECTION/KEY finds by the rules: the entry's value without
// its blanks around it and one enclosing pair of double or single quotes;
// nothing when the section or the key is missing.
std::optional<std::string> PlainRead(const std::string& content, std::string_view section, std::string_view key) {
  bool inSection = false, seen = false;
  for (const FileLine& fileLine : CutIntoLines(content).lines) {
    const ClassedLine line = Classed(fileLine.text);
    if (line.what == ClassedLine::What::Section) {
      if (seen) break;
      inSection = seen = SameName(line.name, WithoutBlanks(section));
    } else if (inSection && line.what == ClassedLine::What::Entry && SameName(line.name, WithoutBlanks(key))) {
      std::string value = WithoutBlanks(line.value);
      if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
        value = value.substr(1, value.size() - 2);
      }
      return value;
    }
  }
  return std::nullopt;
}

std::string PlainWrite(const std::string& content, const ProfileWrite& w) {
  LinesOfFile file = CutIntoLines(content);
  std::vector<FileLine>& lines = file.lines;
  std::string eol = "\r\n";
  for (const FileLine& line : lines) {
    if (!line.end.empty()) {
      eol = line.end;
      break;
    }
  }
  const std::string section = WithoutBlanks(w.section);
  const std::string key = WithoutBlanks(w.key);
  std::optional<std::size_t> header, lastEntry;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ClassedLine line = Classed(lines[i].text);
    if (line.what == ClassedLine::What::Section) {
      if (header) break;
      if (SameName(line.name, section)) header = lastEntry = i;
    } else if (header && line.what == ClassedLine::What::Entry) {
      if (SameName(line.name, key)) {
        const std::string& text = lines[i].text;
        lines[i].text = text.substr(0, text.find_first_not_of(" \t")) + line.name + "=" + w.value;
        return Joined(file);
      }
      lastEntry = i;
    }
  }
  if (header) {
    FileLine& after = lines[*lastEntry];
    FileLine added{key + "=" + w.value, after.end.empty() ? "" : eol};
    if (after.end.empty()) after.end = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastEntry) + 1, added);
    return Joined(file);
  }
  const bool endedWithBreak = lines.empty() || !lines.back().end.empty();
  if (!lines.empty()) {
    if (lines.back().end.empty()) lines.back().end = eol;
    if (!WithoutBlanks(lines.back().text).empty()) lines.push_back({"", eol});
  }
  lines.push_back({"[" + section + "]", eol});
  lines.push_back({key + "=" + w.value, endedWithBreak ? eol : ""});
  return Joined(file);
}

// --- Generated files and writes ------------------------------------------

const char* const kSections[] = {"Keys", "keys", " KEYS ", "Common", "WEIGHT_AND_BALANCE", "New", "new "};
const char* const kKeys[] = {"a", "A", " a ", "b", "Command.01-Key", "command.01-key", "c", "station_load.2"};
const char* const kBreaks[] = {"\r\n", "\n", "\r"};

std::string GenerateFile(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::string content;
  if (pick(8) == 0) content += "\xEF\xBB\xBF";
  const char* eol = kBreaks[pick(3)];
  const int count = pick(14);
  for (int i = 0; i < count; ++i) {
    switch (pick(7)) {
      case 0: content += std::string("[") + kSections[pick(7)] + "]"; break;
      case 1: content += ""; break;
      case 2: content += "; a comment = with an equals sign"; break;
      case 3:
        content += std::string(pick(2) ? "  " : "") + kKeys[pick(8)] + (pick(2) ? " = " : "=") + "\"v" +
                   std::to_string(i) + "\"";
        break;
      case 4: content += "text without a separator"; break;
      default: content += std::string(kKeys[pick(8)]) + "=" + std::to_string(pick(100)); break;
    }
    // Mostly the file's own line break, sometimes another, sometimes none at the end.
    if (i + 1 < count || pick(3) != 0) content += pick(10) == 0 ? kBreaks[pick(3)] : eol;
  }
  return content;
}

std::vector<ProfileWrite> GenerateWrites(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<ProfileWrite> writes(static_cast<std::size_t>(1 + pick(8)));
  for (auto& w : writes) w = {kSections[pick(7)], kKeys[pick(8)], testsupport::Numbered("w", pick(1000))};
  return writes;
}

TEST(ProfileBatch, ABatchEqualsItsWritesAppliedOneByOne) {
  std::mt19937 rng(20261217);
  for (int round = 0; round < 20000; ++round) {
    const std::string content = GenerateFile(rng);
    const std::vector<ProfileWrite> writes = GenerateWrites(rng);
    std::string expected = content;
    for (const ProfileWrite& w : writes) expected = PlainWrite(expected, w);
    const std::string batch = common::ApplyProfileWrites(content, writes);
    ASSERT_EQ(batch, expected) << "round " << round << "\nfile: [" << content << "]";
  }
}

// A write to a file sends the unchanged parts out in pieces, straight from the
// bytes read, through a block buffer: the file must come out as the writes one
// by one would leave it, for small files (each case of the edit, joined lines
// included) and for files larger than the block, with the changed lines at
// the start, in the middle and at the end.
TEST(ProfileBatch, AFileWrittenInPiecesEqualsItsWritesAppliedOneByOne) {
  const testsupport::TempDir folder;
  const std::filesystem::path file = folder.Path() / "Prefs.cfg";
  std::mt19937 rng(20261218);
  auto check = [&](const std::string& content, const std::vector<ProfileWrite>& writes, int round) {
    std::string expected = content;
    for (const ProfileWrite& w : writes) expected = PlainWrite(expected, w);
    Spit(file, content);
    ASSERT_TRUE(common::WriteProfileBatch(file.string(), writes));
    ASSERT_EQ(Slurp(file), expected) << "round " << round;
  };
  for (int round = 0; round < 3000; ++round) check(GenerateFile(rng), GenerateWrites(rng), round);
  for (int round = 0; round < 12; ++round) {
    // About 300 KiB: sections of keys with values of any length, up to
    // beyond the block.
    std::string content;
    const char* eol = kBreaks[round % 3];
    for (int section = 0; content.size() < 300000; ++section) {
      content += "[Section" + std::to_string(section) + "]" + eol;
      for (int k = 0; k < 6; ++k) {
        const std::size_t length = rng() % 40 == 0 ? 70000 + rng() % 20000 : rng() % 80;
        content += "key" + std::to_string(k) + "=" + std::string(length, static_cast<char>('a' + k)) + eol;
      }
    }
    const std::vector<ProfileWrite> writes = {{"Section0", "key0", "first"},
                                              {"Section" + std::to_string(rng() % 100), "key3", "middle"},
                                              {"Section" + std::to_string(rng() % 100), "added", "new key"},
                                              {"NewSection", "key", std::string(rng() % 70000, 'z')}};
    check(content, writes, round);
  }
}

// Files of some MiB are read into a buffer of their own kind (huge pages
// where the system has them): reads and writes near the end must see and
// keep every byte.
TEST(ProfileBatch, AFileOfSomeMebibytesReadsAndWritesWhole) {
  const testsupport::TempDir folder;
  const std::string file = folder.File("aircraft.cfg");
  std::string content;
  int sections = 0;
  for (; content.size() < (5u << 20) + 12345; ++sections) {
    content += "[fltsim." + std::to_string(sections) + "]\r\ntitle=Aircraft " + std::to_string(sections) +
               "\r\nui_variation=Livery\r\n";
  }
  Spit(file, content);
  const std::string last = "fltsim." + std::to_string(sections - 1);
  EXPECT_EQ(common::GetProfileString(file, last, "title", "", 256), "Aircraft " + std::to_string(sections - 1));
  EXPECT_EQ(common::GetProfileInt(file, "FLTSIM.0", "missing", -7), -7);
  const std::vector<ProfileWrite> writes = {{last, "title", "Renamed"}, {"fltsim.0", "added", "1"}, {"New", "k", "v"}};
  std::string expected = content;
  for (const ProfileWrite& w : writes) expected = PlainWrite(expected, w);
  ASSERT_TRUE(common::WriteProfileBatch(file, writes));
  EXPECT_EQ(Slurp(file), expected);
  EXPECT_EQ(common::GetProfileString(file, last, "title", "", 256), "Renamed");
}

// A byte order mark opening a file is no part of its text: a file with one
// takes every batch as the same file without it does, and keeps the mark.
TEST(ProfileBatch, AByteOrderMarkChangesNothingButItself) {
  std::mt19937 rng(19122026);
  for (int round = 0; round < 5000; ++round) {
    std::string content = GenerateFile(rng);
    if (content.rfind(kByteOrderMark, 0) == 0) content.erase(0, kByteOrderMark.size());
    const std::vector<ProfileWrite> writes = GenerateWrites(rng);
    ASSERT_EQ(common::ApplyProfileWrites(std::string(kByteOrderMark) + content, writes),
              std::string(kByteOrderMark) + common::ApplyProfileWrites(content, writes))
        << "round " << round << "\nfile: [" << content << "]";
  }
}

TEST(ProfileBatch, AWriteThatAddsALineBreakEndsTheBatch) {
  // Not a write that a real file receives (writes to files refuse it), but the
  // in-memory edit still behaves as the writes one by one would.
  const std::string content = "[S]\r\na=1\r\n";
  const std::vector<ProfileWrite> writes = {{"S", "b", "2\r\n[T]\r\nc=3"}, {"T", "c", "4"}, {"S", "a", "5"}};
  std::string expected = content;
  for (const ProfileWrite& w : writes) expected = PlainWrite(expected, w);
  EXPECT_EQ(common::ApplyProfileWrites(content, writes), expected);
  EXPECT_EQ(expected, "[S]\r\na=5\r\nb=2\r\n[T]\r\nc=4\r\n");
}

TEST(ProfileSnapshot, EveryLookupEqualsASingleRead) {
  std::mt19937 rng(17122026);
  for (int round = 0; round < 5000; ++round) {
    const std::string content = GenerateFile(rng);
    const common::ProfileSnapshot snapshot(content);
    for (const char* section : kSections) {
      for (const char* key : kKeys) {
        const std::optional<std::string> found = common::FindProfileValue(content, section, key);
        const std::string single = found.value_or("");
        SCOPED_TRACE("round " + std::to_string(round) + " [" + section + "] " + key + "\nfile: [" + content + "]");
        ASSERT_EQ(snapshot.GetString(section, key, "<UNDEFINED>", 4096), found ? single : "<UNDEFINED>");
        // The size rule: at most SIZE - 1 characters, nothing for SIZE 0.
        ASSERT_EQ(snapshot.GetString(section, key, "<UNDEFINED>", 3), (found ? single : "<UNDEFINED>").substr(0, 2));
        ASSERT_EQ(snapshot.GetString(section, key, "<UNDEFINED>", 0), "");
        const int expectedInt = !found || single.empty() ? -9999 : common::ParseLeadingInt(single).value_or(0);
        ASSERT_EQ(snapshot.GetInt(section, key, -9999), expectedInt);
      }
    }
  }
}

TEST(ProfileSnapshot, EveryLookupFindsWhatTheRulesFind) {
  std::mt19937 rng(18122026);
  for (int round = 0; round < 5000; ++round) {
    const std::string content = GenerateFile(rng);
    const common::ProfileSnapshot snapshot(content);
    for (const char* section : kSections) {
      for (const char* key : kKeys) {
        SCOPED_TRACE("round " + std::to_string(round) + " [" + section + "] " + key + "\nfile: [" + content + "]");
        ASSERT_EQ(snapshot.GetString(section, key, "<UNDEFINED>", 4096),
                  PlainRead(content, section, key).value_or("<UNDEFINED>"));
      }
    }
  }
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

TEST(ProfileSnapshot, ASnapshotOfOneSectionFindsWhatASingleReadFindsThereAndNothingElse) {
  std::mt19937 rng(21122026);
  for (int round = 0; round < 2000; ++round) {
    const std::string content = GenerateFile(rng);
    for (const char* indexed : kSections) {
      const common::ProfileSnapshot snapshot(content, {std::string_view(indexed)});
      for (const char* section : kSections) {
        for (const char* key : kKeys) {
          std::optional<std::string> found;
          if (common::EqualsIgnoreCase(TrimBlanks(section), TrimBlanks(indexed)))
            found = common::FindProfileValue(content, section, key);
          const std::string single = found.value_or("");
          SCOPED_TRACE("round " + std::to_string(round) + " indexed [" + indexed + "], [" + section + "] " + key +
                       "\nfile: [" + content + "]");
          ASSERT_EQ(snapshot.GetString(section, key, "<UNDEFINED>", 4096), found ? single : "<UNDEFINED>");
        }
      }
    }
  }
}

TEST(ProfileSnapshot, AMissingFileGivesTheDefaults) {
  const common::ProfileSnapshot snapshot = common::ProfileSnapshot::Read("/nonexistent/folder/Prefs.cfg");
  EXPECT_EQ(snapshot.GetString("Keys", "a", "<UNDEFINED>", 50), "<UNDEFINED>");
  EXPECT_EQ(snapshot.GetInt("Keys", "a", -9999), -9999);
}

}  // namespace
