#include "common/backups.h"

#include "common/files.h"
#include "common/files_internal.h"
#include "common/places.h"
#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace common {

namespace {

// --- The folder operations the backups need ----------------------------------
// Through the system's own calls: the library's file-system layer would add
// most of a megabyte to each program.

// One entry of a folder: its name, whether it is a folder, its size.
struct FolderEntry {
  std::string name;
  bool folder = false;
  std::size_t size = 0;
};

// The entries of FOLDER other than "." and ".."; none when it can not be read.
std::vector<FolderEntry> EntriesOf(const NativeString& folder) {
  std::vector<FolderEntry> entries;
#ifdef _WIN32
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const unsigned long long size = (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entries.push_back({Narrow(found.cFileName), isFolder, static_cast<std::size_t>(size)});
  } while (FindNextFileW(search, &found));
  FindClose(search);
#else
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::lstat((folder + "/" + name).c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    entries.push_back({name, S_ISDIR(info.st_mode), static_cast<std::size_t>(info.st_size)});
  }
  ::closedir(dir);
#endif
  return entries;
}

// Makes FOLDER and every folder above it that is missing; true when it is
// there afterwards.
bool MakeFolders(const NativeString& folder) {
  if (folder.empty() || IsFolder(folder)) return !folder.empty();
  const NativeString above = FolderOf(folder);
  if (above != folder && !above.empty() && !IsFolder(above)) MakeFolders(above);
#ifdef _WIN32
  CreateDirectoryW(folder.c_str(), nullptr);
#else
  ::mkdir(folder.c_str(), 0777);
#endif
  return IsFolder(folder);
}

void RemoveFile(const NativeString& path) {
#ifdef _WIN32
  DeleteFileW(path.c_str());
#else
  ::unlink(path.c_str());
#endif
}

// Removes FOLDER with everything in it (a folder the backups made).
void RemoveTree(const NativeString& folder) {
#ifdef _WIN32
  const NativeString separator = L"\\";
#else
  const NativeString separator = "/";
#endif
  for (const FolderEntry& entry : EntriesOf(folder)) {
#ifdef _WIN32
    const NativeString path = folder + separator + Widen(entry.name);
#else
    const NativeString path = folder + separator + entry.name;
#endif
    if (entry.folder) {
      RemoveTree(path);
    } else {
      RemoveFile(path);
    }
  }
#ifdef _WIN32
  RemoveDirectoryW(folder.c_str());
#else
  ::rmdir(folder.c_str());
#endif
}

constexpr std::string_view kAddOnFolder = "\\Tessary\\Vantor";
constexpr std::string_view kBackupsFolder = "\\Backups";
constexpr std::string_view kPrefsName = "Prefs.cfg";
constexpr std::string_view kAircraftCfgName = "aircraft.cfg";
constexpr std::string_view kAircraftFolder = "Aircraft";
constexpr std::string_view kExtension = ".cfg";
// "YYYY-MM-DD_HH-MM-SS", then an optional "_NN".
constexpr std::size_t kStampLength = 19;

// PATH with dots resolved, cut into the text before its last three
// components and those components (missing ones empty).
struct Tail {
  std::string root;
  std::string grandparent, parent, name;
};

Tail TailOf(std::string_view path) {
  const std::string whole = CollapseDots(path);
  Tail tail;
  std::string_view rest = whole;
  std::string* parts[] = {&tail.name, &tail.parent, &tail.grandparent};
  for (std::string* part : parts) {
    const std::size_t slash = rest.rfind('\\');
    if (slash == std::string_view::npos) {
      *part = std::string(rest);
      rest = {};
      break;
    }
    *part = std::string(rest.substr(slash + 1));
    rest = rest.substr(0, slash);
  }
  tail.root = std::string(rest);
  return tail;
}

// The file name's part before ".cfg".
std::string_view StemOf(std::string_view fileName) {
  return fileName.size() > kExtension.size() &&
                 EqualsIgnoreCase(fileName.substr(fileName.size() - kExtension.size()), kExtension)
             ? fileName.substr(0, fileName.size() - kExtension.size())
             : fileName;
}

bool Digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stamp of NAME when it is a backup of a file named FILE_NAME, as a
// reader sees it ("2026-12-18 10:37:05"); nothing for any other name.
std::optional<std::string> StampOf(std::string_view name, std::string_view fileName) {
  const std::string_view stem = StemOf(fileName);
  if (name.size() < stem.size() + 1 + kStampLength + kExtension.size()) return std::nullopt;
  if (!EqualsIgnoreCase(name.substr(0, stem.size()), stem) || name[stem.size()] != '.') return std::nullopt;
  if (!EqualsIgnoreCase(name.substr(name.size() - kExtension.size()), kExtension)) return std::nullopt;
  const std::string_view stamp = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - kExtension.size());
  // Digits where the pattern has them, and its separators in between.
  constexpr std::string_view kPattern = "dddd-dd-dd_dd-dd-dd";
  for (std::size_t i = 0; i < kStampLength; ++i) {
    if (i >= stamp.size()) return std::nullopt;
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (kPattern[i] == 'd' ? !digit : stamp[i] != kPattern[i]) return std::nullopt;
  }
  const std::string_view suffix = stamp.substr(kStampLength);
  if (!suffix.empty() && (suffix.front() != '_' || !Digits(suffix.substr(1)))) return std::nullopt;
  std::string shown(stamp.substr(0, kStampLength));
  shown[10] = ' ';
  shown[13] = ':';
  shown[16] = ':';
  return shown;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<Backup> BackupsIn(const std::string& folder, std::string_view fileName) {
  std::vector<Backup> found;
  for (const FolderEntry& entry : EntriesOf(NativePath(folder))) {
    if (entry.folder) continue;
    const std::optional<std::string> stamp = StampOf(entry.name, fileName);
    if (!stamp) continue;
    found.push_back({folder + "\\" + entry.name, entry.name, *stamp, entry.size});
  }
  // Names sort as the backups were made; "_NN" sorts after the bare stamp.
  std::sort(found.begin(), found.end(), [](const Backup& a, const Backup& b) { return Lower(a.name) > Lower(b.name); });
  return found;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

// The file's name as the folder holds it, when it exists there; NAME
// otherwise.
std::string StoredName(std::string_view path, const std::string& name) {
  const NativeString native = NativePath(path);
#ifdef _WIN32
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(native.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return name;
  FindClose(find);
  return Narrow(data.cFileName);
#else
  const std::size_t slash = native.rfind('/');
  return slash == NativeString::npos ? name : native.substr(slash + 1);
#endif
}

// Compares what an edit writes with the bytes it replaces, passing it on.
class ComparingSink final : public FileSink {
 public:
  ComparingSink(std::string_view before, FileSink& out) : before_(before), out_(out) {}
  void Append(std::string_view bytes) override {
    if (!changed_) {
      changed_ = at_ + bytes.size() > before_.size() || before_.substr(at_, bytes.size()) != bytes;
      at_ += bytes.size();
    }
    out_.Append(bytes);
  }
  bool Changed() const { return changed_ || at_ != before_.size(); }

 private:
  std::string_view before_;
  FileSink& out_;
  std::size_t at_ = 0;
  bool changed_ = false;
};

}  // namespace

std::string BackupsFolderOf(std::string_view simRoot) {
  std::string folder(simRoot);
  folder += kAddOnFolder;
  folder += kBackupsFolder;
  return folder;
}

std::optional<std::string> BackupFolderFor(std::string_view path) {
  const Tail tail = TailOf(path);
  if (EqualsIgnoreCase(tail.name, kPrefsName) && EqualsIgnoreCase(tail.parent, "Vantor") &&
      EqualsIgnoreCase(tail.grandparent, "Tessary"))
    return BackupsFolderOf(tail.root);
  if (EqualsIgnoreCase(tail.name, kAircraftCfgName) && EqualsIgnoreCase(tail.grandparent, kAircraftFolder) &&
      !tail.parent.empty())
    return BackupsFolderOf(tail.root) + "\\" + std::string(kAircraftFolder) + "\\" + tail.parent;
  return std::nullopt;
}

std::string BackupName(std::string_view fileName, const std::tm& when, int sequence) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string name(StemOf(fileName));
  name += '.';
  name += stamp;
  if (sequence > 1) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%02d", sequence);
    name += suffix;
  }
  name += kExtension;
  return name;
}

std::vector<Backup> BackupsOf(std::string_view path) {
  const std::optional<std::string> folder = BackupFolderFor(path);
  if (!folder) return {};
  return BackupsIn(*folder, TailOf(path).name);
}

namespace {

// A backup written, and what undoes it.
struct WrittenBackup {
  std::string folder;       // the backups folder of the file
  std::string fileName;     // the file's name, as its path gives it
  std::string path;         // the backup
  NativeString madeFolder;  // the highest folder made for it; empty when none
};

// Writes CONTENT as a new backup of the file at PATH (nothing written,
// nothing made, when it cannot be).
std::optional<WrittenBackup> WriteBackup(std::string_view path, std::string_view content) {
  const std::optional<std::string> folder = BackupFolderFor(path);
  if (!folder) return std::nullopt;
  const Tail tail = TailOf(path);
  const NativeString addOn = NativePath(tail.root + std::string(kAddOnFolder));
  if (!IsFolder(addOn)) return std::nullopt;
  WrittenBackup written{*folder, tail.name, {}, {}};
  for (NativeString f = NativePath(*folder); f.size() > addOn.size() && !IsFolder(f); f = FolderOf(f))
    written.madeFolder = f;
  MakeFolders(NativePath(*folder));
  const auto undo = [&written] {
    if (!written.madeFolder.empty()) RemoveTree(written.madeFolder);
    return std::nullopt;
  };
  if (!IsFolder(NativePath(*folder))) return undo();

  const std::string fileName = StoredName(path, tail.name);
  const std::tm now = LocalTimeNow();
  // The first free name that sorts after the newest backup: a name that the
  // trimming freed earlier in the same second would sort first and go at once.
  const std::vector<Backup> earlier = BackupsIn(*folder, tail.name);
  const std::string newest = earlier.empty() ? std::string() : Lower(earlier.front().name);
  std::string firstFree;
  for (int sequence = 1; sequence < 100 && written.path.empty(); ++sequence) {
    const std::string name = BackupName(fileName, now, sequence);
    if (PathEntryExists(*folder + "\\" + name)) continue;
    if (firstFree.empty()) firstFree = name;
    if (Lower(name) > newest) written.path = *folder + "\\" + name;
  }
  // A clock set back: the name of this second, even though it sorts first.
  if (written.path.empty() && !firstFree.empty()) written.path = *folder + "\\" + firstFree;
  if (written.path.empty() || !ReplaceFileAtomically(written.path, content)) return undo();
  return written;
}

// Removes the oldest backups beyond kBackupsKept.
void Trim(const WrittenBackup& written) {
  const std::vector<Backup> kept = BackupsIn(written.folder, written.fileName);
  for (std::size_t i = kBackupsKept; i < kept.size(); ++i) RemoveFile(NativePath(kept[i].path));
}

// Takes back a backup whose write did not take place: the folder stays as
// it was.
void Undo(const WrittenBackup& written) {
  if (!written.madeFolder.empty()) {
    RemoveTree(written.madeFolder);
  } else {
    RemoveFile(NativePath(written.path));
  }
}

}  // namespace

std::optional<std::string> KeepBackup(std::string_view path, std::string_view content) {
  const std::optional<WrittenBackup> written = WriteBackup(path, content);
  if (!written) return std::nullopt;
  Trim(*written);
  return written->path;
}

std::vector<BackedUpFile> BackedUpFiles(std::string_view simRoot) {
  std::vector<BackedUpFile> files;
  const std::string root(simRoot);
  const std::string prefs = PrefsPathFor(root);
  if (std::vector<Backup> b = BackupsOf(prefs); !b.empty()) files.push_back({prefs, std::move(b)});

  const std::string aircraftBackups = BackupsFolderOf(root) + "\\" + std::string(kAircraftFolder);
  std::vector<std::string> folders;
  for (const FolderEntry& entry : EntriesOf(NativePath(aircraftBackups))) {
    if (entry.folder) folders.push_back(entry.name);
  }
  std::sort(folders.begin(), folders.end());
  for (const std::string& folder : folders) {
    // The file's name as the backups spell it, when they spell it otherwise.
    std::string file =
        root + "\\" + std::string(kAircraftFolder) + "\\" + folder + "\\" + std::string(kAircraftCfgName);
    if (std::vector<Backup> b = BackupsOf(file); !b.empty()) files.push_back({std::move(file), std::move(b)});
  }
  return files;
}

bool RestoreBackup(std::string_view path, std::string_view backupPath) {
  internal::ClearWriteFailure();
  const std::optional<std::string> content = ReadWholeFile(backupPath);
  if (!content) return internal::WriteFails("the backup " + DisplayPath(backupPath) + " could not be read");
  return ReplaceFileAtomically(path, *content);
}

bool EditFileAtomically(std::string_view path, const FileEdit& edit) {
  if (!BackupFolderFor(path)) return internal::EditWithoutBackup(path, edit);
  std::optional<WrittenBackup> backup;
  const bool written = internal::EditWithoutBackup(path, [&](std::optional<std::string_view> current, FileSink& out) {
    if (!current) return edit(current, out);
    ComparingSink compared(*current, out);
    if (!edit(current, compared)) return false;
    // Under the file's write lock, before the new file takes its place: the
    // backup holds exactly what this write replaces.
    if (compared.Changed()) {
      backup = WriteBackup(path, *current);
      internal::ClearWriteFailure();  // a backup's failure is not the write's
    }
    return true;
  });
  // A write that failed changes nothing, in the backups folder either; only a
  // write that took place makes room for its backup.
  if (backup) written ? Trim(*backup) : Undo(*backup);
  return written;
}

}  // namespace common
