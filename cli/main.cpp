// fleetcli: the command-line face of the configurator and the upgrade
// installer. Every group of commands registers itself (see command.h).
#include "cli/command.h"

#include "fleet_version.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "common/files.h"
#include "common/text.h"

#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include <windows.h>
#endif

namespace fleetcli {
namespace {

struct Entry {
  std::string name;
  int order;
  Registrar registrar;
};

std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

int& ExitCode() {
  static int code = 0;
  return code;
}

}  // namespace

CommandRegistration::CommandRegistration(std::string name, int order, Registrar registrar) {
  Registry().push_back({std::move(name), order, std::move(registrar)});
}

void SetExitCode(int code) { ExitCode() = code; }

void Fail(const std::string& message, int code) {
  std::cerr << "fleetcli: " << message << '\n';
  SetExitCode(code);
}

std::string CauseSentence(common::WriteFailureCause cause) {
  const std::string_view sentence = common::WriteFailureSentence(cause);
  return sentence.empty() ? std::string() : ". " + std::string(sentence);
}

CLI::Option* AddRootOption(CLI::App* cmd, std::string& root) {
  const CLI::Validator withoutTrailingSeparators(
      [](std::string& text) {
        auto separator = [](char c) { return c == '/' || c == '\\'; };
        while (text.size() > 1 && separator(text.back()) && !(text.size() == 3 && text[1] == ':')) text.pop_back();
        return std::string();
      },
      "", "SimRoot");
  return cmd->add_option("--root", root, "Simulator root folder (SimRoot)")
      ->required()
      ->transform(withoutTrailingSeparators);
}

namespace {

// TEXT in the form of a whole number (an optional sign when WITH_SIGN, then
// ASCII digits 0-9, nothing else) written plainly: no '+', no leading zero,
// "0" for a zero of either sign; nothing for another text.
std::optional<std::string> PlainDecimal(std::string_view text, bool withSign) {
  std::string sign;
  if (withSign && !text.empty() && (text.front() == '+' || text.front() == '-')) {
    if (text.front() == '-') sign = "-";
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
  if (text == "0") return "0";
  return sign + std::string(text);
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
  const std::optional<std::string> plain = PlainDecimal(text, /*withSign=*/true);
  if (!plain) return std::nullopt;
  int value = 0;
  const char* end = plain->data() + plain->size();
  const auto [at, ec] = std::from_chars(plain->data(), end, value);
  if (ec != std::errc() || at != end) return std::nullopt;
  return value;
}

CLI::Validator WholeNumberText(bool withSign) {
  return CLI::Validator(
      [withSign](std::string& text) {
        std::optional<std::string> plain = PlainDecimal(text, withSign);
        if (!plain) return "\"" + text + "\" is not a whole number";
        text = std::move(*plain);
        return std::string();
      },
      "", "whole number");
}

}  // namespace fleetcli

namespace {

// The program proper, given the arguments as UTF-8 text.
int Run(int argc, const char* const* argv) {
  // A command's output leaves in a few large writes rather than one system
  // call per line or per byte, which the C run-time of Windows would make:
  // std::cout writes through stdout (synchronised with C streams), which is
  // fully buffered in 64 KiB blocks; a flush (std::endl) still hands a line
  // over at once. Errors on stderr still appear at once.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  CLI::App app{
      "fleetcli - command-line companion of the Vantor airliner configurator and upgrade installer.\n"
      "Reads and edits the files below a FS2004 simulator folder exactly as the configurator does.",
      "fleetcli"};
  app.set_version_flag("-V,--version", std::string("fleetcli ") + FLEET_VERSION_TEXT);
  app.require_subcommand(1);
  app.footer(fleetcli::kExitCodesHelp);

  auto& entries = fleetcli::Registry();
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  for (auto& e : entries) e.registrar(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version end with 0; every refused argument (unknown option,
    // missing value, value out of its set or range) with the documented code.
    const int code = app.exit(e);
    return code == 0 ? 0 : fleetcli::kBadInput;
  } catch (const std::exception& e) {
    // Whatever a command lets escape (text it cannot print, memory) ends the
    // program with one line, never with an abort.
    std::cout.flush();
    std::cerr << "fleetcli: " << e.what() << '\n';
    return 1;
  } catch (...) {
    std::cerr << "fleetcli: unexpected failure\n";
    return 1;
  }
  return fleetcli::ExitCode();
}

#ifdef _WIN32
// What the program prints to a console: the console is given the text as
// UTF-16 (WriteConsoleW), which it shows whatever its code page. Through the
// C run-time each byte would pass the code page on its own (under Wine with
// the CRT's locale), and every letter beyond ASCII would come out garbled.
// Bytes that are not UTF-8 (a Windows-1252 value read from an aircraft.cfg)
// are shown as that code page's letters. Text is handed over whole at a
// flush (std::endl, std::cerr after each output, the program's end), and in
// between every 64 KiB, as stdout does; there a character cut at the end of
// the 64 KiB waits for its remaining bytes.
class ConsoleText final : public std::streambuf {
 public:
  explicit ConsoleText(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (pending_.size() >= kChunk) Write(false);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    pending_.append(text, static_cast<std::size_t>(n));
    if (pending_.size() >= kChunk) Write(false);
    return n;
  }
  int sync() override { return Write(true) ? 0 : -1; }

 private:
  static constexpr std::size_t kChunk = 1 << 16;

  // Writes what is pending; unless WHOLE, all but a UTF-8 sequence cut at its end.
  bool Write(bool whole) {
    std::size_t end = pending_.size();
    std::size_t continuation = 0;
    while (!whole && continuation < 3 && continuation < end &&
           (static_cast<unsigned char>(pending_[end - 1 - continuation]) & 0xC0) == 0x80)
      ++continuation;
    if (!whole && continuation < end) {
      const auto lead = static_cast<unsigned char>(pending_[end - 1 - continuation]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (length > continuation + 1) end -= continuation + 1;
    }
    const std::wstring wide = common::Widen(common::AsUtf8(std::string_view(pending_).substr(0, end)));
    pending_.erase(0, end);
    // In pieces (older consoles refuse a single large write), never between
    // the two halves of a surrogate pair.
    constexpr std::size_t kPiece = 8192;
    for (std::size_t at = 0; at < wide.size();) {
      std::size_t n = std::min(kPiece, wide.size() - at);
      if (n > 1 && n < wide.size() - at && IS_HIGH_SURROGATE(wide[at + n - 1])) --n;
      DWORD written = 0;
      if (!WriteConsoleW(console_, wide.data() + at, static_cast<DWORD>(n), &written, nullptr)) return false;
      at += n;
    }
    return true;
  }

  HANDLE console_;
  std::string pending_;
};

// For the program's run, std::cout and std::cerr write through a ConsoleText
// where they lead to a console; a pipe or a file receives the UTF-8 bytes as
// they are. Everything pending is written when the object ends.
class ConsoleStreams {
 public:
  ConsoleStreams() {
    Attach(std::cout, STD_OUTPUT_HANDLE, out_);
    Attach(std::cerr, STD_ERROR_HANDLE, err_);
  }
  ~ConsoleStreams() {
    Detach(std::cout, out_);
    Detach(std::cerr, err_);
  }
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

 private:
  struct Redirect {
    std::optional<ConsoleText> text;
    std::streambuf* previous = nullptr;
  };

  static void Attach(std::ostream& stream, DWORD which, Redirect& redirect) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return;
    redirect.text.emplace(handle);
    redirect.previous = stream.rdbuf(&*redirect.text);
  }
  static void Detach(std::ostream& stream, Redirect& redirect) {
    if (!redirect.text) return;
    stream.flush();
    stream.rdbuf(redirect.previous);
  }

  Redirect out_;
  Redirect err_;
};
#endif

}  // namespace

#ifdef _WIN32
// The wide entry point (linked with -municode): Windows passes the narrow
// argv in the local ANSI code page, which cannot hold every path (a folder
// named in Greek on a Western system) and which is not the UTF-8 that every
// command expects. The wide arguments are converted to UTF-8 once, here.
int wmain(int argc, wchar_t** wargv) {
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(common::Narrow(wargv[i]));
  std::vector<const char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  const ConsoleStreams console;
  return Run(argc, argv.data());
}
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif
