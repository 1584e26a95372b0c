// Helpers shared by the unit tests: whole files as bytes, a file's lines
// without their line ends, commands run through the shell, and a temporary
// simulator folder per test.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The file's bytes; "" when it cannot be read.
inline std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void Spit(const std::filesystem::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary);
  out << content;
}

// Lines of a file's content without their line ends (CR LF or LF).
inline std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  std::istringstream in(content);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// TEXT quoted for the shell.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs COMMAND through the shell: its exit status (-1 when it did not exit,
// e.g. aborted by a signal) and what it wrote on standard output.
inline std::pair<int, std::string> RunShell(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, {}};
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A simulator folder of the running test's own in the temporary directory,
// holding the add-on's folder Tessary/Vantor (Prefs.cfg is not created). It
// is removed with everything in it, write rights given back first, when it
// goes out of scope; a test may make several, one after another or at once.
class TempSimFolder {
 public:
  TempSimFolder() {
    static int made = 0;  // folders made by this process
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests
    root_ = std::filesystem::temp_directory_path() /
            ("fleet-sim-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + "-" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Tessary" / "Vantor");
  }
  ~TempSimFolder() {
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ec);
    }
    std::filesystem::remove_all(root_, ec);
  }
  TempSimFolder(const TempSimFolder&) = delete;
  TempSimFolder& operator=(const TempSimFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // The add-on's preferences file below the folder.
  std::filesystem::path Prefs() const { return root_ / "Tessary" / "Vantor" / "Prefs.cfg"; }

  // Writes CONTENT to the file RELATIVE (forward slashes) below the folder,
  // making the folders on its way; its path.
  std::filesystem::path Put(const std::string& relative, const std::string& content) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    Spit(file, content);
    return file;
  }
  // Installs an aircraft: CONTENT as the Aircraft.cfg of FOLDER below
  // "Aircraft"; its path.
  std::filesystem::path PutAircraftCfg(const std::string& folder, const std::string& content) const {
    return Put("Aircraft/" + folder + "/Aircraft.cfg", content);
  }
  // The folder the program is started from in the simulator's Modules
  // folder, two levels below the simulator folder (made when first asked).
  std::filesystem::path RunFolder() const {
    std::filesystem::create_directories(root_ / "Modules" / "Vantor");
    return root_ / "Modules" / "Vantor";
  }
  // Takes every write right from FILE (the folder's removal gives them back).
  static void MakeReadOnly(const std::filesystem::path& file) {
    using std::filesystem::perms;
    std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
  }

 private:
  std::filesystem::path root_;
};

}  // namespace testsupport
