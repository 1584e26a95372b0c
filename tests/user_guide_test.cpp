// The user guide (docs/user-guide.html) names only what the programs have,
// and its table of messages holds every message the programs show. The rules
// the guide is written to, which this test reads it by:
//
// - <i>NAME</i> names a window or a control of the programs exactly as its
//   caption reads (without the underlined letter's "&"), or a button of a
//   message box (Yes, No, OK, Cancel), or the main menu's "About...". Text the
//   programs write into a window or a file is set in <samp> or <code>.
// - The first cell of each row of the messages table (the table below
//   id="messages") lists messages separated by " / ", each as its text reads,
//   where "&hellip;" and a <placeholder> stand for any text (a path, a name, a
//   number, the rest of the message); a closing "(...)" names the caption.
//
// A message of the programs is in the guide when one of those patterns
// matches its start (blanks and line breaks count as one blank). The
// messages are those of the table ProgramMessages (made by the programs' own
// constants and functions) and, so that a box added later is not missed,
// every text the sources of the configurator and the installer hand to a
// message box (MessageBox, ReportWriteFailure, Halt, ReportError), read at
// the call. A pattern names a message the programs have when each of its
// fixed pieces is text of a string in the programs' sources, so a message
// built from pieces (a path between two sentences) is checked piece by piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/places.h"
#include "fixtures/gauges/sim_folder.h"
#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/balance_chart_dialog.h"
#include "fleetpanel/fuel/fuel_entry.h"
#include "fleetpanel/fuel/fuel_planner_dialog.h"
#include "fleetpanel/fuel/loadsheet_dialog.h"
#include "fleetpanel/keys/commands.h"
#include "fleetpanel/keys/key_config_dialog.h"
#include "fleetpanel/loadmanager/load_manager_dialog.h"
#include "fleetpanel/loadmanager/load_manager_messages.h"
#include "fleetpanel/loadmanager/load_to_dialog.h"
#include "fleetpanel/payload/loading.h"
#include "fleetpanel/settings/configuration_dialog.h"
#include "fleetpanel/settings/preferences.h"
#include "fleetpanel/shell/app.h"
#include "fleetpanel/shell/shell.h"
#include "gaugepatcher/channels.h"
#include "gaugepatcher/installer_dialog.h"
#include "gaugepatcher/upgrade.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = FLEET_SOURCE_DIR;

// Blanks and line breaks as one blank, none at either end (unless KEEP_ENDS,
// for a string the code joins to others).
std::string Squeezed(const std::string& text, bool keepEnds = false) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (blank) {
      if ((keepEnds || !out.empty()) && (out.empty() || out.back() != ' ')) out += ' ';
    } else {
      out += c;
    }
  }
  if (!keepEnds && !out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The text of a piece of the guide: tags dropped, the entities it uses
// decoded, "&hellip;" turned into the wildcard character '\x01'.
std::string GuideText(std::string html) {
  html = std::regex_replace(html, std::regex("&hellip;"), "\x01");
  html = std::regex_replace(html, std::regex("<[^>]*>"), "");
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},     {"&gt;", ">"},    {"&ldquo;", "\""},
                                                          {"&rdquo;", "\""}, {"&rarr;", "->"}, {"&mdash;", "-"},
                                                          {"&nbsp;", " "},   {"&amp;", "&"}};
  for (const auto& [entity, text] : entities) html = std::regex_replace(html, std::regex(entity), text);
  return Squeezed(html);
}

struct Guide {
  std::vector<std::string> names;     // the <i> names, in order
  std::vector<std::string> patterns;  // the messages table's patterns, in order
};

Guide ReadGuide() {
  // Its comments are for its writers, not read as the guide.
  const std::string html =
      std::regex_replace(testsupport::Slurp(kSource / "docs" / "user-guide.html"), std::regex("<!--[\\s\\S]*?-->"), "");
  Guide guide;
  const std::regex name("<i>([\\s\\S]*?)</i>");
  for (std::sregex_iterator it(html.begin(), html.end(), name), end; it != end; ++it)
    guide.names.push_back(GuideText((*it)[1].str()));

  const std::size_t start = html.find("id=\"messages\"");
  const std::size_t table = html.find("<table>", start);
  const std::size_t tableEnd = html.find("</table>", table);
  if (start == std::string::npos || table == std::string::npos || tableEnd == std::string::npos) return guide;
  const std::string rows = html.substr(table, tableEnd - table);
  const std::regex firstCell("<tr><td>([\\s\\S]*?)</td>");
  for (std::sregex_iterator it(rows.begin(), rows.end(), firstCell), end; it != end; ++it) {
    std::string cell = GuideText((*it)[1].str());
    // The caption (and where the message shows) in a closing "(...)".
    cell = std::regex_replace(cell, std::regex(" \\([^()]*\\)$"), "");
    // A <placeholder> such as <gauge> stands for any text.
    cell = std::regex_replace(cell, std::regex("<[a-z ]+>"), "\x01");
    std::size_t from = 0;
    for (std::size_t slash; (slash = cell.find(" / ", from)) != std::string::npos; from = slash + 3)
      guide.patterns.push_back(cell.substr(from, slash - from));
    guide.patterns.push_back(cell.substr(from));
  }
  return guide;
}

// The fixed pieces of PATTERN, in order, without their blanks at either end.
std::vector<std::string> Pieces(const std::string& pattern) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at;; from = at + 1) {
    at = pattern.find('\x01', from);
    const std::string piece = Squeezed(pattern.substr(from, at == std::string::npos ? at : at - from));
    if (!piece.empty()) pieces.push_back(piece);
    if (at == std::string::npos) break;
  }
  return pieces;
}

// PATTERN matches the start of MESSAGE (both squeezed): its pieces appear in
// order, the first at the very start unless the pattern opens with a
// wildcard.
bool Matches(const std::string& pattern, const std::string& message) {
  const std::vector<std::string> pieces = Pieces(pattern);
  if (pieces.empty()) return false;
  std::size_t at = 0;
  const bool anywhere = Squeezed(pattern).front() == '\x01';
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::size_t found = message.find(pieces[i], at);
    if (found == std::string::npos || (i == 0 && !anywhere && found != 0)) return false;
    at = found + pieces[i].size();
  }
  return true;
}

// Every window and control caption of the programs, as the user reads it.
std::set<std::string> Captions() {
  const std::vector<const ui::DialogTemplate*> all = testsupport::EveryTemplate();
  // "&&" shows as "&"; a single "&" underlines the next letter.
  auto shown = [](const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '&') {
        out += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
    }
    return Squeezed(out);
  };
  std::set<std::string> captions = {"Yes",
                                    "No",
                                    "OK",
                                    "Cancel",
                                    std::string(shell::kAboutMenuText),
                                    std::string(gaugepatcher::kStartCaption),
                                    std::string(gaugepatcher::kEndCaption)};
  for (const ui::DialogTemplate* t : all) {
    captions.insert(shown(t->caption));
    for (const ui::ControlTemplate& c : t->controls)
      if (!c.text.empty()) captions.insert(shown(c.text));
  }
  return captions;
}

// The string literals of the programs' sources, squeezed with their ends
// kept, literals that follow one another (only blanks between) joined as the
// compiler joins them.
std::vector<std::string> SourceStrings() {
  std::vector<std::string> strings;
  for (const char* folder : {"fleetpanel", "gaugepatcher", "common", "ui", "cli"}) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string code = testsupport::Slurp(e.path());
      std::string joined;
      bool joining = false;
      for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
          i = code.find('\n', i);
          if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
          i = code.find("*/", i);
          if (i == std::string::npos) break;
          ++i;
        } else if (c == '\'') {
          for (++i; i < code.size() && code[i] != '\''; ++i)
            if (code[i] == '\\') ++i;
        } else if (c == '"') {
          for (++i; i < code.size() && code[i] != '"'; ++i) {
            if (code[i] != '\\') {
              joined += code[i];
            } else if (++i < code.size()) {
              joined += code[i] == 'n' || code[i] == 't' || code[i] == 'r' ? ' ' : code[i];
            }
          }
          joining = true;
        } else if (joining && c != ' ' && c != '\n' && c != '\r' && c != '\t') {
          strings.push_back(Squeezed(joined, true));
          joined.clear();
          joining = false;
        }
      }
      if (joining) strings.push_back(Squeezed(joined, true));
    }
  }
  return strings;
}

struct Shown {
  std::string where;  // the constant or function, for the failure message
  std::string text;
};

// The installer window's lines and boxes of a run on SIM.
std::vector<std::string> InstallerRun(const gptest::SimFolder& sim) {
  struct Window : gaugepatcher::InstallerWindow, gaugepatcher::RunHooks {
    void ShowLine(std::string_view text) override { shown.emplace_back(text); }
    void ShowError(std::string_view text, std::string_view) override { shown.emplace_back(text); }
    void InformationSound() override {}
    void RunComplete() override {}
    std::vector<std::string> shown;
  } window;
  gaugepatcher::InstallLog log(sim.Root());
  gaugepatcher::InstallerChannels channels(window, log);
  gaugepatcher::FileOperations files;
  gaugepatcher::ProcessRunner runner;
  gaugepatcher::UpgradeRun run(sim.Root(), channels, window, files, runner);
  for (int ticks = 0; !run.Complete() && ticks < 1000; ++ticks) run.Tick();
  log.Close();
  return window.shown;
}

// The messages the programs show in their boxes, and the installer's lines
// that tell the user something went wrong or nothing was done; paths and
// names made up where the message takes them.
std::vector<Shown> ProgramMessages() {
  const std::string cfg = "C:/FS9/Aircraft/Tessary Zel A320/aircraft.cfg";
  const std::string prefs = "C:/FS9/Tessary/Vantor/Prefs.cfg";
  aircraft::InstalledFiles files;
  files.mainCfgPath = cfg;
  payload::PayloadSaveResult notSaved;
  notSaved.failed = {cfg};
  const aircraft::Aircraft& type = aircraft::AircraftOf(aircraft::kAircraft[0].aircraftType);
  const aircraft::LimitsInForce limits = aircraft::LimitsFor(type, std::nullopt);
  std::vector<Shown> messages = {
      {"aircraft::NotInstalledMessage", aircraft::NotInstalledMessage(files)},
      {"loadmanager::kPayloadSavedMessage", std::string(loadmanager::kPayloadSavedMessage)},
      {"loadmanager::PayloadNotSavedMessage", loadmanager::PayloadNotSavedMessage(notSaved)},
      {"loadmanager::PayloadNotSavedMessage (no file left)", loadmanager::PayloadNotSavedMessage({})},
      {"loadmanager::OverMaxZeroFuelWeightQuestion",
       loadmanager::OverMaxZeroFuelWeightQuestion(type, limits, limits.maxZeroFuelWeightKg + 500, 1.0f)},
      {"common::ProtectedFolderQuestion", common::ProtectedFolderQuestion(cfg, "the configurator")},
      {"common::VirtualStoreNotice", common::VirtualStoreNotice({{cfg, "C:/Users/Pilot/VirtualStore/aircraft.cfg"}})},
      {"settings::WriteFailureMessage", settings::WriteFailureMessage(prefs)},
      {"settings::kColdAndDarkConfirmation", std::string(settings::kColdAndDarkConfirmation)},
      {"keys::SaveFailedMessage", keys::SaveFailedMessage(prefs)},
      {"keys::kAltRefusedMessage", std::string(keys::kAltRefusedMessage)},
      {"keys::kSelectCommandFirst", std::string(keys::kSelectCommandFirst)},
      {"fuel::kMandatoryFieldsMessage", std::string(fuel::kMandatoryFieldsMessage)},
      {"fuel::kCapacityMessage", std::string(fuel::kCapacityMessage)},
      {"fuel::kUnreadableNumberMessage", std::string(fuel::kUnreadableNumberMessage)},
      {"fuel::kCopyFailedMessage", std::string(fuel::kCopyFailedMessage)},
      {"fuel::SaveFailedMessage", fuel::SaveFailedMessage("C:/Users/Pilot/Documents/loadsheet.txt")},
      {"fuel::kBalanceCopyFailedMessage", std::string(fuel::kBalanceCopyFailedMessage)},
      {"fuel::BalanceSaveFailedMessage", fuel::BalanceSaveFailedMessage("C:/Users/Pilot/Documents/balance.png")},
      {"gaugepatcher::kExitGuardText", std::string(gaugepatcher::kExitGuardText)},
      {"gaugepatcher::WrongBaseText", gaugepatcher::WrongBaseText("A320CFM_Tessary")},
      {"gaugepatcher::kBackupCopyFailedText", std::string(gaugepatcher::kBackupCopyFailedText)},
      {"gaugepatcher::kLaunchFailedText", std::string(gaugepatcher::kLaunchFailedText)},
      {"gaugepatcher::kGenerationFailedText", std::string(gaugepatcher::kGenerationFailedText)},
      {"gaugepatcher::kAircraftBackupCopyFailedText", std::string(gaugepatcher::kAircraftBackupCopyFailedText)},
  };
  messages.push_back({"loadmanager::NotAWholeNumberMessage", loadmanager::NotAWholeNumberMessage("Cargo", "3,000")});
  // The key list's question: the first command's key asked for the second.
  keys::CommandTable table = keys::DefaultCommandTable();
  keys::LayoutChoice layout;
  const std::vector<int> holders = keys::HoldersOf(table, 1, table[0].modifier, table[0].key);
  messages.push_back(
      {"keys::KeyTakenQuestion", keys::KeyTakenQuestion(table, 1, table[0].modifier, table[0].key,
                                                        holders.empty() ? std::vector<int>{0} : holders, layout)});
  // The loading rules' refusals, as "Load to..." shows them.
  loading::LoadingContext context;
  context.type = &type;
  context.current.emptyWeightKg = 40000;
  context.maxZeroFuelWeightKg = limits.maxZeroFuelWeightKg;
  const loading::LoadRequest refused[] = {
      {1000, {}, {}}, {{}, 100000, {}}, {{}, {}, 1000}, {{}, {}, 900000},
      {1, {}, 1000},  {{}, 1, 900000},  {1, 1, 50000},  {-1, {}, {}},
  };
  for (const loading::LoadRequest& request : refused)
    messages.push_back({"loading::PlaceLoad", loading::PlaceLoad(context, request).refusal});
  for (const fuel::EntryRule& rule : fuel::kEntryRules)
    messages.push_back(
        {"fuel::OutOfRangeMessage", fuel::OutOfRangeMessage(rule.entry, common::WeightUnit::kKilograms)});
  for (const common::WriteFailureCause cause :
       {common::WriteFailureCause::NoSpace, common::WriteFailureCause::ReadOnly, common::WriteFailureCause::InUse,
        common::WriteFailureCause::AccessDenied}) {
    messages.push_back({"common::WriteFailureSentence", std::string(common::WriteFailureSentence(cause))});
  }
  // A folder without the aircraft: every gauge skipped, nothing upgraded.
  gptest::SimFolder empty;
  for (const std::string& line : InstallerRun(empty)) {
    if (line.find("skipping") != std::string::npos || line.find("Nothing was upgraded") == 0)
      messages.push_back({"the installer's run on a folder without the aircraft", line});
  }
  return messages;
}

std::string Quoted(const std::string& pattern) {
  std::string text = pattern;
  std::replace(text.begin(), text.end(), '\x01', '~');
  return "\"" + text + "\"";
}

TEST(UserGuide, NamesOnlyWindowsAndControlsThatTheProgramsHave) {
  const std::set<std::string> captions = Captions();
  const Guide guide = ReadGuide();
  ASSERT_FALSE(guide.names.empty()) << "no <i> names read from the guide";
  for (const std::string& name : guide.names) {
    EXPECT_TRUE(captions.count(name)) << "The user guide names <i>" << name
                                      << "</i>, but no window, control or message box button of the programs "
                                         "is captioned so; correct the guide (or set text the programs write in "
                                         "<samp>).";
  }
}

TEST(UserGuide, MessagesTableHoldsEveryMessageOfThePrograms) {
  const Guide guide = ReadGuide();
  ASSERT_FALSE(guide.patterns.empty()) << "no messages table read from the guide";
  for (const Shown& message : ProgramMessages()) {
    const std::string text = Squeezed(message.text);
    const bool listed = std::any_of(guide.patterns.begin(), guide.patterns.end(),
                                    [&](const std::string& p) { return Matches(p, text); });
    EXPECT_TRUE(listed) << "The messages table of the user guide lacks this message (" << message.where << "):\n  "
                        << text << "\nAdd a row whose first cell starts with its text.";
  }
}

// Where the programs open a message box (MessageBox, ReportWriteFailure) or
// end an installer step with one (Halt, ReportError), the text they pass.
struct MessageCall {
  std::string where;  // file:line
  std::string text;   // the argument as written
};

// Skips a string or character literal that opens at CODE[I]; the index of
// its closing quote.
std::size_t SkipLiteral(const std::string& code, std::size_t i) {
  const char quote = code[i];
  for (++i; i < code.size() && code[i] != quote; ++i)
    if (code[i] == '\\') ++i;
  return i;
}

std::vector<MessageCall> MessageCalls() {
  std::vector<MessageCall> calls;
  // The call, and which of its arguments is the text (0 the first).
  const std::pair<std::string, int> callees[] = {
      {"MessageBox(", 0}, {"ReportWriteFailure(", 1}, {"ReportError(", 0}, {"Halt(", 0}};
  for (const char* folder : {"fleetpanel", "gaugepatcher"}) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / folder)) {
      if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
      const std::string code = testsupport::Slurp(e.path());
      for (const auto& [callee, argument] : callees) {
        for (std::size_t at = code.find(callee); at != std::string::npos; at = code.find(callee, at + 1)) {
          // A name that only ends in the callee's (ShowMessageBox) is another function.
          if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_')) continue;
          // The arguments, split at the commas outside brackets and literals.
          std::vector<std::string> args(1);
          int depth = 0;
          for (std::size_t i = at + callee.size(); i < code.size() && depth >= 0; ++i) {
            const char c = code[i];
            if (c == '"' || c == '\'') {
              const std::size_t end = SkipLiteral(code, i);
              args.back() += code.substr(i, end - i + 1);
              i = end;
              continue;
            }
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') --depth;
            if (depth < 0) break;
            if (c == ',' && depth == 0) {
              args.emplace_back();
            } else {
              args.back() += c;
            }
          }
          if (static_cast<int>(args.size()) <= argument) continue;
          const std::string text = Squeezed(args[argument]);
          // A definition or declaration takes the text as a parameter.
          if (text.starts_with("std::string") || text.starts_with("CDialog")) continue;
          const auto line = std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
          calls.push_back({fs::relative(e.path(), kSource).string() + ":" + std::to_string(line), text});
        }
      }
    }
  }
  return calls;
}

// The text of a message given at its call as literals, a Join of literals and
// names, or a constant defined by literals in the programs' sources (NAME =
// "..."), a name standing for "X"; nullopt for a message made elsewhere.
std::optional<std::string> TextOfCall(const std::string& argument) {
  std::string text = argument;
  if (text.starts_with("Join(")) text = text.substr(5, text.size() - 6);
  if (!text.starts_with("\"")) {
    // A constant: the literals after "NAME =" in the programs' sources.
    std::string name = text.substr(text.rfind("::") == std::string::npos ? 0 : text.rfind("::") + 2);
    if (name.empty() || name.find_first_of("(.>") != std::string::npos) return std::nullopt;
    for (const char* folder : {"fleetpanel", "gaugepatcher", "common"}) {
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / folder)) {
        if (!e.is_regular_file()) continue;
        const std::string code = testsupport::Slurp(e.path());
        const std::regex definition("\\b" + name +
                                    " =\\s*(\"(?:[^\"\\\\]|\\\\.)*\"(?:\\s*\"(?:[^\"\\\\]|\\\\.)*\")*);");
        std::smatch m;
        if (std::regex_search(code, m, definition)) return TextOfCall(m[1].str());
      }
    }
    return std::nullopt;
  }
  std::string out;
  bool literal = false;  // the current argument of a Join is a literal
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      if (!literal) out += "X";
      literal = false;
    } else if (text[i] == '"') {
      const std::size_t end = SkipLiteral(text, i);
      for (std::size_t j = i + 1; j < end; ++j)
        out += text[j] == '\\' ? (++j, text[j] == 'n' ? ' ' : text[j]) : text[j];
      i = end;
      literal = true;
    }
  }
  return Squeezed(out);
}

TEST(UserGuide, EveryMessageBoxOfTheProgramsIsChecked) {
  // Texts made by a function the table of ProgramMessages calls, by name.
  std::set<std::string> called;
  for (const Shown& m : ProgramMessages()) {
    const std::string name = m.where.substr(m.where.rfind("::") == std::string::npos ? 0 : m.where.rfind("::") + 2);
    called.insert(name.substr(0, name.find(' ')));
  }
  // Calls that pass on a text made elsewhere, and what makes it.
  const std::pair<const char*, const char*> passedOn[] = {
      {"ended.notInstalledMessage", "the load manager's end: aircraft::NotInstalledMessage"},
      {"text", "the installer window shows the boxes of Halt and ReportError"},
      {"AboutText(state_.SimRoot)", "the About box: the version and the folder, no message"},
      {"outcome.refusal", "Load to...: the refusals of loading::PlaceLoad"},
  };
  const Guide guide = ReadGuide();
  for (const MessageCall& call : MessageCalls()) {
    SCOPED_TRACE(call.where + ": " + call.text);
    if (std::any_of(std::begin(passedOn), std::end(passedOn), [&](const auto& p) { return call.text == p.first; }))
      continue;
    std::string name = call.text.substr(0, call.text.find('('));
    name = name.substr(name.rfind("::") == std::string::npos ? 0 : name.rfind("::") + 2);
    if (called.count(name)) continue;
    const std::optional<std::string> text = TextOfCall(call.text);
    if (!text) {
      ADD_FAILURE() << "The message box at " << call.where << " shows " << call.text
                    << ", which this test cannot read: add it to ProgramMessages.";
      continue;
    }
    const bool listed = std::any_of(guide.patterns.begin(), guide.patterns.end(),
                                    [&](const std::string& p) { return Matches(p, *text); });
    EXPECT_TRUE(listed) << "The messages table of the user guide lacks the message of " << call.where << ":\n  "
                        << *text << "\n(X stands for a name or number.) Add a row whose first cell starts with it.";
  }
}

// PIECE is text of one of STRINGS, or of two of them joined (the code adds
// one to the end of the other: "Please enter " + "a whole number from").
bool InSourceStrings(const std::string& piece, const std::vector<std::string>& strings) {
  auto any = [&](auto&& test) { return std::any_of(strings.begin(), strings.end(), test); };
  if (any([&](const std::string& s) { return s.find(piece) != std::string::npos; })) return true;
  for (std::size_t split = 1; split < piece.size(); ++split) {
    const std::string left = piece.substr(0, split);
    const std::string right = piece.substr(split);
    if (any([&](const std::string& s) { return s.ends_with(left); }) &&
        any([&](const std::string& s) { return s.starts_with(right); }))
      return true;
  }
  return false;
}

TEST(UserGuide, MessagesTableNamesOnlyMessagesOfThePrograms) {
  const std::vector<std::string> strings = SourceStrings();
  for (const std::string& pattern : ReadGuide().patterns) {
    for (const std::string& piece : Pieces(pattern)) {
      const bool found = InSourceStrings(piece, strings);
      EXPECT_TRUE(found) << "The messages table of the user guide lists " << Quoted(pattern) << ", but \"" << piece
                         << "\" is no text of the programs (~ stands for any text); correct or remove that row.";
    }
  }
}

// The reading rules themselves, on small cases: the wildcard, the start of a
// message, the guide's markup.
TEST(UserGuide, PatternsMatchTheStartOfAMessagePieceByPiece) {
  struct Case {
    const char* pattern;
    const char* message;
    bool matches;
    const char* why;
  };
  const Case cases[] = {
      {"The file \x01 could not be written", "The file C:\\x.cfg could not be written. Nothing was saved.", true,
       "a path between fixed pieces, more text after"},
      {"The file \x01 could not be written", "Nothing: the file x could not be written", false,
       "the first piece must open the message"},
      {"\x01 read-only.", "The file or the disk is read-only.", true, "an opening wildcard matches anywhere"},
      {"could not be written \x01 The file", "The file x could not be written", false, "pieces keep their order"},
      {"\x01", "anything", false, "a pattern without a fixed piece names nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Matches(c.pattern, Squeezed(c.message)), c.matches);
  }
  const std::vector<std::string> strings = {"Please enter ", "a whole number from ", " to "};
  EXPECT_TRUE(InSourceStrings("Please enter a whole number from", strings));
  EXPECT_FALSE(InSourceStrings("Please enter no number", strings));
  EXPECT_EQ(GuideText("Errors occured,\n  please see the log file&hellip; <code>x</code> &lt;gauge&gt;"),
            "Errors occured, please see the log file\x01 x <gauge>");
}

}  // namespace
