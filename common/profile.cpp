#include "common/profile.h"

#include "common/files.h"
#include "common/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>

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

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  std::string_view name;   // section name or key name
  std::string_view value;  // key value, trimmed, quotes kept
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Calls FN(line) for each line of CONTENT in order, in one pass over the
// bytes (nothing is stored); a FN that returns bool stops the pass by
// returning false. A line ends at CR LF, LF or a lone CR.
template <class Fn>
void ForEachLine(std::string_view content, Fn&& fn) {
  const char* const data = content.data();
  const std::size_t size = content.size();
  std::size_t begin = 0;
  // The first LF at or after BEGIN (SIZE when none), found once for all the
  // lines before it.
  std::size_t lfPos = 0;
  bool lfFound = false;
  while (begin < size) {
    // The next LF, then any CR before it: the line ends at the first of them.
    if (!lfFound || lfPos < begin) {
      lfFound = true;
      const void* lf = std::memchr(data + begin, '\n', size - begin);
      lfPos = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    }
    const void* cr = std::memchr(data + begin, '\r', lfPos - begin);
    std::size_t end = lfPos;
    std::size_t next = lfPos < size ? lfPos + 1 : size;
    if (cr) {
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
      next = end + 1 < size && data[end + 1] == '\n' ? end + 2 : end + 1;
    }
    const Line line{begin, end, next};
    if constexpr (std::is_same_v<decltype(fn(line)), bool>) {
      if (!fn(line)) return;
    } else {
      fn(line);
    }
    begin = next;
  }
}

// True when LINE starts a section (its first character other than blanks,
// and a byte order mark on the first line, is '['): the quick test for the
// lines a reader skips until the section it wants.
bool StartsSection(std::string_view content, const Line& line) {
  std::size_t pos = line.begin;
  if (pos == 0 && content.substr(0, kBom.size()) == kBom) pos = kBom.size();
  while (pos < line.end && IsBlank(content[pos])) ++pos;
  return pos < line.end && content[pos] == '[';
}

Parsed ParseLine(std::string_view content, const Line& line) {
  std::string_view text = content.substr(line.begin, line.end - line.begin);
  if (line.begin == 0 && text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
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
  auto hasBreak = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
  if (hasBreak(w.section) || hasBreak(w.key) || hasBreak(w.value)) return false;
  if (Trim(w.section).empty() || w.section.find(']') != std::string::npos) return false;
  std::string_view key = Trim(w.key);
  if (key.empty() || key.front() == '[' || key.front() == ';' || w.key.find('=') != std::string::npos) return false;
  return true;
}

// Names compare without regard to ASCII case (as EqualsIgnoreCase does): the
// lower-case form is the key of the lookup tables.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// Hashing and equality of names without regard to ASCII case (as
// EqualsIgnoreCase compares them), for tables keyed by views of the text.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct FoldedHash {
  std::size_t operator()(std::string_view name) const noexcept {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) {
      h ^= static_cast<unsigned char>(LowerAscii(c));
      h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
  }
};

struct FoldedEqual {
  bool operator()(std::string_view a, std::string_view b) const noexcept { return EqualsIgnoreCase(a, b); }
};

template <class Value>
using FoldedMap = std::unordered_map<std::string_view, Value, FoldedHash, FoldedEqual>;

// A batch of writes applied to one parse of the file: every write finds its
// section and key through tables built in one pass (only for the sections the
// batch names), and the new file is the old one copied in large pieces around
// the few lines that change. The result is byte for byte that of applying the
// writes one by one, each to the file the previous one left:
// - an existing key's line is replaced from its name on (indentation, the
//   name's spelling and the line terminator kept);
// - a missing key goes after the last entry of the first section of that name;
// - a missing section goes at the end, after a blank line unless the file is
//   empty or already ends with a blank line;
// - a file without a final line break keeps having none;
// - a byte order mark opening the file is no part of its first line (a file
//   of nothing else is an empty file).
// The tables hold views of the content and of the writes, which outlive the
// editor; nothing is copied.
class BatchEditor {
 public:
  BatchEditor(std::string_view content, std::span<const ProfileWrite> writes)
      : content_(content), eol_(LineEnding(content)) {
    for (const ProfileWrite& w : writes) sections_.try_emplace(Trim(w.section));
    Section* current = nullptr;
    ForEachLine(content_, [&](const Line& line) {
      last_ = line;
      if (current == nullptr && !StartsSection(content_, line)) return;  // outside the sections named
      const Parsed p = ParseLine(content_, line);
      if (p.kind == Kind::Section) {
        // Only the first section of a name is ever read or written.
        const auto it = sections_.find(p.name);
        current = it != sections_.end() && !it->second.seen ? &it->second : nullptr;
        if (current) {
          current->seen = true;
          current->lastEntry = line;
        }
      } else if (p.kind == Kind::Key && current) {
        current->lastEntry = line;
        const std::size_t nameEnd = static_cast<std::size_t>(p.name.data() - content_.data()) + p.name.size();
        current->keys.try_emplace(p.name, Key{line, content_.substr(line.begin, nameEnd - line.begin)});
      }
    });
  }

  void Apply(const ProfileWrite& w) {
    const std::string_view section = Trim(w.section);
    const std::string_view key = Trim(w.key);
    Section& s = sections_[section];
    if (!s.seen) {
      s.seen = true;
      // The file's last line decides the blank line before the first new
      // section; every later one follows a key line.
      const bool blankBefore = !tail_.empty() || (last_ && !Trim(TextAfterBom(*last_)).empty());
      // That blank line's LF would join a lone CR ending the file's last line.
      if (blankBefore && tail_.empty() && !inserted_.count(last_->begin) && eol_ == "\n" &&
          Terminator(*last_) == "\r") {
        joined_ = true;
      }
      tail_.push_back(NewSection{section, blankBefore, {}});
      s.tailIndex = tail_.size() - 1;
    }
    auto [k, added] = s.keys.try_emplace(key);
    Key& entry = k->second;
    if (!added) {
      if (!entry.value && !entry.added) replaced_.push_back(&entry);  // a line of the file, written first now
      entry.value = w.value;
      return;
    }
    entry = Key{Line{}, key, w.value, true};
    if (s.tailIndex != kNoTail) {
      tail_[s.tailIndex].keys.push_back(&entry);
    } else {
      Inserted& after = inserted_[s.lastEntry.begin];
      after.line = s.lastEntry;
      after.keys.push_back(&entry);
    }
  }

  // True when the batch would join a line ending in a lone CR to a following
  // blank line that ends in LF (the two would read back as one CR LF, one
  // line less than the batch assumed).
  bool Joins() const {
    if (joined_) return true;
    if (eol_.back() != '\r') return false;
    for (const auto& [begin, i] : inserted_) {
      const Line& line = i.line;
      if (line.next != line.end && line.next < content_.size() && content_[line.next] == '\n') return true;
    }
    return false;
  }

  // The new file, to OUT (anything with Append(string_view)): the old one in
  // large pieces around the lines that change.
  template <class Sink>
  void Emit(Sink& out) const {
    // The lines that change, in file order: replaced, followed by new ones,
    // or both.
    struct Change {
      std::size_t begin;
      const Key* replacement;
      const Inserted* inserted;
    };
    std::vector<Change> changes;
    changes.reserve(replaced_.size() + inserted_.size());
    for (const Key* key : replaced_) changes.push_back({key->line.begin, key, nullptr});
    for (const auto& [begin, i] : inserted_) changes.push_back({begin, nullptr, &i});
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.begin < b.begin; });
    std::size_t pos = 0;
    for (std::size_t c = 0; c < changes.size(); ++c) {
      const Key* replacement = changes[c].replacement;
      const Inserted* inserted = changes[c].inserted;
      if (c + 1 < changes.size() && changes[c + 1].begin == changes[c].begin) {
        ++c;  // the same line, replaced and followed by new ones
        if (!replacement) replacement = changes[c].replacement;
        if (!inserted) inserted = changes[c].inserted;
      }
      const Line line = replacement ? replacement->line : inserted->line;
      out.Append(content_.substr(pos, line.begin - pos));
      if (replacement) {
        AppendEntry(out, *replacement);
      } else {
        out.Append(Text(line));
      }
      out.Append(Terminator(line));
      pos = line.next;
      if (!inserted) continue;
      if (line.next == line.end) {
        // The file's last line, without a line break: it gets one, and the
        // file still ends without one.
        for (const Key* key : inserted->keys) {
          out.Append(eol_);
          AppendEntry(out, *key);
        }
      } else {
        for (const Key* key : inserted->keys) {
          AppendEntry(out, *key);
          out.Append(eol_);
        }
      }
    }
    out.Append(content_.substr(pos));
    if (!tail_.empty()) {
      // The new sections' lines, separated by line breaks, with one after the
      // last when the file ended with one (a file of nothing but a byte order
      // mark is an empty one).
      const bool finalBreak =
          content_.empty() || content_ == kBom || content_.back() == '\n' || content_.back() == '\r';
      if (!finalBreak) out.Append(eol_);
      bool first = true;
      auto lineBreak = [&] {
        if (!first) out.Append(eol_);
        first = false;
      };
      for (const NewSection& section : tail_) {
        if (section.blankBefore) lineBreak();
        lineBreak();
        out.Append("[");
        out.Append(section.name);
        out.Append("]");
        for (const Key* key : section.keys) {
          lineBreak();
          AppendEntry(out, *key);
        }
      }
      if (finalBreak) out.Append(eol_);
    }
  }

  // The new file as one string; nothing when ALLOW_JOIN is false and the
  // batch joins lines (see Joins).
  std::optional<std::string> Result(bool allowJoin = false) const {
    if (!allowJoin && Joins()) return std::nullopt;
    struct StringSink {
      std::string text;
      void Append(std::string_view bytes) { text.append(bytes); }
    } out;
    out.text.reserve(content_.size() + 64 * (replaced_.size() + tail_.size()) + 64);
    Emit(out);
    return std::move(out.text);
  }

 private:
  static constexpr std::size_t kNoTail = static_cast<std::size_t>(-1);

  struct Key {
    Line line{};                              // line of the file (unused for a key this batch added)
    std::string_view head;                    // what stays of the line: indentation and the name as spelled
    std::optional<std::string_view> value{};  // the value written last, if any
    bool added = false;                       // a key this batch added
  };
  struct Section {
    bool seen = false;                // found in the file, or added by this batch
    Line lastEntry{};                 // header or last key line, in the file
    std::size_t tailIndex = kNoTail;  // or the section this batch added
    FoldedMap<Key> keys;
  };
  struct NewSection {
    std::string_view name;
    bool blankBefore = false;
    std::vector<const Key*> keys;
  };
  struct Inserted {
    Line line{};
    std::vector<const Key*> keys;
  };

  template <class Sink>
  static void AppendEntry(Sink& out, const Key& key) {
    out.Append(key.head);
    out.Append("=");
    out.Append(*key.value);
  }

  std::string_view Text(const Line& line) const { return content_.substr(line.begin, line.end - line.begin); }
  // The line's text as a reader sees it: without the byte order mark that
  // may open the file.
  std::string_view TextAfterBom(const Line& line) const {
    std::string_view text = Text(line);
    if (line.begin == 0 && text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
  }
  std::string_view Terminator(const Line& line) const { return content_.substr(line.end, line.next - line.end); }

  std::string_view content_;
  std::string_view eol_;
  std::optional<Line> last_;  // the file's last line
  bool joined_ = false;       // a write joined two lines into one, as a read would see them
  // Map nodes keep their addresses: the lists below point into them.
  FoldedMap<Section> sections_;
  std::vector<const Key*> replaced_;          // lines of the file that get a new value
  std::map<std::size_t, Inserted> inserted_;  // new keys, by the start of the line they follow
  std::vector<NewSection> tail_;
};

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section, std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  // The first section of that name is searched; the search stops at the
  // header after it.
  enum class State { Before, Inside, Done } state = State::Before;
  std::optional<std::string_view> found;
  ForEachLine(content, [&](const Line& line) {
    if (state == State::Done) return false;
    if (state == State::Before && !StartsSection(content, line)) return true;
    const Parsed p = ParseLine(content, line);
    if (p.kind == Kind::Section) {
      if (state == State::Inside) {
        state = State::Done;
      } else if (EqualsIgnoreCase(p.name, section)) {
        state = State::Inside;
      }
    } else if (state == State::Inside && p.kind == Kind::Key && EqualsIgnoreCase(p.name, key)) {
      found = Unquote(p.value);
      state = State::Done;
    }
    return true;
  });
  if (!found) return std::nullopt;
  return std::string(*found);
}

ProfileSnapshot ProfileSnapshot::Read(std::string_view path, std::initializer_list<std::string_view> sections) {
  ProfileSnapshot snapshot{std::string_view(), sections};
  ReadWholeFileInto(path, [&](std::optional<std::string_view> content) {
    if (content) snapshot = ProfileSnapshot(*content, sections);
  });
  return snapshot;
}

ProfileSnapshot::ProfileSnapshot(std::string_view content, std::initializer_list<std::string_view> sections) {
  const auto wanted = [&sections](std::string_view name) {
    if (sections.size() == 0) return true;
    return std::any_of(sections.begin(), sections.end(),
                       [name](std::string_view s) { return EqualsIgnoreCase(Trim(s), name); });
  };
  std::unordered_map<std::string, std::string>* current = nullptr;
  ForEachLine(content, [&](const Line& line) {
    // Outside the sections indexed only the headers are looked at.
    if (current == nullptr && !StartsSection(content, line)) return true;
    const Parsed p = ParseLine(content, line);
    if (p.kind == Kind::Section) {
      current = nullptr;
      if (!wanted(p.name)) return true;
      // Only the first section of a name is searched.
      auto [it, added] = index_.try_emplace(Folded(p.name));
      if (added) current = &it->second;
    } else if (p.kind == Kind::Key && current) {
      current->try_emplace(Folded(p.name), Unquote(p.value));
    }
    return true;
  });
}

std::optional<std::string_view> ProfileSnapshot::Find(std::string_view section, std::string_view key) const {
  const auto s = index_.find(Folded(Trim(section)));
  if (s == index_.end()) return std::nullopt;
  const auto k = s->second.find(Folded(Trim(key)));
  if (k == s->second.end()) return std::nullopt;
  return std::string_view(k->second);
}

std::string ProfileSnapshot::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                       std::size_t size) const {
  if (size == 0) return {};
  std::string result(Find(section, key).value_or(defaultValue));
  if (result.size() > size - 1) result.resize(size - 1);
  return result;
}

std::vector<std::string> ProfileSnapshot::KeysOf(std::string_view section) const {
  std::vector<std::string> keys;
  const auto s = index_.find(Folded(Trim(section)));
  if (s == index_.end()) return keys;
  keys.reserve(s->second.size());
  for (const auto& entry : s->second) keys.push_back(entry.first);
  return keys;
}

int ProfileSnapshot::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string_view> found = Find(section, key);
  if (!found || found->empty()) return defaultValue;
  return ParseLeadingInt(*found).value_or(0);
}

std::string GetProfileString(std::string_view path, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t size) {
  std::string result(defaultValue);
  ReadWholeFileInto(path, [&](std::optional<std::string_view> content) {
    if (!content) return;
    if (std::optional<std::string> found = FindProfileValue(*content, section, key)) result = std::move(*found);
  });
  if (size == 0) return {};
  if (result.size() > size - 1) result.resize(size - 1);
  return result;
}

int GetProfileInt(std::string_view path, std::string_view section, std::string_view key, int defaultValue) {
  std::optional<std::string> found;
  ReadWholeFileInto(path, [&](std::optional<std::string_view> content) {
    if (content) found = FindProfileValue(*content, section, key);
  });
  if (!found || found->empty()) return defaultValue;
  return ParseLeadingInt(*found).value_or(0);
}

std::string ApplyProfileWrites(std::string_view original, const std::vector<ProfileWrite>& writes) {
  // The first batch reads the caller's bytes where they are; a later one
  // (after a write that ends a batch) reads the result of the one before.
  std::string content;
  std::string_view current = original;
  // A write that could change the file's structure (a line break in a value,
  // "=" in a key...) ends a batch: the writes after it see the file as a new
  // read would. Writes to real files never get here with one.
  std::size_t first = 0;
  while (first < writes.size()) {
    BatchEditor editor(current, std::span(writes).subspan(first));
    std::size_t i = first;
    for (; i < writes.size(); ++i) {
      editor.Apply(writes[i]);
      if (!IsSafeWrite(writes[i])) {
        ++i;
        break;
      }
    }
    std::optional<std::string> result = editor.Result();
    if (!result) {
      // The batch joined a lone CR to the LF of a blank line; the writes after
      // that must see the file as it now reads, so they go one at a time.
      i = first + 1;
      BatchEditor single(current, std::span(writes).subspan(first, 1));
      single.Apply(writes[first]);
      result = single.Result(/*allowJoin=*/true);
    }
    content = std::move(*result);
    current = content;
    first = i;
  }
  if (current.data() == original.data()) return std::string(original);  // no writes
  return content;
}

namespace {

// The new file for WRITES (all safe ones) on CONTENT, to OUT: one batch, in
// pieces straight from the bytes read; a batch that joins lines is redone the
// careful way.
void EmitBatch(std::string_view content, const std::vector<ProfileWrite>& writes, FileSink& out) {
  BatchEditor editor(content, writes);
  for (const ProfileWrite& w : writes) editor.Apply(w);
  if (editor.Joins()) {
    out.Append(ApplyProfileWrites(content, writes));
  } else {
    editor.Emit(out);
  }
}

bool AllSafe(const std::vector<ProfileWrite>& writes) { return std::all_of(writes.begin(), writes.end(), IsSafeWrite); }

}  // namespace

bool WriteProfileBatch(std::string_view path, const std::vector<ProfileWrite>& writes) {
  if (!AllSafe(writes)) return false;
  if (writes.empty()) return EditFileAtomically(path, [](std::optional<std::string_view>, FileSink&) { return false; });
  return EditFileAtomically(path, [&writes](std::optional<std::string_view> current, FileSink& out) {
    EmitBatch(current.value_or(std::string_view()), writes, out);
    return true;
  });
}

bool EditProfile(std::string_view path, const ProfileWritesFor& writesFor) {
  bool read = false;
  bool unchanged = false;
  const bool written = EditFileAtomically(path, [&](std::optional<std::string_view> current, FileSink& out) {
    read = true;
    if (!current) return false;  // gone since the caller looked: never created
    const std::vector<ProfileWrite> writes = writesFor(*current);
    unchanged = writes.empty();
    if (unchanged || !AllSafe(writes)) return false;
    EmitBatch(*current, writes, out);
    return true;
  });
  if (written || unchanged) return true;
  if (read) return false;
  // Refused before the file was read (a read-only file, a lock that could not
  // be had): it holds the result when it needs no write.
  bool holds = false;
  ReadWholeFileInto(path,
                    [&](std::optional<std::string_view> content) { holds = content && writesFor(*content).empty(); });
  return holds;
}

bool WriteProfileString(std::string_view path, std::string_view section, std::string_view key, std::string_view value) {
  return WriteProfileBatch(path, {ProfileWrite{std::string(section), std::string(key), std::string(value)}});
}

}  // namespace common
