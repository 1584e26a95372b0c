#include "common/profile.h"

#include "common/files.h"
#include "common/text.h"

#include <optional>

namespace common {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One physical line of a profile file: [begin, end) is its text, [end,
// next) its line terminator (empty for a last line without one).
struct Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

enum class Kind { kOther, kSection, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;   // section name or key name
  std::string_view value;  // key value, trimmed, quotes kept
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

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

Parsed ParseLine(std::string_view content, const Line& line) {
  std::string_view text = content.substr(line.begin, line.end - line.begin);
  if (line.begin == 0 && text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  text = Trim(text);
  Parsed p;
  if (text.empty() || text.front() == ';') return p;
  if (text.front() == '[') {
    std::size_t close = text.find(']');
    p.kind = Kind::kSection;
    p.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return p;
  }
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = Kind::kKey;
  p.name = Trim(text.substr(0, eq));
  p.value = Trim(text.substr(eq + 1));
  return p;
}

// The line terminator the file uses (its first one), CRLF for a file without.
std::string_view LineEnding(std::string_view content) {
  std::size_t pos = content.find_first_of("\r\n");
  if (pos == std::string_view::npos) return "\r\n";
  if (content[pos] == '\n') return "\n";
  if (pos + 1 < content.size() && content[pos + 1] == '\n') return "\r\n";
  return "\r";
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// A write must not be able to change the structure of the file.
bool IsSafeWrite(const ProfileWrite& w) {
  auto has_break = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
  if (has_break(w.section) || has_break(w.key) || has_break(w.value)) return false;
  if (Trim(w.section).empty() || w.section.find(']') != std::string::npos) return false;
  std::string_view key = Trim(w.key);
  if (key.empty() || key.front() == '[' || key.front() == ';' || w.key.find('=') != std::string::npos) return false;
  return true;
}

std::string ApplyOne(std::string content, const ProfileWrite& w) {
  const std::vector<Line> lines = SplitLines(content);
  const std::string_view eol = LineEnding(content);
  // Names are trimmed as a read trims them, so that a read finds what was written.
  const std::string_view section = Trim(w.section);
  const std::string_view key = Trim(w.key);
  std::string key_line(key);
  key_line.append("=").append(w.value);

  std::optional<std::size_t> section_line;
  std::optional<std::size_t> last_entry;  // last key line of the section (or its header)
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Parsed p = ParseLine(content, lines[i]);
    if (p.kind == Kind::kSection) {
      if (section_line) break;  // end of our section
      if (EqualsIgnoreCase(p.name, section)) {
        section_line = i;
        last_entry = i;
      }
      continue;
    }
    if (!section_line || p.kind != Kind::kKey) continue;
    if (EqualsIgnoreCase(p.name, key)) {
      // Replace the line's text in place, keeping its indentation, the key as
      // it is spelled in the file and its line terminator.
      const std::size_t key_start = static_cast<std::size_t>(p.name.data() - content.data());
      const std::size_t line_end = lines[i].end;
      const std::string replacement = std::string(p.name) + "=" + w.value;
      content.replace(key_start, line_end - key_start, replacement);
      return content;
    }
    last_entry = i;
  }

  if (section_line) {
    const Line& after = lines[*last_entry];
    if (after.next == after.end) {
      // The entry is the file's last line and has no line break: give it one,
      // and keep the file without a final line break.
      content.insert(after.end, std::string(eol) + key_line);
    } else {
      content.insert(after.next, key_line + std::string(eol));
    }
    return content;
  }

  // A new section at the end of the file, after a blank line.
  const bool ends_with_break = content.empty() || content.back() == '\n' || content.back() == '\r';
  std::string addition;
  if (!content.empty()) {
    if (!ends_with_break) addition += eol;
    const Line& last = lines.back();
    if (!Trim(std::string_view(content).substr(last.begin, last.end - last.begin)).empty()) addition += eol;
  }
  addition.append("[").append(section).append("]").append(eol).append(key_line);
  if (ends_with_break) addition += eol;
  content += addition;
  return content;
}

}  // namespace

bool FindProfileValue(std::string_view content, std::string_view section, std::string_view key,
                      std::string& value) {
  section = Trim(section);
  key = Trim(key);
  bool in_section = false;
  bool seen_section = false;
  for (const Line& line : SplitLines(content)) {
    Parsed p = ParseLine(content, line);
    if (p.kind == Kind::kSection) {
      if (in_section) return false;  // the first section of that name was searched
      in_section = !seen_section && EqualsIgnoreCase(p.name, section);
      seen_section = seen_section || in_section;
    } else if (in_section && p.kind == Kind::kKey && EqualsIgnoreCase(p.name, key)) {
      value = std::string(Unquote(p.value));
      return true;
    }
  }
  return false;
}

std::string GetProfileString(std::string_view path, std::string_view section, std::string_view key,
                             std::string_view default_value, std::size_t size) {
  std::string result(default_value);
  if (auto content = ReadWholeFile(path)) {
    std::string found;
    if (FindProfileValue(*content, section, key, found)) result = std::move(found);
  }
  if (size == 0) return {};
  if (result.size() > size - 1) result.resize(size - 1);
  return result;
}

int GetProfileInt(std::string_view path, std::string_view section, std::string_view key, int default_value) {
  auto content = ReadWholeFile(path);
  std::string found;
  if (!content || !FindProfileValue(*content, section, key, found) || found.empty()) return default_value;
  return ParseLeadingInt(found).value_or(0);
}

std::string ApplyProfileWrites(std::string content, const std::vector<ProfileWrite>& writes) {
  for (const ProfileWrite& w : writes) content = ApplyOne(std::move(content), w);
  return content;
}

bool WriteProfileBatch(std::string_view path, const std::vector<ProfileWrite>& writes) {
  for (const ProfileWrite& w : writes) {
    if (!IsSafeWrite(w)) return false;
  }
  return EditFileAtomically(path, [&writes](const std::optional<std::string>& current) -> std::optional<std::string> {
    if (writes.empty()) return std::nullopt;
    return ApplyProfileWrites(current.value_or(std::string()), writes);
  });
}

bool WriteProfileString(std::string_view path, std::string_view section, std::string_view key,
                        std::string_view value) {
  return WriteProfileBatch(path, {ProfileWrite{std::string(section), std::string(key), std::string(value)}});
}

}  // namespace common
