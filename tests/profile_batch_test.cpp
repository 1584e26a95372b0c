// A batch of profile writes is applied in one pass over the file, and a read
// snapshot parses the file once for many lookups. Both must give exactly what
// the plain rules give: each write applied on its own to the file the previous
// one left, and each read searching the file on its own. The plain rules are
// written out here once more, as the straightforward line-by-line edit, and
// compared with the fast paths on many generated files.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/profile.h"
#include "common/text.h"
#include "test_support.h"

#include <stdlib.h>

namespace {

using common::ProfileWrite;
using testsupport::Slurp;
using testsupport::Spit;

// --- The plain rules, one write at a time --------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

struct Line {
  std::size_t begin, end, next;
};

std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      lines.push_back({pos, content.size(), content.size()});
      break;
    }
    std::size_t next = end + 1;
    if (content[end] == '\r' && next < content.size() && content[next] == '\n') ++next;
    lines.push_back({pos, end, next});
    pos = next;
  }
  return lines;
}

enum class Kind { Other, Section, Key };
struct Parsed {
  Kind kind = Kind::Other;
  std::string_view name;
};

Parsed ParseLine(std::string_view content, const Line& line) {
  std::string_view text = content.substr(line.begin, line.end - line.begin);
  if (line.begin == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  text = Trim(text);
  Parsed p;
  if (text.empty() || text.front() == ';') return p;
  if (text.front() == '[') {
    std::size_t close = text.find(']');
    p.kind = Kind::Section;
    p.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return p;
  }
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = Kind::Key;
  p.name = Trim(text.substr(0, eq));
  return p;
}

std::string_view LineEnding(std::string_view content) {
  std::size_t pos = content.find_first_of("\r\n");
  if (pos == std::string_view::npos) return "\r\n";
  if (content[pos] == '\n') return "\n";
  if (pos + 1 < content.size() && content[pos + 1] == '\n') return "\r\n";
  return "\r";
}

std::string PlainWrite(std::string content, const ProfileWrite& w) {
  const std::vector<Line> lines = SplitLines(content);
  const std::string_view eol = LineEnding(content);
  const std::string_view section = Trim(w.section);
  const std::string_view key = Trim(w.key);
  std::string keyLine(key);
  keyLine.append("=").append(w.value);
  std::optional<std::size_t> sectionLine, lastEntry;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Parsed p = ParseLine(content, lines[i]);
    if (p.kind == Kind::Section) {
      if (sectionLine) break;
      if (common::EqualsIgnoreCase(p.name, section)) sectionLine = lastEntry = i;
      continue;
    }
    if (!sectionLine || p.kind != Kind::Key) continue;
    if (common::EqualsIgnoreCase(p.name, key)) {
      const std::size_t keyStart = static_cast<std::size_t>(p.name.data() - content.data());
      content.replace(keyStart, lines[i].end - keyStart, std::string(p.name) + "=" + w.value);
      return content;
    }
    lastEntry = i;
  }
  if (sectionLine) {
    const Line& after = lines[*lastEntry];
    if (after.next == after.end) {
      content.insert(after.end, std::string(eol) + keyLine);
    } else {
      content.insert(after.next, keyLine + std::string(eol));
    }
    return content;
  }
  const bool endsWithBreak = content.empty() || content.back() == '\n' || content.back() == '\r';
  std::string addition;
  if (!content.empty()) {
    if (!endsWithBreak) addition += eol;
    const Line& last = lines.back();
    if (!Trim(std::string_view(content).substr(last.begin, last.end - last.begin)).empty()) addition += eol;
  }
  addition.append("[").append(section).append("]").append(eol).append(keyLine);
  if (endsWithBreak) addition += eol;
  return content + addition;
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
  for (auto& w : writes) w = {kSections[pick(7)], kKeys[pick(8)], "w" + std::to_string(pick(1000))};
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
  std::string folder = (std::filesystem::temp_directory_path() / "fleet-batch-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::filesystem::path file = std::filesystem::path(folder) / "Prefs.cfg";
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
  std::filesystem::remove_all(folder);
}

// Files of some MiB are read into a buffer of their own kind (huge pages
// where the system has them): reads and writes near the end must see and
// keep every byte.
TEST(ProfileBatch, AFileOfSomeMebibytesReadsAndWritesWhole) {
  std::string folder = (std::filesystem::temp_directory_path() / "fleet-large-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string file = (std::filesystem::path(folder) / "aircraft.cfg").string();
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
  std::filesystem::remove_all(folder);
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
