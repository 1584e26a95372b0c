// Helpers shared by the unit tests: whole files as bytes, a file's lines
// without their line ends, commands run through the shell, and temporary
// folders (a plain one, and a simulator folder) per test.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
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

// PREFIX followed by the decimal N, as "N" + std::to_string(n) gives it, but
// built by appending: GCC 12 at -O3 takes the inlined insert of that sum for
// an overlapping copy and warns (-Wrestrict).
template <typename Integer>
std::string Numbered(std::string_view prefix, Integer n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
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

// A folder of the running test's own in the temporary directory, made empty
// and named after the test, so that one left behind by a crash tells whose it
// was. It is removed with everything in it, write rights given back first,
// when it goes out of scope; a test may make several, one after another or at
// once. When the folder cannot be made, the constructor throws
// std::runtime_error naming the folder and the reason, which fails the test
// (or the fixture's SetUp) with that message.
class TempDir {
 public:
  TempDir() {
    std::string name = "test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
      name = std::string(info->test_suite_name()) + "-" + info->name();
      std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests
      if (name.size() > 120) name.resize(120);           // room in a file name of 255 bytes
    }
    std::error_code ec;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec) throw std::runtime_error("cannot make the temporary folder: no temporary directory (" + ec.message() + ")");
    std::string pattern = (temporary / ("fleet-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make the temporary folder " + pattern + ": " + std::strerror(errno));
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ec);
    }
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of RELATIVE (forward slashes) below the folder, as text; nothing
  // is made.
  std::string File(const std::string& relative) const { return (path_ / relative).string(); }
  // Writes CONTENT to the file RELATIVE below the folder, making the folders
  // on its way; its path.
  std::filesystem::path Put(const std::string& relative, const std::string& content) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    Spit(file, content);
    return file;
  }

 private:
  std::filesystem::path path_;
};

// A simulator folder of the running test's own (a TempDir), holding the
// add-on's folder Tessary/Vantor (Prefs.cfg is not created).
class TempSimFolder {
 public:
  TempSimFolder() { std::filesystem::create_directories(folder_.Path() / "Tessary" / "Vantor"); }

  const std::filesystem::path& Root() const { return folder_.Path(); }
  // The add-on's preferences file below the folder.
  std::filesystem::path Prefs() const { return folder_.Path() / "Tessary" / "Vantor" / "Prefs.cfg"; }

  // Writes CONTENT to the file RELATIVE (forward slashes) below the folder,
  // making the folders on its way; its path.
  std::filesystem::path Put(const std::string& relative, const std::string& content) const {
    return folder_.Put(relative, content);
  }
  // Installs an aircraft: CONTENT as the Aircraft.cfg of FOLDER below
  // "Aircraft"; its path.
  std::filesystem::path PutAircraftCfg(const std::string& folder, const std::string& content) const {
    return Put("Aircraft/" + folder + "/Aircraft.cfg", content);
  }
  // The folder the program is started from in the simulator's Modules
  // folder, two levels below the simulator folder (made when first asked).
  std::filesystem::path RunFolder() const {
    std::filesystem::create_directories(folder_.Path() / "Modules" / "Vantor");
    return folder_.Path() / "Modules" / "Vantor";
  }
  // Takes every write right from FILE (the folder's removal gives them back).
  static void MakeReadOnly(const std::filesystem::path& file) {
    using std::filesystem::perms;
    std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
  }

 private:
  TempDir folder_;
};

}  // namespace testsupport
