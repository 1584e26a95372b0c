// Profile ("INI") files: aircraft.cfg and Prefs.cfg.
//
// Our own portable reader and writer, used on every platform. Reads follow the
// rules the callers rely on (case-insensitive names, blanks and one pair of
// enclosing quotes removed, defaults for anything missing, the size limit);
// writes change only the line of the key they write, keep every other byte of
// the file as it was, and replace the file atomically.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace common {

// Text of the default that callers use to detect an absent key.
inline constexpr std::string_view kUndefined = "<UNDEFINED>";
// Integer default that callers use to detect an absent key.
inline constexpr int kMissingInt = -9999;

// Reads SECTION/KEY of the file at PATH (a path as the simulator's folders
// name it; see NativePath). Names match without regard to case and to blanks
// around them, on both sides. Returns defaultValue when the file, section or
// key is missing, or when PATH is not a regular file (a FIFO is never waited on). SIZE is the capacity of the caller's
// buffer, terminator included: the result holds at most SIZE - 1 characters (SIZE 0 gives "").
std::string GetProfileString(std::string_view path, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t size);

// Integer read: defaultValue when the file, section or key is missing or the
// value is empty; otherwise the leading decimal integer of the value ("%d"
// rules), or 0 when the value does not start with one.
int GetProfileInt(std::string_view path, std::string_view section, std::string_view key, int defaultValue);

// One read and one parse of a profile file for many lookups (loading the key
// bindings reads 182 values). Each lookup gives exactly what GetProfileString
// and GetProfileInt would give for the file as it was when read.
class ProfileSnapshot {
 public:
  // Reads the file at PATH once; a file that is missing or cannot be read
  // gives a snapshot in which every lookup returns its default. With
  // SECTIONS, only the keys of those sections are indexed, and a lookup in
  // any other section returns its default: a load names the sections it
  // reads, so the rest of a large file costs one pass and no memory.
  static ProfileSnapshot Read(std::string_view path, std::initializer_list<std::string_view> sections = {});
  // A snapshot of CONTENT, a file's bytes as stored (SECTIONS as above).
  explicit ProfileSnapshot(std::string_view content, std::initializer_list<std::string_view> sections = {});

  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                        std::size_t size) const;
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
  // The names of SECTION's keys, folded to lower case as lookups fold them, in
  // no particular order; empty for a section that is absent or not indexed.
  std::vector<std::string> KeysOf(std::string_view section) const;

 private:
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

  // Folded section name -> folded key name -> the value (the file's bytes are
  // not kept: only the values of the sections indexed).
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> index_;
};

struct ProfileWrite {
  std::string section;
  std::string key;
  std::string value;
};

// Writes KEY=VALUE into SECTION: replaces the value of an existing key in
// place, adds a missing key after the last entry of its section, adds a
// missing section at the end of the file, creates a missing file in an
// existing folder (never a folder). SECTION and KEY are found as a read finds
// them and written without surrounding blanks, so a read returns what was
// written. The read-modify-write is serialised with every other writer of
// ours and replaces the file atomically; through a symbolic link it changes
// the link's target (see EditFileAtomically). Returns false, leaving the file
// exactly as it was, when the file cannot be read or replaced (read-only
// file, missing folder, special file, full disk...).
bool WriteProfileString(std::string_view path, std::string_view section, std::string_view key, std::string_view value);

// Applies WRITES in order as one batch: one read, one atomic replacement. The
// result is exactly that of the same single writes in order.
bool WriteProfileBatch(std::string_view path, const std::vector<ProfileWrite>& writes);

// The writes that a file of CONTENT (its bytes as stored) needs.
using ProfileWritesFor = std::function<std::vector<ProfileWrite>(std::string_view content)>;

// A batch whose writes depend on what the existing file at PATH holds, with
// one read of the file: under the write lock, WRITES_FOR is given the file's
// bytes and its writes are applied to them as WriteProfileBatch applies them,
// in one atomic replacement. WRITES_FOR is called once, or not at all when
// the file cannot be read; when the file is refused before it is read
// (read-only, no write lock), it is read without the lock. When WRITES_FOR
// returns no writes, the file is not replaced and keeps every byte, even one
// that a write would refuse. A missing file is not created. Returns true when
// the file holds the result (written, or nothing to write); otherwise false,
// with the file exactly as it was.
bool EditProfile(std::string_view path, const ProfileWritesFor& writesFor);

// The in-memory part of a write, for a file's whole CONTENT (bytes as stored).
// Returns the new content.
std::string ApplyProfileWrites(std::string_view content, const std::vector<ProfileWrite>& writes);

// The in-memory part of a read: the value of KEY in the first section named
// SECTION of a whole file's CONTENT, or nullopt when that section holds no
// such key (an empty value is found, as "").
std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section, std::string_view key);

}  // namespace common
