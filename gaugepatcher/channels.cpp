#include "gaugepatcher/channels.h"

#include "common/files.h"
#include "common/profile.h"

namespace gaugepatcher {

InstallLog::InstallLog(std::string_view simRoot) {
  path_.append(simRoot).append("\\").append(kLogFolder).append("\\").append(kLogFileName);
}

InstallLog::~InstallLog() { Close(); }

void InstallLog::LogLine(std::string_view text) {
  if (file_ == nullptr) {
    const auto native = common::NativePath(path_);
#ifdef _WIN32
    file_ = _wfopen(native.c_str(), L"w");  // text mode: CR LF line breaks
#else
    file_ = std::fopen(native.c_str(), "w");
#endif
    if (file_ == nullptr) return;
  }
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void InstallLog::Close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

void InstallerChannels::AddLine(std::string_view text) {
  window_.ShowLine(text);
  LogLine(text);
}

void InstallerChannels::LogLine(std::string_view text) { log_.LogLine(text); }

void InstallerChannels::ReportError(std::string_view text, std::string_view caption) {
  std::string line = "ERROR: ";
  line.append(text);
  LogLine(line);
  window_.ShowError(text, caption);
}

namespace {

const std::vector<common::ProfileWrite> kUpgradeKeys = {{"Electrical", "electric_always_available", "0"},
                                                        {"Radios", "Adf.2", "1"}};

}  // namespace

void UpdateAircraftCfg(std::string_view cfgPath, OutputChannels& out, FileOperations& files) {
  files.WriteProfile(std::string(cfgPath), kUpgradeKeys);
  out.AddLine("Aircraft updated (ADF2 added).");
}

bool AircraftCfgUpgraded(std::string_view cfgPath) {
  for (const common::ProfileWrite& key : kUpgradeKeys) {
    if (common::GetProfileString(cfgPath, key.section, key.key, common::kUndefined, 4096) != key.value) return false;
  }
  return true;
}

}  // namespace gaugepatcher
