// Backups of the files a pilot edits through our programs: before a write
// changes an aircraft.cfg or the Prefs.cfg, the file as it was is kept in the
// add-on's backups folder, so the pilot can go back to it.
//
// Where they go: below the add-on's folder SIM_ROOT\Tessary\Vantor, never
// beside the simulator's own files:
//   SIM_ROOT\Tessary\Vantor\Backups\Prefs.<stamp>.cfg              (Prefs.cfg)
//   SIM_ROOT\Tessary\Vantor\Backups\Aircraft\<folder>\aircraft.<stamp>.cfg
//                                      (SIM_ROOT\Aircraft\<folder>\aircraft.cfg)
// <stamp> is the local date and time of the write, "2026-12-18_10-37-05",
// followed by "_02", "_03"... when that name is taken already, so names sort
// as the backups were made. The name keeps the letter case of the file's own
// name ("Aircraft.<stamp>.cfg" for an "Aircraft.cfg").
//
// Every write through EditFileAtomically (and so every profile write and
// every save of the configurator and fleetcli) keeps the backup itself: no
// caller has to remember it. A backup is kept only when the write changes the
// file's bytes, only for a file that exists, and only where the add-on's
// folder Tessary\Vantor exists (the folders below it are created). A backup
// that cannot be written does not stop the write; a write that fails takes
// its backup back, and the folders made for it, so it changes nothing. Of
// each file the newest kBackupsKept backups stay; older ones are removed
// after a write that kept a new one.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// How many backups of each file are kept.
inline constexpr std::size_t kBackupsKept = 10;

// The add-on's backups folder below the simulator's folder SIM_ROOT.
std::string BackupsFolderOf(std::string_view simRoot);

// The folder that keeps the backups of the file at PATH (written the
// simulator's way, dots resolved), or nothing when the file is not one whose
// backups are kept: an aircraft.cfg in SIM_ROOT\Aircraft\<folder> or the
// Prefs.cfg in SIM_ROOT\Tessary\Vantor, names in any letter case. Does not
// look at the disk.
std::optional<std::string> BackupFolderFor(std::string_view path);

// The name of a backup of the file named FILE_NAME made at WHEN (local time),
// the SEQUENCE-th of that second (1 for the first, which has no suffix).
std::string BackupName(std::string_view fileName, const std::tm& when, int sequence);

// One backup of a file.
struct Backup {
  std::string path;   // the backup file, written the simulator's way
  std::string name;   // its name in the backups folder
  std::string stamp;  // when it was made, "2026-12-18 10:37:05"
  std::size_t size = 0;
};

// The backups kept of the file at PATH, newest first; empty when there are
// none or the file is not one whose backups are kept.
std::vector<Backup> BackupsOf(std::string_view path);

// Keeps CONTENT, the bytes of the file at PATH as they are before a write, as
// a new backup of it, then removes the oldest beyond kBackupsKept. Nothing
// when the file is not one whose backups are kept or the add-on's folder is
// missing. Returns the backup's path when it was written.
std::optional<std::string> KeepBackup(std::string_view path, std::string_view content);

// A file whose backups are kept, and those backups.
struct BackedUpFile {
  std::string file;             // the file, written the simulator's way
  std::vector<Backup> backups;  // newest first, never empty
};

// Every file below SIM_ROOT that has backups in the add-on's backups folder:
// the Prefs.cfg first, then the aircraft by folder name.
std::vector<BackedUpFile> BackedUpFiles(std::string_view simRoot);

// Puts the backup BACKUP_PATH back in place of the file at PATH: one atomic
// write under the file's write lock (see EditFileAtomically), which keeps the
// file as it was as a backup of its own first. False, with the file
// untouched, when the backup cannot be read or the file not written;
// LastWriteFailure() then says why.
bool RestoreBackup(std::string_view path, std::string_view backupPath);

}  // namespace common
