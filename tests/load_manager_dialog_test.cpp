// The load manager window and its flow from the main menu, played by the
// scripted user on the headless dialog layer: what the boxes, gauges and
// buttons show, which files are written after OK, and which message follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fleetpanel/loadmanager/load_manager_dialog.h"
#include "fleetpanel/loadmanager/load_to_dialog.h"
#include "fleetpanel/payload/loading.h"
#include "fleetpanel/res/resource.h"
#include "fleetpanel/shell/app.h"
#include "fleetpanel/shell/shell.h"
#include "fleetpanel/state/run_state.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "ui/headless/headless.h"

namespace fs = std::filesystem;
using namespace loadmanager;
using namespace ui::palette;
using ui::headless::DialogView;
using ui::headless::Key;
using ui::headless::Scene;
using ui::headless::Session;

namespace {

using namespace shell;  // the main menu's and the selector's ids

// The flow's message boxes and the load manager window are expected to be owned by the menu, so
// kMenu serves both as the scene to script and as the owner id to compare with.
constexpr int kMenu = IDD_MAIN_MENU;
constexpr int kSelector = IDD_AIRCRAFT_SELECTOR;

// Selector button and template of each type.
struct TypeIds {
  int button;
  int dialog;
};
TypeIds IdsOf(int type) {
  // The type constant is the index, so the rows must stand in the numeric order of the aircraft
  // constants, A318 at 1 to ACJ at 5. Row 0 only fills the place of "no aircraft" and must not be
  // asked for; a new type needs a row at its own number.
  const TypeIds ids[] = {{0, 0},
                         {IDC_SELECT_A318, IDD_A318_LOAD_MANAGER},
                         {IDC_SELECT_A319, IDD_A319_LOAD_MANAGER},
                         {IDC_SELECT_A320, IDD_A320_LOAD_MANAGER},
                         {IDC_SELECT_A321, IDD_A321_LOAD_MANAGER},
                         {IDC_SELECT_ACJ, IDD_ACJ_LOAD_MANAGER}};
  return ids[type];
}

std::string Slurp(const fs::path& p) {
  // Binary mode keeps the CR LF pairs as they are on disk, which the byte-for-byte comparisons
  // rely on. A file that cannot be opened gives a marker text instead of "", so it cannot pass for
  // an empty file in a failed comparison.
  std::ifstream in(p, std::ios::binary);
  if (!in) return "<no file>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Paths relative to the simulator's root: they go to Put when a file is created and after Root()
// when it is read back. The A319, A320 and A321 each have a second folder for the IAE engine
// variant, and a save has to reach whichever of the two exist.
const char* const kA318 = "Aircraft/Tessary Zel A318/Aircraft.cfg";
const char* const kA319 = "Aircraft/Tessary Zel A319/Aircraft.cfg";
const char* const kA319Iae = "Aircraft/Tessary Zel A319IAE/Aircraft.cfg";
const char* const kA320 = "Aircraft/Tessary Zel A320/Aircraft.cfg";
const char* const kA320Iae = "Aircraft/Tessary Zel A320IAE/Aircraft.cfg";
const char* const kA321 = "Aircraft/Tessary Zel A321/Aircraft.cfg";
const char* const kA321Iae = "Aircraft/Tessary Zel A321IAE/Aircraft.cfg";
const char* const kAcj = "Aircraft/Tessary Zel A319CJ/Aircraft.cfg";

using testsupport::TempSimFolder;

std::string Cfg(const std::string& weightLines) {
  // The weight section sits between two others, so a save that spilled over its section would
  // change text the tests compare. With an empty argument the section is there but holds no
  // weights; the A318 steps use that to see the aircraft weight the program falls back on.
  return "[General]\r\natc_model=A3XX\r\n\r\n[WEIGHT_AND_BALANCE]\r\n" + weightLines + "\r\n[Radios]\r\nAdf.1=1\r\n";
}
// A file with an empty weight and the four stations (pounds).
std::string Cfg(int emptyLb, int s4, int s5, int s2, int s3) {
  // The arguments follow the order of the station lines: 4 is the forward cabin, 5 the rear cabin,
  // 2 the forward hold and 3 the aft hold. The uneven blanks, the positions and the names after
  // each weight are there on purpose: the save tests expect the weight to change and the rest of
  // the line to stay as it was.
  return Cfg("empty_weight=" + std::to_string(emptyLb) + ".0\r\nstation_load.4=\"" + std::to_string(s4) +
             ",   26.0, 0.0, 0.0, First\"\r\nstation_load.5=\"" + std::to_string(s5) +
             ",  0.0, 0.0, 0.0, Coach\"\r\nstation_load.2=\"" + std::to_string(s2) +
             ",   16.0, 0.0, 0.0, Baggage\"\r\nstation_load.3=\"" + std::to_string(s3) +
             ",   0.0, 0.0, 0.0, Cargo\"\r\n");
}

// The value of KEY in the text of an aircraft.cfg, or "" without it.
std::string Value(const std::string& text, const std::string& key) {
  // The line feed in front ties the key to the start of a line, so it is not found inside a longer
  // key. This also means a key on the very first line of the text is not found.
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  // Skips the line feed, the key and the equals sign, hence the 2. If no line end follows,
  // find_first_of gives npos; the count is then larger than what is left and substr stops at the
  // end of the text.
  const std::size_t from = at + key.size() + 2;
  return text.substr(from, text.find_first_of("\r\n", from) - from);
}

// Every box of the window (ids and texts), to compare two moments.
std::map<int, std::string> Boxes(const DialogView& v) {
  // Gauge positions are stored as text beside the box texts, so that one map comparison covers
  // both. The maximum zero fuel weight, the room and the centre of gravity are not in here;
  // EverythingShown adds them.
  std::map<int, std::string> out;
  for (int id : {IDC_LOAD_MANAGER_BUSINESS_COUNT, IDC_LOAD_MANAGER_ECONOMY_COUNT, IDC_LOAD_MANAGER_FORWARD_PERCENT,
                 IDC_LOAD_MANAGER_AFT_PERCENT, IDC_LOAD_MANAGER_BUSINESS_WEIGHT, IDC_LOAD_MANAGER_ECONOMY_WEIGHT,
                 IDC_LOAD_MANAGER_FORWARD_WEIGHT, IDC_LOAD_MANAGER_AFT_WEIGHT, IDC_LOAD_MANAGER_PAX_WEIGHT,
                 IDC_LOAD_MANAGER_CARGO_WEIGHT, IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT, IDC_LOAD_MANAGER_ZFW})
    out[id] = v.Text(id);
  for (int id : {IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE, IDC_LOAD_MANAGER_REAR_CABIN_GAUGE,
                 IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, IDC_LOAD_MANAGER_AFT_HOLD_GAUGE})
    out[id] = std::to_string(v.Progress(id).pos);
  return out;
}

// Runs the main menu in SIM's run folder; the menu's scene, then the
// selector's, then the test's own scenes act.
void RunMenu(Session& session, const TempSimFolder& sim, fleetpanel::RunState& state, int type) {
  // Scenes are only queued here and play when their window opens, inside DoModal below. That is
  // why a test must script its load manager scene before it calls this function. The menu's
  // closing Cancel ends the modal loop and lets the function return.
  session.When(kMenu).Click(IDC_MENU_LOAD_MANAGER).Cancel();
  session.When(kSelector).Click(IdsOf(type).button).Cancel();
  // The working folder belongs to the whole process, so it is put back as soon as the menu has
  // closed; otherwise later tests would start in this test's temporary folder.
  const fs::path old = fs::current_path();
  fs::current_path(sim.RunFolder());  // the working-folder fallback finds the simulator
  shell::CMainMenuDlg menu(state);
  menu.DoModal();
  fs::current_path(old);
}

class LoadManagerTest : public ::testing::Test {
 protected:
  // The main menu's Load Manager flow: the selector chooses TYPE, then the
  // test's scenes act.
  void RunFlow(Session& session, int type) { RunMenu(session, sim_, state_, type); }
  // GoogleTest builds a new fixture for each test, so the folder and the run state start fresh
  // there, but they are shared by all flows within one test. Table tests that need a clean start
  // for each row create their own folder and state instead.
  TempSimFolder sim_;
  fleetpanel::RunState state_;
};

// --- What the window shows -----------------------------------------------

TEST_F(LoadManagerTest, TheWindowShowsEveryMoveOfTheTrackbarsInBoxesAndGauges) {
  struct Step {
    const char* why;
    int type;
    std::function<void(Scene&)> act;
    // Lists just the controls the step is about; the others are not checked. An id must be one
    // that Boxes collects, because looking up another one yields an empty text and the comparison
    // fails.
    std::map<int, std::string> shown;  // box or gauge id -> text or position
  };
  // The weights can be worked out by hand: 138 people x 75 kg = 10350 kg, and x 2.2045855 = 22817
  // lb. In the full A318 step, 8025 + 3745 + 39304 = 51074 kg. In pounds the three totals add up
  // to 112596, yet 112595 is expected, because the sum passes through whole kilograms: 112596 lb
  // is 51073 kg, and that is 112594.8 lb. Adding the boxes therefore does not give the last box.
  const Step steps[] = {
      {"A320 economy at its end: a full rear cabin",
       aircraft::kA320,
       [](Scene& s) { s.Scroll(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, 138); },
       {{IDC_LOAD_MANAGER_ECONOMY_COUNT, "138"},
        {IDC_LOAD_MANAGER_ECONOMY_WEIGHT, "10350"},
        {IDC_LOAD_MANAGER_REAR_CABIN_GAUGE, "138"}}},
      {"A320 economy in pounds",
       aircraft::kA320,
       [](Scene& s) { s.Press(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, Key::End).Click(IDC_LOAD_MANAGER_IMPERIAL); },
       {{IDC_LOAD_MANAGER_ECONOMY_COUNT, "138"},
        {IDC_LOAD_MANAGER_ECONOMY_WEIGHT, "22817"},
        {IDC_LOAD_MANAGER_REAR_CABIN_GAUGE, "138"}}},
      {"A318 holds at 37 %: 37 x 1614 div 100 and 37 x 2131 div 100",
       aircraft::kA318,
       [](Scene& s) { s.Scroll(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, 37).Scroll(IDC_LOAD_MANAGER_AFT_TRACKBAR, 37); },
       {{IDC_LOAD_MANAGER_FORWARD_PERCENT, "37"},
        {IDC_LOAD_MANAGER_FORWARD_WEIGHT, "597"},
        {IDC_LOAD_MANAGER_AFT_WEIGHT, "788"},
        {IDC_LOAD_MANAGER_CARGO_WEIGHT, "1385"},
        {IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, "37"},
        {IDC_LOAD_MANAGER_AFT_HOLD_GAUGE, "37"}}},
      {"A318 forward hold at 37 % in pounds",
       aircraft::kA318,
       [](Scene& s) { s.Scroll(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, 37).Click(IDC_LOAD_MANAGER_IMPERIAL); },
       {{IDC_LOAD_MANAGER_FORWARD_PERCENT, "37"}, {IDC_LOAD_MANAGER_FORWARD_WEIGHT, "1316"}}},
      {"full A318 without an empty weight: ZFW 51074 kg",
       aircraft::kA318,
       [](Scene& s) {
         s.Press(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, Key::End).Press(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, Key::End);
         s.Press(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, Key::End).Press(IDC_LOAD_MANAGER_AFT_TRACKBAR, Key::End);
       },
       {{IDC_LOAD_MANAGER_PAX_WEIGHT, "8025"},
        {IDC_LOAD_MANAGER_CARGO_WEIGHT, "3745"},
        {IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT, "39304"},
        {IDC_LOAD_MANAGER_ZFW, "51074"},
        {IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE, "8"}}},
      {"the same in pounds",
       aircraft::kA318,
       [](Scene& s) {
         s.Press(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, Key::End).Press(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, Key::End);
         s.Press(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, Key::End)
             .Press(IDC_LOAD_MANAGER_AFT_TRACKBAR, Key::End)
             .Click(IDC_LOAD_MANAGER_IMPERIAL);
       },
       {{IDC_LOAD_MANAGER_BUSINESS_WEIGHT, "1323"},
        {IDC_LOAD_MANAGER_PAX_WEIGHT, "17691"},
        {IDC_LOAD_MANAGER_CARGO_WEIGHT, "8256"},
        {IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT, "86649"},
        {IDC_LOAD_MANAGER_ZFW, "112595"}}},
      {"all at 0: no load, ZFW is the aircraft weight",
       aircraft::kA320,
       [](Scene& s) {
         // Home is sent to each trackbar by id, since the file gives the A320 a load in all four
         // stations. With everything at 0 the zero fuel weight must equal the aircraft weight:
         // 93100 lb / 2.2045855 = 42230 kg.
         for (int id : {IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, IDC_LOAD_MANAGER_ECONOMY_TRACKBAR,
                        IDC_LOAD_MANAGER_FORWARD_TRACKBAR, IDC_LOAD_MANAGER_AFT_TRACKBAR})
           s.Press(id, Key::Home);
       },
       {{IDC_LOAD_MANAGER_BUSINESS_COUNT, "0"},
        {IDC_LOAD_MANAGER_PAX_WEIGHT, "0"},
        {IDC_LOAD_MANAGER_CARGO_WEIGHT, "0"},
        {IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT, "42230"},
        {IDC_LOAD_MANAGER_ZFW, "42230"},
        {IDC_LOAD_MANAGER_REAR_CABIN_GAUGE, "0"}}},
      {"arrow keys step by one",
       aircraft::kA321,
       [](Scene& s) { s.Press(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, Key::Home).Press(Key::Right).Press(Key::Right); },
       {{IDC_LOAD_MANAGER_BUSINESS_COUNT, "2"},
        {IDC_LOAD_MANAGER_BUSINESS_WEIGHT, "150"},
        {IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE, "2"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.why);
    // Every file has an empty weight of 93100 lb (42230 kg) and a payload.
    sim_.Put(kA318, Cfg(""));
    // These two files carry an empty weight, so the A320 and A321 steps see 42230 kg. The A318
    // file above has no weights at all, which is why its steps expect 39304 kg as the aircraft
    // weight.
    sim_.Put(kA320, Cfg(93100, 1984, 19183, 3300, 4200));
    sim_.Put(kA321, Cfg(93100, 1984, 19183, 3300, 4200));
    Session session;
    // The scene is kept by reference so that the inspection and the Cancel can be added behind the
    // step's own actions. The order of these calls is the order in which they are played.
    Scene& scene = session.When(IdsOf(step.type).dialog);
    step.act(scene);
    // The step can be captured by reference because the scene is played by RunFlow within the same
    // turn of the loop.
    scene.Inspect([&step](DialogView& v) {
      for (const auto& [id, text] : step.shown) EXPECT_EQ(Boxes(v)[id], text) << "control " << id;
    });
    scene.Cancel();
    RunFlow(session, step.type);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  }
}

TEST_F(LoadManagerTest, OpensInKilogramsWithItsColoursAndPoundsAndBackRestoreEveryBox) {
  sim_.Put(kA320, Cfg(93100, 1984, 19183, 3300, 4200));
  Session session;
  // Filled by the first look at the window and compared again after the return to kilograms and in
  // the second opening. It is declared outside the scenes because they run later, inside the two
  // RunFlow calls.
  std::map<int, std::string> inKilograms;
  session.When(IDD_A320_LOAD_MANAGER)
      .Inspect([&](DialogView& v) {
        EXPECT_EQ(v.Caption(), "A320 Load Manager");
        EXPECT_TRUE(v.Checked(IDC_LOAD_MANAGER_METRIC));
        EXPECT_FALSE(v.Checked(IDC_LOAD_MANAGER_IMPERIAL));
        EXPECT_EQ(v.DefaultButton(), ui::kIdOk);
        EXPECT_EQ(v.BitmapId(IDC_LOAD_MANAGER_TOP_VIEW), IDB_A320_TOP_VIEW);
        EXPECT_EQ(v.BitmapId(IDC_LOAD_MANAGER_SIDE_VIEW), IDB_A320_SIDE_VIEW);
        // The file's loads: 1984 lb = 12 people, 19183 lb = 116, 3300 lb = 44 %, 4200 lb = 42 %.
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR).min, 0);
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR).max, 12);
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR).pos, 12);
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR).max, 138);
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR).pos, 116);
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_FORWARD_TRACKBAR).pos, 44);
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_AFT_TRACKBAR).pos, 42);
        EXPECT_EQ(v.Progress(IDC_LOAD_MANAGER_REAR_CABIN_GAUGE).max, 138);
        EXPECT_EQ(v.Progress(IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE).max, 12);
        EXPECT_EQ(v.Progress(IDC_LOAD_MANAGER_AFT_HOLD_GAUGE).max, 100);
        struct Colour {
          int id;
          ui::Color back;
        };
        // Naming the type in the first element is enough: it fixes the element type of the whole
        // list, and the remaining pairs are converted to it.
        for (const Colour& c : {Colour{IDC_LOAD_MANAGER_BUSINESS_COUNT, kLightYellow},
                                {IDC_LOAD_MANAGER_ECONOMY_COUNT, kLightYellow},
                                {IDC_LOAD_MANAGER_FORWARD_PERCENT, kPaleGreen},
                                {IDC_LOAD_MANAGER_AFT_PERCENT, kPaleGreen},
                                {IDC_LOAD_MANAGER_BUSINESS_WEIGHT, kLightOrange},
                                {IDC_LOAD_MANAGER_ECONOMY_WEIGHT, kLightOrange},
                                {IDC_LOAD_MANAGER_FORWARD_WEIGHT, kLightGreen},
                                {IDC_LOAD_MANAGER_AFT_WEIGHT, kLightGreen},
                                {IDC_LOAD_MANAGER_PAX_WEIGHT, kLightOrange},
                                {IDC_LOAD_MANAGER_CARGO_WEIGHT, kLightGreen},
                                {IDC_LOAD_MANAGER_ZFW, kDarkBlue}}) {
          EXPECT_TRUE(v.Colors(c.id).custom) << c.id;
          EXPECT_EQ(v.Colors(c.id).back, c.back) << c.id;
        }
        EXPECT_FALSE(v.Colors(IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT).custom);  // no colour of its own
        EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW).text, kWhite);
        EXPECT_EQ(v.Font(IDC_LOAD_MANAGER_ZFW), kZfwFont);
        for (int id : {IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE, IDC_LOAD_MANAGER_REAR_CABIN_GAUGE})
          EXPECT_EQ(v.Progress(id).bar, (ui::OptionalColor{true, kLightOrange})) << id;
        for (int id : {IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, IDC_LOAD_MANAGER_AFT_HOLD_GAUGE})
          EXPECT_EQ(v.Progress(id).bar, (ui::OptionalColor{true, kLightGreen})) << id;
        for (int id : {IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE, IDC_LOAD_MANAGER_REAR_CABIN_GAUGE,
                       IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, IDC_LOAD_MANAGER_AFT_HOLD_GAUGE})
          EXPECT_EQ(v.Progress(id).back, (ui::OptionalColor{true, kWhite})) << id;
        inKilograms = Boxes(v);
        // 116 people x 75 kg. The file's 19183 lb is about 8701 kg, so the box shows the weight of
        // the people counted and not the stored weight.
        EXPECT_EQ(inKilograms[IDC_LOAD_MANAGER_ECONOMY_WEIGHT], "8700");
      })
      .Click(IDC_LOAD_MANAGER_IMPERIAL)
      .Inspect([&](DialogView& v) {
        const std::map<int, std::string> inPounds = Boxes(v);
        for (int id :
             {IDC_LOAD_MANAGER_BUSINESS_COUNT, IDC_LOAD_MANAGER_ECONOMY_COUNT, IDC_LOAD_MANAGER_FORWARD_PERCENT,
              IDC_LOAD_MANAGER_AFT_PERCENT, IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE, IDC_LOAD_MANAGER_REAR_CABIN_GAUGE,
              IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, IDC_LOAD_MANAGER_AFT_HOLD_GAUGE})
          EXPECT_EQ(inPounds.at(id), inKilograms.at(id)) << id;  // counts and gauges do not change
        // 8700 kg x 2.2045855 = 19179.9, shown rounded. It is neither the 19183 lb of the file nor
        // a truncated 19179; the station weights written to a file are truncated instead.
        EXPECT_EQ(inPounds.at(IDC_LOAD_MANAGER_ECONOMY_WEIGHT), "19180");
      })
      .Click(IDC_LOAD_MANAGER_METRIC)
      .Inspect([&](DialogView& v) { EXPECT_EQ(Boxes(v), inKilograms); })
      .Click(IDC_LOAD_MANAGER_IMPERIAL)
      .Cancel();
  // Closed in pounds: the next opening is in kilograms again.
  session.When(IDD_A320_LOAD_MANAGER)
      .Inspect([&](DialogView& v) {
        // Both openings share one run state, so a unit remembered from the first closing would
        // show up here. The first one ended with Cancel, so the file still holds the same loads
        // and every box can be compared with the first look.
        EXPECT_TRUE(v.Checked(IDC_LOAD_MANAGER_METRIC));
        EXPECT_FALSE(v.Checked(IDC_LOAD_MANAGER_IMPERIAL));
        EXPECT_EQ(Boxes(v), inKilograms);
      })
      .Cancel();
  // Each opening of the window uses up one scripted scene, in the order they were queued. Two
  // flows are needed to play the two load manager scenes, and RunFlow adds a menu scene and a
  // selector scene for each.
  RunFlow(session, aircraft::kA320);
  RunFlow(session, aircraft::kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

// Each type's template as the user meets it (its size in pixels is checked
// on the real window under Wine).
TEST(LoadManagerTemplates, EachTypeHasItsTemplateCaptionLabelsLimitsAndPictures) {
  struct Case {
    int type;
    // Template and picture ids are written as plain numbers in the table, not by their names, so
    // that a renumbering in resource.h makes this test fail instead of changing both sides
    // together.
    int id;
    const char* caption;
    const char* first;
    const char* second;
    int top, side;
  };
  const Case cases[] = {
      {aircraft::kA318, 131, "A318 Load Manager", "Business Class", "Economy Class", 160, 161},
      {aircraft::kA319, 132, "A319 Load Manager", "Business Class", "Economy Class", 158, 157},
      {aircraft::kA320, 133, "A320 Load Manager", "Business Class", "Economy Class", 147, 146},
      {aircraft::kA321, 134, "A321 Load Manager", "Business Class", "Economy Class", 148, 149},
      {aircraft::kACJ, 143, "ACJ Load Manager", "Crew", "Guests", 156, 159},
  };
  using testsupport::IdsOf;
  using testsupport::InGroup;
  using testsupport::LabelsOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // The template is examined as data, with no window opened and no script, so this test needs
    // neither a Session nor a simulator folder.
    const ui::DialogTemplate& t = LoadManagerTemplate(aircraft::AircraftOf(c.type));
    EXPECT_EQ(t.id, c.id);
    EXPECT_EQ(t.caption, c.caption);
    // Each label in its group: the four rows of trackbars with their boxes,
    // the totals with the maximum zero fuel weight and the room below it, and
    // the two units.
    EXPECT_EQ(LabelsOf(InGroup(t, "Payload")), (std::vector<std::string>{"Pax", "Weight", "%", "Weight", c.first,
                                                                         c.second, "Forward Cargo", "Aft Cargo"}));
    // IdsOf here is the helper from testsupport that lists control ids: the using-declaration in
    // this test hides the function of the same name that maps a type to its button and dialog. The
    // comparison is on the order as well as on the ids.
    EXPECT_EQ(IdsOf(InGroup(t, "Payload")),
              (std::vector<int>{IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, IDC_LOAD_MANAGER_BUSINESS_COUNT,
                                IDC_LOAD_MANAGER_BUSINESS_WEIGHT, IDC_LOAD_MANAGER_ECONOMY_TRACKBAR,
                                IDC_LOAD_MANAGER_ECONOMY_COUNT, IDC_LOAD_MANAGER_ECONOMY_WEIGHT,
                                IDC_LOAD_MANAGER_FORWARD_TRACKBAR, IDC_LOAD_MANAGER_FORWARD_PERCENT,
                                IDC_LOAD_MANAGER_FORWARD_WEIGHT, IDC_LOAD_MANAGER_AFT_TRACKBAR,
                                IDC_LOAD_MANAGER_AFT_PERCENT, IDC_LOAD_MANAGER_AFT_WEIGHT, IDC_LOAD_MANAGER_LOAD_TO}));
    EXPECT_EQ(LabelsOf(InGroup(t, "Total Weight")),
              (std::vector<std::string>{"Pax Weight", "Cargo Weight", "Aircraft Weight", "ZFW", "Max ZFW", "Room"}));
    EXPECT_EQ(
        IdsOf(InGroup(t, "Total Weight")),
        (std::vector<int>{IDC_LOAD_MANAGER_PAX_WEIGHT, IDC_LOAD_MANAGER_CARGO_WEIGHT, IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT,
                          IDC_LOAD_MANAGER_ZFW, IDC_LOAD_MANAGER_MAX_ZFW, IDC_LOAD_MANAGER_ZFW_ROOM}));
    EXPECT_EQ(IdsOf(InGroup(t, "Weight Unit")), (std::vector<int>{IDC_LOAD_MANAGER_METRIC, IDC_LOAD_MANAGER_IMPERIAL}));
    // Tab order: the four trackbars, "Load to...", the unit radios (one stop),
    // OK and Cancel.
    std::vector<int> tabStops;
    // A Windows dialog takes its tab order from the order of the controls in the template, so
    // collecting the ids in that order gives the order in which the user reaches them. Moving a
    // control within the template is enough to break the comparison.
    for (const ui::ControlTemplate& ct : t.controls) {
      if (ct.Has(ui::kTabStop)) tabStops.push_back(ct.id);
    }
    EXPECT_EQ(tabStops,
              (std::vector<int>{IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, IDC_LOAD_MANAGER_ECONOMY_TRACKBAR,
                                IDC_LOAD_MANAGER_FORWARD_TRACKBAR, IDC_LOAD_MANAGER_AFT_TRACKBAR,
                                IDC_LOAD_MANAGER_LOAD_TO, IDC_LOAD_MANAGER_METRIC, ui::kIdOk, ui::kIdCancel}));
    // The ampersand marks the T as the access key of the button. It is part of the stored text, so
    // it has to appear in the comparison.
    EXPECT_EQ(t.Find(IDC_LOAD_MANAGER_LOAD_TO)->text, "Load &to...");
    EXPECT_EQ(t.Find(IDC_LOAD_MANAGER_METRIC)->text, "Metric (KG)");
    EXPECT_EQ(t.Find(IDC_LOAD_MANAGER_IMPERIAL)->text, "Imperial (LBS)");
    EXPECT_EQ(t.Find(IDC_LOAD_MANAGER_TOP_VIEW)->image, c.top);
    EXPECT_EQ(t.Find(IDC_LOAD_MANAGER_SIDE_VIEW)->image, c.side);
    EXPECT_EQ(t.controls.front().image, IDB_LOAD_MANAGER_HEADER);
    EXPECT_EQ(t.Find(ui::kIdOk)->kind, ui::ControlKind::DefPushButton);
    // The first template shows pax weight and ZFW in read-only boxes.
    EXPECT_EQ(t.Find(IDC_LOAD_MANAGER_ZFW)->kind, c.id == 131 ? ui::ControlKind::Edit : ui::ControlKind::Text);
    EXPECT_EQ(t.Find(IDC_LOAD_MANAGER_PAX_WEIGHT)->kind, c.id == 131 ? ui::ControlKind::Edit : ui::ControlKind::Text);
    EXPECT_EQ(t.Find(IDC_LOAD_MANAGER_CARGO_WEIGHT)->kind, ui::ControlKind::Text);
    // Every gauge lies inside its picture. (Every window keeps its controls
    // inside it and apart: DialogTemplates.)
    for (auto [gauge, picture] : {std::pair{IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE, IDC_LOAD_MANAGER_TOP_VIEW},
                                  {IDC_LOAD_MANAGER_REAR_CABIN_GAUGE, IDC_LOAD_MANAGER_TOP_VIEW},
                                  {IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, IDC_LOAD_MANAGER_SIDE_VIEW},
                                  {IDC_LOAD_MANAGER_AFT_HOLD_GAUGE, IDC_LOAD_MANAGER_SIDE_VIEW}}) {
      const ui::ControlTemplate* g = t.Find(gauge);
      const ui::ControlTemplate* p = t.Find(picture);
      // The comparisons are strict on all four sides: a gauge that only touches the edge of its
      // picture already fails.
      EXPECT_TRUE(g->x > p->x && g->y > p->y && g->x + g->cx < p->x + p->cx && g->y + g->cy < p->y + p->cy) << gauge;
    }
  }
}

TEST_F(LoadManagerTest, AcjCountsCrewAndGuestsWithinTheirLimits) {
  // Read back as people at 75 kg: 661 lb is 299.8 kg, so 4 crew, and 3307 lb is 1500 kg, so 20
  // guests. Both are below the limits of 6 and 36, which leaves room for the scene to push past
  // them.
  sim_.Put(kAcj, Cfg(91300, 661, 3307, 1100, 900));
  Session session;
  session.When(IDD_ACJ_LOAD_MANAGER)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Caption(), "ACJ Load Manager");
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR).max, 6);
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR).max, 36);
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_BUSINESS_COUNT), "4");  // 661 lb
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ECONOMY_COUNT), "20");  // 3307 lb
      })
      .Scroll(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, 9)
      .Scroll(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, 40)
      .Inspect([](DialogView& v) {
        // The scene asked for 9 and 40; the trackbars stop at their maximum, and the counts, the
        // total and the saved file follow the position reached, not the one asked for.
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_BUSINESS_COUNT), "6");
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ECONOMY_COUNT), "36");
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_PAX_WEIGHT), "3150");  // 42 people at 75 kg
      })
      .Ok();
  RunFlow(session, aircraft::kACJ);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  const std::string saved = Slurp(sim_.Root() / kAcj);
  // 6 people x 75 kg x 2.2045855 = 992.06 and 36 x 75 x 2.2045855 = 5952.4, both cut to whole
  // pounds. The rest of each line, including its blanks, must survive the save.
  EXPECT_EQ(Value(saved, "station_load.4"), "\"992,   26.0, 0.0, 0.0, First\"");
  EXPECT_EQ(Value(saved, "station_load.5"), "\"5952,  0.0, 0.0, 0.0, Coach\"");
}

// --- The flow from the menu --------------------------------------------------

TEST_F(LoadManagerTest, FlowSavesIntoEveryExistingFileAndTellsWhatHappened) {
  // One text serves all rows and both folders of a type. As the two engine variants start out
  // identical, they can be compared with each other after the save.
  const std::string a320 = Cfg(93100, 1984, 19183, 3300, 4200);
  // One row is one run of the flow in its own folder. The files in written must be among those in
  // files. savesZfw is true only where everything was saved: in the last row the IAE file takes
  // the payload, but the other file fails, so the stored zero fuel weight must not change.
  struct Case {
    const char* why;
    int type;
    std::vector<std::string> files;     // created before the flow
    std::vector<std::string> readOnly;  // of those, the ones that cannot be written
    std::function<void(Scene&)> act;    // in the window; nullptr: no window may open
    std::vector<std::string> written;   // files holding the new payload afterwards
    const char* caption;                // message box, "" for none
    ui::MessageIcon icon;
    std::vector<std::string> named;  // texts the message must contain
    bool savesZfw;
  };
  // On the A320 this moves economy from 116 to 138 and presses the default button. The result is
  // 42230 + 900 + 10350 + 1496 + 1905 = 56881 kg, below the maximum of 61000, so no question comes
  // between OK and the save.
  const auto toTheTop = [](Scene& s) { s.Press(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, Key::End).Press(Key::Enter); };
  // The rows follow the possible endings: saved gives a WARNING box with the information icon, a
  // cancelled window gives no box, an aircraft that is not installed gives ERROR with the
  // exclamation icon, and a failed write gives ERROR with the error icon. Caption and icon have to
  // be kept in step when a row is added.
  const Case cases[] = {
      {"A320 with both folders: Enter is OK, both files written",
       aircraft::kA320,
       {kA320, kA320Iae},
       {},
       toTheTop,
       {kA320, kA320Iae},
       "WARNING",
       ui::MessageIcon::Information,
       {"The new payload has been saved in the aircraft file (aircraft.cfg).\nIt will be taken into account next "
        "time the aircraft is loaded in FS."},
       true},
      {"OK button",
       aircraft::kA320,
       {kA320},
       {},
       [](Scene& s) { s.Scroll(IDC_LOAD_MANAGER_AFT_TRACKBAR, 100).Ok(); },
       {kA320},
       "WARNING",
       ui::MessageIcon::Information,
       {},
       true},
      {"Cancel: nothing written, no message",
       aircraft::kA320,
       {kA320, kA320Iae},
       {},
       [](Scene& s) { s.Scroll(IDC_LOAD_MANAGER_AFT_TRACKBAR, 100).Cancel(); },
       {},
       "",
       ui::MessageIcon::None,
       {},
       false},
      {"Escape is Cancel",
       aircraft::kA320,
       {kA320},
       {},
       [](Scene& s) { s.Scroll(IDC_LOAD_MANAGER_AFT_TRACKBAR, 100).Escape(); },
       {},
       "",
       ui::MessageIcon::None,
       {},
       false},
      {"the close box is Cancel",
       aircraft::kA320,
       {kA320},
       {},
       [](Scene& s) { s.Scroll(IDC_LOAD_MANAGER_AFT_TRACKBAR, 9).Close(); },
       {},
       "",
       ui::MessageIcon::None,
       {},
       false},
      {"not installed: the error box and no window",
       aircraft::kA321,
       {kA320},
       {},
       nullptr,
       {},
       "ERROR",
       ui::MessageIcon::Exclamation,
       {"Sorry, this aircraft is not installed on your system"},
       false},
      {"A319 only in its IAE folder: the IAE file's payload shown, only the IAE file written",
       aircraft::kA319,
       {kA319Iae},
       {},
       [toTheTop](Scene& s) {
         // The payload comes from the file it is saved to (93100 lb empty,
         // the economy station at the A319's 116 seats, 63 % aft hold).
         s.Inspect([](DialogView& v) {
           EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT), "42230");
           EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ECONOMY_COUNT), "116");
           EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_AFT_PERCENT), "63");
         });
         toTheTop(s);
       },
       {kA319Iae},
       "WARNING",
       ui::MessageIcon::Information,
       {},
       true},
      {"A321 only in its main folder: no IAE file created",
       aircraft::kA321,
       {kA321},
       {},
       toTheTop,
       {kA321},
       "WARNING",
       ui::MessageIcon::Information,
       {},
       true},
      // (An empty cabin: a full one is above the A318's maximum zero fuel
      // weight, and the question, whose default is No, is another test's.)
      {"read-only aircraft.cfg: the ERROR box names it, nothing saved",
       aircraft::kA318,
       {kA318},
       {kA318},
       [](Scene& s) { s.Press(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, Key::Home).Press(Key::Enter); },
       {},
       "ERROR",
       ui::MessageIcon::Error,
       {"Tessary Zel A318", "was not saved"},
       false},
      {"A320 main file read-only: the IAE file holds the payload and the box says so",
       aircraft::kA320,
       {kA320, kA320Iae},
       {kA320},
       toTheTop,
       {kA320Iae},
       "ERROR",
       ui::MessageIcon::Error,
       {"Tessary Zel A320" + std::string(1, '\\'), "was not saved", "It was saved in:", "Tessary Zel A320IAE"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each row gets its own folder, because files left by an earlier row would change what counts
    // as installed: the A321 row, for one, depends on there being no A321 folder.
    TempSimFolder sim;
    fleetpanel::RunState state;
    // Every slot gets a different number, so that a weight stored under the wrong type, or a slot
    // that was reset, can be told apart in the final comparison.
    state.SavedZfwKg = {0, 11, 22, 33, 44, 55};
    std::map<std::string, std::string> before;
    for (const std::string& f : c.files) {
      sim.Put(f, a320);
      // Read back from the disk, so that the later comparison is with the real bytes. The files
      // are made read-only after this, once they have been created and recorded.
      before[f] = Slurp(sim.Root() / f);
    }
    for (const std::string& f : c.readOnly) TempSimFolder::MakeReadOnly(sim.Root() / f);

    Session session;
    // Without an action no scene is queued for the load manager; the check of the opened windows
    // further down then demands that it stayed closed.
    if (c.act) c.act(session.When(IdsOf(c.type).dialog));
    RunMenu(session, sim, state, c.type);

    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    // The selector's choice lasts for one flow only: success, Cancel and error must all leave the
    // state without a chosen aircraft.
    EXPECT_EQ(state.AircraftType, aircraft::kNoAircraft);
    const bool opened = std::any_of(session.Opened().begin(), session.Opened().end(),
                                    [&](const auto& o) { return o.templateId == IdsOf(c.type).dialog; });
    EXPECT_EQ(opened, c.act != nullptr);

    // Messages of the flow (a payload above the maximum zero fuel weight is
    // first confirmed in the window: that question is not the flow's).
    std::vector<ui::headless::MessageBoxRecord> boxes;
    // Boxes with Yes and No belong to the load manager window, so they are dropped here, and what
    // remains is at most the one closing message of the flow.
    std::copy_if(session.MessageBoxes().begin(), session.MessageBoxes().end(), std::back_inserter(boxes),
                 [](const auto& b) { return !ui::HasYesAndNo(b.buttons); });
    // Tests the first character: an empty caption in the row means that no message may appear.
    if (*c.caption) {
      // An assertion and not an expectation, since the next line reads the first element. When it
      // fails, the remaining rows of the table are not run.
      ASSERT_EQ(boxes.size(), 1u);
      const ui::headless::MessageBoxRecord& box = boxes[0];
      EXPECT_EQ(box.ownerTemplateId, kMenu);
      EXPECT_EQ(box.caption, c.caption);
      EXPECT_EQ(box.icon, c.icon);
      for (const std::string& part : c.named) EXPECT_NE(box.text.find(part), std::string::npos) << box.text;
      if (c.icon == ui::MessageIcon::Error) {
        EXPECT_EQ(box.text.find("has been saved"), std::string::npos) << "no success claimed";
      }
    } else {
      EXPECT_TRUE(boxes.empty());
    }

    // Files: the written ones hold the new payload, the others are byte for
    // byte as they were, and no file appears where there was none.
    std::string written;
    // Goes through all eight paths and not just the row's own, so that a folder created or a file
    // changed for another type or engine variant is noticed too.
    for (const std::string f : {kA318, kA319, kA319Iae, kA320, kA320Iae, kA321, kA321Iae, kAcj}) {
      const bool existed = before.count(f) > 0;
      const bool isWritten = std::find(c.written.begin(), c.written.end(), f) != c.written.end();
      if (!existed) {
        EXPECT_FALSE(fs::exists(sim.Root() / f)) << f;
      } else if (!isWritten) {
        EXPECT_EQ(Slurp(sim.Root() / f), before[f]) << f;
      } else {
        const std::string now = Slurp(sim.Root() / f);
        EXPECT_NE(now, before[f]) << f;
        EXPECT_EQ(Value(now, "empty_weight"), "93100.0") << f;
        // The first file written becomes the reference for the second. With a single written file
        // the comparison is with itself and passes.
        if (written.empty()) written = now;
        EXPECT_EQ(now, written) << "both engine variants hold one payload";
      }
    }

    // The zero-fuel weight for the fuel planner changes only after a save.
    std::array<int, 6> expected{0, 11, 22, 33, 44, 55};
    // The expected value is taken from the state itself, so this checks that the current weight
    // went into the slot of the chosen type and into no other.
    if (c.savesZfw) expected[static_cast<std::size_t>(c.type)] = state.CurrentZfwKg;
    EXPECT_EQ(state.SavedZfwKg, expected);
    if (c.savesZfw) {
      // Keeps the comparison above from passing on a zero: the empty aircraft alone weighs 42230
      // kg in these files, so a saved payload must come out above 40000.
      EXPECT_GT(state.CurrentZfwKg, 40000);
    }
  }
}

TEST_F(LoadManagerTest, AStoredLoadAboveTheMaximumShowsTheMaximumAndOkWritesIt) {
  // 3000 lb is 18 people on an A318 with 8 business seats; 9000 lb of
  // forward cargo is 253 % of its 1614 kg.
  sim_.Put(kA318, Cfg(86650, 3000, 100, 9000, 0));
  Session session;
  session.When(IDD_A318_LOAD_MANAGER)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_BUSINESS_COUNT), "8");
        EXPECT_EQ(v.Trackbar(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR).pos, 8);
        EXPECT_EQ(v.Progress(IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE).pos, 8);
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_FORWARD_PERCENT), "100");
        // 100 lb is 45.4 kg, or 0.6 of a person, which is rounded to 1. The window therefore shows
        // a count that does not match the stored weight exactly.
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ECONOMY_COUNT), "1");
      })
      .Ok();
  RunFlow(session, aircraft::kA318);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  // No slider is moved before OK, yet stations 4 and 2 are rewritten, because their stored loads
  // were above the maximum and had to be cut. Station 5 was merely rounded for display, and
  // rewriting it would have turned 100 lb into 165 lb. The rule to keep is that an unmoved station
  // within its limit is left as stored.
  const std::string saved = Slurp(sim_.Root() / kA318);
  EXPECT_EQ(Value(saved, "station_load.4"), "\"1322,   26.0, 0.0, 0.0, First\"");    // 8 people
  EXPECT_EQ(Value(saved, "station_load.2"), "\"3558,   16.0, 0.0, 0.0, Baggage\"");  // 1614 kg
  // 100 lb read as one person and were not moved: kept as stored.
  EXPECT_EQ(Value(saved, "station_load.5"), "\"100,  0.0, 0.0, 0.0, Coach\"");
  EXPECT_EQ(Value(saved, "station_load.3"), "\"0,   0.0, 0.0, 0.0, Cargo\"");
}

TEST_F(LoadManagerTest, TwoSavesForOneTypeKeepTheSecondZeroFuelWeight) {
  sim_.Put(kA320, Cfg(93100, 0, 0, 0, 0));
  Session session;
  // Two scenes for the same window, one for each flow below. The second starts from the file the
  // first has saved: 100 people are written as 16534 lb, which is 99.998 people when read back, so
  // rounding is needed to arrive at 100 again.
  session.When(IDD_A320_LOAD_MANAGER).Scroll(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, 100).Ok();
  session.When(IDD_A320_LOAD_MANAGER)
      .Inspect([](DialogView& v) { EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ECONOMY_COUNT), "100"); })  // the saved load
      .Scroll(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, 10)
      .Ok();
  RunFlow(session, aircraft::kA320);
  // Copied before the second flow, which overwrites the same slot.
  const int first = state_.SavedZfwKg[aircraft::kA320];
  RunFlow(session, aircraft::kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_EQ(first, 42230 + 100 * 75);
  EXPECT_EQ(state_.SavedZfwKg[aircraft::kA320], 42230 + 10 * 75);
  // The slot of a type that was not loaded stays at its initial 0.
  EXPECT_EQ(state_.SavedZfwKg[aircraft::kA318], 0);
}

TEST_F(LoadManagerTest, TheWholeProgramRunsTheFlowFromItsMenu) {
  sim_.Put(kA320, Cfg(93100, 1984, 19183, 3300, 4200));
  // This test starts the application object instead of the menu, so it cannot use RunMenu and has
  // to switch the working folder and script the menu and the selector itself.
  const fs::path old = fs::current_path();
  fs::current_path(sim_.RunFolder());
  Session session;
  session.When(kMenu).Click(IDC_MENU_LOAD_MANAGER).Click(ui::kIdCancel);
  session.When(kSelector).Click(IDC_SELECT_A320).Cancel();
  session.When(IDD_A320_LOAD_MANAGER).Press(IDC_LOAD_MANAGER_AFT_TRACKBAR, Key::End).Enter();
  shell::CConfiguratorApp app;
  app.InitInstance();
  fs::current_path(old);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  // Menu, selector and load manager, in the order they were opened; index 2 below is therefore the
  // load manager. Its owner must be the menu and not the selector.
  ASSERT_EQ(session.Opened().size(), 3u);
  EXPECT_EQ(session.Opened()[2].ownerTemplateId, kMenu);
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  EXPECT_EQ(session.MessageBoxes()[0].ownerTemplateId, kMenu);
  EXPECT_EQ(session.MessageBoxes()[0].caption, "WARNING");
  // 4536 kg x 2.204585537918871 is 9999.999999999998 in double precision,
  // truncated as every station weight is.
  EXPECT_EQ(Value(Slurp(sim_.Root() / kA320), "station_load.3"), "\"9999,   0.0, 0.0, 0.0, Cargo\"");
  EXPECT_EQ(app.State().AircraftType, aircraft::kNoAircraft);
  // The parts are the empty aircraft, 12 people, 116 people, 44 % of 3402 kg cut to 1496, and the
  // full aft hold of 4536 kg. They add up to 57862 kg, which is below the maximum, so Enter saves
  // without a question.
  EXPECT_EQ(app.State().SavedZfwKg[aircraft::kA320], 42230 + 900 + 8700 + 1496 + 4536);
}

TEST(LoadManagerMessages, TheFailureBoxNamesWhatWasAndWasNotSaved) {
  struct Case {
    const char* why;
    // Filled by position: first the files that were saved, then those that failed.
    PayloadSaveResult result;
    std::vector<std::string> says;
    std::vector<std::string> never;
  };
  const Case cases[] = {
      {"one file failed",
       {{}, {"C:\\FS9\\a.cfg"}, 0},
       {"this aircraft file:\nC:\\FS9\\a.cfg\n", "the file was left as it was"},
       {"It was saved in"}},
      {"main failed, IAE written",
       {{"C:\\FS9\\b.cfg"}, {"C:\\FS9\\a.cfg"}, 0},
       {"C:\\FS9\\a.cfg", "was not saved there", "It was saved in:\nC:\\FS9\\b.cfg"},
       {}},
      {"both failed",
       {{}, {"C:\\a.cfg", "C:\\b.cfg"}, 0},
       {"these aircraft files:\nC:\\a.cfg\nC:\\b.cfg\n", "the files were left as they were"},
       {"It was saved in"}},
      {"the files vanished while the window was open", {{}, {}, 0}, {"is no longer there"}, {"has been saved"}},
  };
  // The message is built from the result alone, so no window or file is needed, and the paths in
  // the table do not have to exist.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Also holds for the row with two empty lists: no failure was recorded there, but nothing was
    // written either, and that must not count as a success.
    EXPECT_FALSE(c.result.Ok());
    const std::string text = PayloadNotSavedMessage(c.result);
    for (const std::string& part : c.says) EXPECT_NE(text.find(part), std::string::npos) << text;
    for (const std::string& part : c.never) EXPECT_EQ(text.find(part), std::string::npos) << text;
  }
}

// --- Pictures ----------------------------------------------------------------

// Width, height and bits per pixel of a Windows bitmap file.
std::array<int, 3> BmpSize(const fs::path& p) {
  const std::string data = Slurp(p);
  // The fields read below end at byte 29, so 30 bytes are enough. A file that cannot be opened
  // ends up here too, because the marker text from Slurp is shorter than that, and it shows as 0 x
  // 0 in the failed comparison.
  if (data.size() < 30 || data.compare(0, 2, "BM") != 0) return {0, 0, 0};
  auto u32 = [&](std::size_t at) {
    int v = 0;
    // Bitmap headers store the lowest byte first, so the loop starts with the highest. A width of
    // 568 is stored as 56, 2, 0, 0 and builds up as 0, 0, 2, then 2 x 256 + 56. The cast stops
    // bytes above 127 from counting as negative where char is signed.
    for (int i = 3; i >= 0; --i) v = v * 256 + static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return v;
  };
  // Width is at offset 18 and height at 22. The bit count at 28 is a two-byte field, but its
  // values go no higher than 32, so the low byte is sufficient.
  return {u32(18), u32(22), static_cast<unsigned char>(data[28])};
}

TEST(LoadManagerPictures, HeaderAndViewsAreInTheResourceScriptAtTheirSizes) {
  // The pictures are looked up in the source tree whose path was compiled in, so the test needs
  // that tree to be present when it runs.
  const fs::path res = fs::path(FLEET_SOURCE_DIR) / "fleetpanel" / "res";
  const std::string script = Slurp(res / "fleetpanel.rc");
  struct Picture {
    const char* name;
    int id;
    int width, height;
  };
  // The header fills its 397 x 50 dialog units at the standard 1.5 x 1.625
  // pixels per unit; every view fills its 381 x 75 frame (the A320's too,
  // which were drawn smaller).
  const Picture pictures[] = {
      {"IDB_LOAD_MANAGER_HEADER", IDB_LOAD_MANAGER_HEADER, 595, 81},
      {"IDB_A318_TOP_VIEW", 160, 568, 118},
      {"IDB_A318_SIDE_VIEW", 161, 568, 118},
      {"IDB_A319_TOP_VIEW", 158, 568, 118},
      {"IDB_A319_SIDE_VIEW", 157, 568, 118},
      {"IDB_A320_TOP_VIEW", 147, 568, 118},
      {"IDB_A320_SIDE_VIEW", 146, 568, 118},
      {"IDB_A321_TOP_VIEW", 148, 568, 118},
      {"IDB_A321_SIDE_VIEW", 149, 568, 118},
      {"IDB_ACJ_TOP_VIEW", 156, 568, 118},
      {"IDB_ACJ_SIDE_VIEW", 159, 568, 118},
  };
  const std::string header = Slurp(res / "resource.h");
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    // The whole line must match: one blank between the parts and a bare line feed right after the
    // number. The closing line feed keeps an id such as 15 from matching 156.
    EXPECT_NE(header.find("#define " + std::string(p.name) + " " + std::to_string(p.id) + "\n"), std::string::npos);
    const std::string line = std::string(p.name) + " BITMAP \"";
    const std::size_t at = script.find(line);
    ASSERT_NE(at, std::string::npos);
    // The search text ends with the opening quote, so this is the first character of the file
    // name, which runs up to the next quote. Its four-character extension is cut off further down
    // to find the drawing of the same name.
    const std::size_t from = at + line.size();
    const std::string file = script.substr(from, script.find('"', from) - from);
    // Stored like every picture: a 256-colour palette, 8 bits per pixel.
    EXPECT_EQ(BmpSize(res / file), (std::array<int, 3>{p.width, p.height, 8})) << file;
    // Drawn from a committed vector source.
    EXPECT_TRUE(
        fs::exists(fs::path(FLEET_SOURCE_DIR) / "tools" / "art" / "svg" / (file.substr(0, file.size() - 4) + ".svg")))
        << file;
  }
}

}  // namespace

// --- The zero fuel centre of gravity ----------------------------------------------

namespace {

// The zero fuel CG in % MAC follows the sliders. A wing whose MAC is
// wing_cg_ref_chord 10 ft with its leading edge at the datum: 100000 lb empty
// at -2 ft is 20.0 % MAC; the full forward hold, 7499 lb at +16 ft, moves it
// to (200000 - 119984) / 107499 = 0.744 ft aft of the datum: 7.4 % MAC. A file
// without the wing's geometry says why there is no % MAC.
TEST_F(LoadManagerTest, TheZeroFuelCentreOfGravityFollowsTheSliders) {
  const std::string wing =
      "[airplane_geometry]\r\nwing_area = 1000\r\nwing_span = 100\r\nwing_root_chord = 12\r\n"
      "wing_cg_ref_chord = 10\r\n";
  const std::string weights =
      "[WEIGHT_AND_BALANCE]\r\nempty_weight = 100000\r\nempty_weight_CG_position = -2.0, 0.0, 0.0\r\n"
      "station_load.2 = 0, 16.0, 0.0, 0.0\r\n";
  // The file has a single station line and its load is 0, so the window opens with the empty
  // aircraft alone: 2 ft behind the leading edge on a 10 ft chord is 20 %.
  sim_.Put(kA320, weights + wing);
  Session session;
  Scene& lm = session.When(IDD_A320_LOAD_MANAGER);
  lm.Inspect([](DialogView& v) {
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW_CG), "20.0 % MAC");
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_CG_LIMITS), "no published limits");
    EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW_CG).back, kWhite);
  });
  lm.Press(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, Key::End).Inspect([](DialogView& v) {
    // The full hold of 3402 kg is 7499 whole pounds at 16 ft forward of the datum, which pulls the
    // balance forward and lowers the percentage.
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_FORWARD_WEIGHT), "3402");
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW_CG), "7.4 % MAC");
  });
  // The unit changes nothing of the balance.
  lm.Click(IDC_LOAD_MANAGER_IMPERIAL).Inspect([](DialogView& v) {
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW_CG), "7.4 % MAC");
  });
  lm.Cancel();
  RunFlow(session, aircraft::kA320);

  // The same weights without the wing section. The file is replaced between the two flows, and a
  // second session is used so that the problems of each run are reported separately.
  sim_.Put(kA320, weights);
  Session noWing;
  noWing.When(IDD_A320_LOAD_MANAGER)
      .Inspect([](DialogView& v) {
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW_CG), "no % MAC");
        // When the percentage cannot be formed, the limits line gives the reason by naming a key
        // the file lacks, here the wing area.
        EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_CG_LIMITS), "no wing_area in [airplane_geometry]");
      })
      .Cancel();
  RunFlow(noWing, aircraft::kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
  EXPECT_TRUE(noWing.Problems().empty()) << noWing.LogText();
}

}  // namespace

// --- The maximum zero fuel weight ------------------------------------------------

namespace {

// The A320's maximum zero fuel weight is 61000 kg; an empty A320 of this file
// weighs 42230 kg, and full cabins and holds make 61418 kg.
TEST_F(LoadManagerTest, TheRoomBelowTheMaximumZeroFuelWeightAndItsMark) {
  sim_.Put(kA320, Cfg(93100, 0, 0, 0, 0));
  Session session;
  // Sets all four stations to their end: 12 x 75 = 900, 138 x 75 = 10350, 3402 and 4536 kg, which
  // with the empty 42230 kg make 61418.
  auto fill = [](Scene& s) {
    s.Press(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, Key::End).Press(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, Key::End);
    s.Press(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, Key::End).Press(IDC_LOAD_MANAGER_AFT_TRACKBAR, Key::End);
  };
  Scene& lm = session.When(IDD_A320_LOAD_MANAGER);
  lm.Inspect([](DialogView& v) {
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW), "42230");
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_MAX_ZFW), "61000");
    // The room is the maximum less the zero fuel weight, 61000 - 42230. It turns negative above
    // the limit, and its own colour changes together with that of the zero fuel weight.
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW_ROOM), "18770");
    EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW).back, kDarkBlue);
    EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW_ROOM).back, kPaleGreen);
  });
  fill(lm);
  lm.Inspect([](DialogView& v) {
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW), "61418");
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW_ROOM), "-418");
    EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW).back, kOverLimitRed);
    EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW).text, kWhite);
    EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW_ROOM).back, kLightRed);
  });
  // In pounds the zero fuel weight is formed from the pound totals (61417
  // kg): trunc(61000 x 2.2045855) and trunc(-417 x 2.2045855).
  lm.Click(IDC_LOAD_MANAGER_IMPERIAL).Inspect([](DialogView& v) {
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_MAX_ZFW), "134479");
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW_ROOM), "-919");
  });
  // Back below the limit, the marks go.
  lm.Click(IDC_LOAD_MANAGER_METRIC).Scroll(IDC_LOAD_MANAGER_AFT_TRACKBAR, 80).Inspect([](DialogView& v) {
    // 80 % of 4536 kg is 3628 after cutting, so the zero fuel weight falls to 60510 kg and 490 kg
    // of room are left. The colours must follow each move, in both directions.
    EXPECT_EQ(v.Text(IDC_LOAD_MANAGER_ZFW_ROOM), "490");
    EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW).back, kDarkBlue);
    EXPECT_EQ(v.Colors(IDC_LOAD_MANAGER_ZFW_ROOM).back, kPaleGreen);
  });
  lm.Cancel();
  RunFlow(session, aircraft::kA320);
  EXPECT_TRUE(session.Problems().empty()) << session.LogText();
}

TEST_F(LoadManagerTest, OkAboveTheMaximumZeroFuelWeightAsksOnceWhetherToSaveAnyway) {
  struct Case {
    const char* why;
    int aftPercent;            // 100: above the limit (61418 kg); 80: below (60510 kg)
    // The number of answers is also the number of questions expected, which is checked below.
    std::vector<int> answers;  // one per question the user is asked
    bool saved;
  };
  const Case cases[] = {
      {"below the limit: no question, saved", 80, {}, true},
      {"above, Yes: saved as it is", 100, {ui::kIdYes}, true},
      {"above, No: back in the window; Cancel then saves nothing", 100, {ui::kIdNo}, false},
      {"above, No, then OK again and Yes: asked again, saved", 100, {ui::kIdNo, ui::kIdYes}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempSimFolder sim;
    sim.Put(kA320, Cfg(93100, 0, 0, 0, 0));
    const std::string before = Slurp(sim.Root() / kA320);
    fleetpanel::RunState state;
    Session session;
    Scene& lm = session.When(IDD_A320_LOAD_MANAGER);
    lm.Press(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, Key::End).Press(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, Key::End);
    lm.Press(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, Key::End).Scroll(IDC_LOAD_MANAGER_AFT_TRACKBAR, c.aftPercent);
    // Each answer goes with one press of OK. The presses join the window's scene and the answers
    // are queued separately for the message boxes, so both must be added in the same order.
    for (int answer : c.answers) {
      lm.Ok();
      session.WhenMessageBox("WARNING").Answer(answer);
    }
    // Below the limit there is no question to pair with, so the loop adds no OK and it has to be
    // pressed here.
    if (c.answers.empty()) lm.Ok();
    // After No the window is still open and has to be closed by the script. Where the payload was
    // saved, OK has already closed it.
    if (!c.saved) lm.Cancel();
    RunMenu(session, sim, state, aircraft::kA320);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();

    std::vector<ui::headless::MessageBoxRecord> questions;
    for (const auto& b : session.MessageBoxes())
      if (ui::HasYesAndNo(b.buttons)) questions.push_back(b);
    ASSERT_EQ(questions.size(), c.answers.size());
    for (const auto& q : questions) {
      EXPECT_EQ(q.ownerTemplateId, IDD_A320_LOAD_MANAGER);
      EXPECT_EQ(q.buttons, ui::MessageButtons::YesNoDefaultNo) << "Enter must not save an overweight payload";
      EXPECT_EQ(q.caption, "WARNING");
      EXPECT_EQ(q.icon, ui::MessageIcon::Warning);
      EXPECT_EQ(q.text,
                "The zero fuel weight of this payload, 61418 kg, is above the maximum zero fuel weight of the A320 "
                "(61000 kg, A320-200 WV000) by 418 kg.\n\nSave this payload anyway?");
    }
    // Checks both directions at once: the file must differ after a save and be unchanged without
    // one.
    EXPECT_EQ(Slurp(sim.Root() / kA320) != before, c.saved);
    EXPECT_EQ(state.SavedZfwKg[aircraft::kA320], c.saved ? (c.aftPercent == 100 ? 61418 : 60510) : 0);
  }
}

}  // namespace

// --- The "Load to..." window -------------------------------------------------

namespace {

// What the Load to window is asked: the text typed into each box ("" leaves
// the box empty).
struct Figures {
  std::string passengers;
  // Cargo and target are read in the unit the load manager shows at that moment: 5000 means
  // kilograms in one row and pounds in another. Passengers are a plain count.
  std::string cargo;
  std::string target;
};

// Types FIGURES into the open Load to window.
void TypeFigures(Scene& s, const Figures& f) {
  s.Type(IDC_LOAD_TO_PASSENGERS, f.passengers).Type(IDC_LOAD_TO_CARGO, f.cargo).Type(IDC_LOAD_TO_TARGET_ZFW, f.target);
}

// Everything the load manager shows of a load: every box and gauge, the
// trackbars, the maximum zero fuel weight, the room and the CG.
std::map<int, std::string> EverythingShown(const DialogView& v) {
  std::map<int, std::string> out = Boxes(v);
  for (int id :
       {IDC_LOAD_MANAGER_MAX_ZFW, IDC_LOAD_MANAGER_ZFW_ROOM, IDC_LOAD_MANAGER_ZFW_CG, IDC_LOAD_MANAGER_CG_LIMITS})
    out[id] = v.Text(id);
  for (int id : {IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, IDC_LOAD_MANAGER_ECONOMY_TRACKBAR,
                 IDC_LOAD_MANAGER_FORWARD_TRACKBAR, IDC_LOAD_MANAGER_AFT_TRACKBAR})
    out[id] = std::to_string(v.Trackbar(id).pos);
  // The colour is stored under 100 times the control's id, which is a made-up key, so that it does
  // not overwrite the text of the same box in the map.
  out[IDC_LOAD_MANAGER_ZFW * 100] = ui::ToString(v.Colors(IDC_LOAD_MANAGER_ZFW).back);  // the mark above the maximum
  return out;
}

// The model's answer for REQUEST on TYPE's file below SIM, from its saved
// loads shown in the unit of FACTOR: what the window must apply.
loading::LoadOutcome ModelLoad(const TempSimFolder& sim, int type, float factor, const loading::LoadRequest& request) {
  // Reads the same aircraft.cfg as the window will. It has to be called before the flow runs,
  // because a save changes the loads the placement starts from. The factor sets the unit in which
  // the request is understood.
  const payload::InstalledAircraft installed =
      payload::ReadInstalledAircraft(aircraft::AircraftOf(type), sim.Root().string());
  payload::PayloadState current = installed.saved;
  current.weightFactor = factor;
  return loading::PlaceLoad(loading::ContextOf(installed, current), request);
}

loading::LoadingContext ModelContext(const payload::InstalledAircraft& installed, float factor) {
  // Does the same preparation as ModelLoad for an aircraft that has already been read, for tests
  // that need its limits as well or that place several loads in one context.
  payload::PayloadState current = installed.saved;
  current.weightFactor = factor;
  return loading::ContextOf(installed, current);
}

std::optional<int> FigureOf(const std::string& text) {
  // Only for texts known to hold a number: stoi skips leading blanks and stops at the first
  // character that is not a digit, so " 50 " gives 50, but a sign alone or a number beyond the int
  // range would throw.
  return text.empty() ? std::nullopt : std::optional<int>(std::stoi(text));
}

// Drags the four trackbars to LOAD's positions.
void DragTo(Scene& s, const loading::PlacedLoad& load) {
  // The positions are people and percentages, which do not depend on the unit, so the same call
  // serves rows in kilograms and in pounds.
  s.Scroll(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, load.businessPax)
      .Scroll(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, load.economyPax);
  s.Scroll(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, load.forwardCargoPct)
      .Scroll(IDC_LOAD_MANAGER_AFT_TRACKBAR, load.aftCargoPct);
}

// A load placed in the Load to window shows in the load manager exactly as
// the same load set with the sliders: every box, gauge, total, the room and
// the CG; OK then saves the same file as OK after the sliders, Cancel saves
// nothing.
TEST(LoadTo, SetsTheSlidersAsTheUserWouldAndOkSavesIt) {
  struct Case {
    const char* why;
    int type;
    const char* file;
    bool pounds;
    Figures figures;
    bool ok;  // the load manager's OK (else Cancel)
  };
  // 150 passengers are exactly the 12 and 138 seats of the A320, so that row fills both cabins. No
  // row may end above the maximum zero fuel weight, since the extra question would upset the
  // script; an assertion below guards this.
  const Case cases[] = {
      {"A320 booking of 150 passengers and 3000 kg", aircraft::kA320, kA320, false, {"150", "3000", ""}, true},
      {"the same, then Cancel: the file stays as it was", aircraft::kA320, kA320, false, {"150", "3000", ""}, false},
      {"A320 in pounds: 100 passengers and 5000 lb", aircraft::kA320, kA320, true, {"100", "5000", ""}, true},
      {"A321 to a target ZFW alone: passengers first, then cargo",
       aircraft::kA321,
       kA321,
       false,
       {"", "", "60000"},
       true},
      {"A318 passengers only, typed with spaces: the holds keep the file's load",
       aircraft::kA318,
       kA318,
       false,
       {" 50 ", "", ""},
       true},
      {"ACJ cargo only in pounds: crew and guests kept", aircraft::kACJ, kAcj, true, {"", "2000", ""}, true},
      {"A319 passengers and a target: cargo makes up the rest",
       aircraft::kA319,
       kA319,
       false,
       {"90", "", "52000"},
       true},
      {"A320 cargo and a target: the passengers make it up",
       aircraft::kA320,
       kA320,
       false,
       {"", "2500", "54000"},
       true},
      {"nothing asked: the load stays as it stands", aircraft::kA320, kA320, false, {"", "", ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Must agree with the unit clicked in the window, or the model would read the typed figures in
    // a different unit from the window.
    const float factor = c.pounds ? payload::kPoundDisplayFactor : payload::kKilogramDisplayFactor;
    const std::string cfg = Cfg(93100, 661, 3307, 1100, 900);  // a load every type can hold

    // Through the Load to window.
    TempSimFolder viaLoadTo;
    viaLoadTo.Put(c.file, cfg);
    // Worked out before any window opens, while the file still holds the original loads; after OK
    // the starting point would be a different one.
    const loading::LoadOutcome model =
        ModelLoad(viaLoadTo, c.type, factor,
                  {FigureOf(c.figures.passengers), FigureOf(c.figures.cargo), FigureOf(c.figures.target)});
    ASSERT_TRUE(model.load) << model.refusal;
    ASSERT_FALSE(model.load->aboveMaxZeroFuelWeight) << "a row above the maximum would be asked about";
    std::map<int, std::string> applied;
    {
      // The inner block ends this session before the comparison run with the sliders starts its
      // own.
      Session session;
      Scene& lm = session.When(IdsOf(c.type).dialog);
      if (c.pounds) lm.Click(IDC_LOAD_MANAGER_IMPERIAL);
      // The click opens a modal window, so the next action of this scene is played only after the
      // Load to window has closed. The inspection therefore sees the placed load, before OK or
      // Cancel closes the load manager.
      lm.Click(IDC_LOAD_MANAGER_LOAD_TO).Inspect([&](DialogView& v) { applied = EverythingShown(v); });
      lm.Click(c.ok ? ui::kIdOk : ui::kIdCancel);
      // This scene is scripted after the load manager's closing click but is played in the middle
      // of it. Scenes are matched to windows by template, so the order of scripting across
      // different windows does not matter.
      Scene& to = session.When(IDD_LOAD_TO);
      to.Inspect([&](DialogView& v) {
        EXPECT_EQ(v.Caption(), "Load To");
        for (int id : {IDC_LOAD_TO_PASSENGERS, IDC_LOAD_TO_CARGO, IDC_LOAD_TO_TARGET_ZFW})
          EXPECT_EQ(v.Text(id), "") << id;
        EXPECT_EQ(v.Text(IDC_LOAD_TO_CARGO_UNIT), c.pounds ? "lb" : "kg");
        EXPECT_EQ(v.Text(IDC_LOAD_TO_ZFW_UNIT), c.pounds ? "lb" : "kg");
        EXPECT_EQ(v.Text(IDC_LOAD_TO_NOTE), LoadToRulesNote(c.pounds ? "lb" : "kg"));
        EXPECT_EQ(v.Focus(), IDC_LOAD_TO_PASSENGERS);
        EXPECT_EQ(v.DefaultButton(), ui::kIdOk);
      });
      TypeFigures(to, c.figures);
      to.Ok();
      fleetpanel::RunState state;
      RunMenu(session, viaLoadTo, state, c.type);
      EXPECT_TRUE(session.Problems().empty()) << session.LogText();
      const bool opened = std::any_of(session.Opened().begin(), session.Opened().end(), [&](const auto& o) {
        return o.templateId == IDD_LOAD_TO && o.ownerTemplateId == IdsOf(c.type).dialog;
      });
      EXPECT_TRUE(opened) << "owned by the load manager";
    }
    // The model's load is the one applied.
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_BUSINESS_TRACKBAR], std::to_string(model.load->businessPax));
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_ECONOMY_TRACKBAR], std::to_string(model.load->economyPax));
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_FORWARD_TRACKBAR], std::to_string(model.load->forwardCargoPct));
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_AFT_TRACKBAR], std::to_string(model.load->aftCargoPct));
    // The model's weight is compared in the unit on display, so the pound rows check the
    // conversion as well.
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_ZFW], std::to_string(model.load->zfw));

    // The same load with the sliders.
    TempSimFolder viaSliders;
    // A second folder with the same starting file, so that the slider run does not build on what
    // the first run saved.
    viaSliders.Put(c.file, cfg);
    std::map<int, std::string> dragged;
    {
      Session session;
      Scene& lm = session.When(IdsOf(c.type).dialog);
      if (c.pounds) lm.Click(IDC_LOAD_MANAGER_IMPERIAL);
      DragTo(lm, *model.load);
      lm.Inspect([&](DialogView& v) { dragged = EverythingShown(v); });
      lm.Click(c.ok ? ui::kIdOk : ui::kIdCancel);
      fleetpanel::RunState state;
      RunMenu(session, viaSliders, state, c.type);
      EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    }
    EXPECT_EQ(applied, dragged);
    const std::string saved = Slurp(viaLoadTo.Root() / c.file);
    // Compares whole files, which also covers the stations that were not asked about and therefore
    // have to be kept or rewritten in the same way on both paths.
    EXPECT_EQ(saved, Slurp(viaSliders.Root() / c.file));
    if (!c.ok) {
      EXPECT_EQ(saved, cfg) << "Cancel leaves the file byte for byte";
    }
  }
}

// A figure that is not a whole number, or a load the rules refuse, is named
// in an ERROR box over the Load to window, which stays open; Cancel then
// leaves the load manager and the file exactly as they were.
TEST(LoadTo, ARefusalKeepsEverything) {
  struct Case {
    const char* why;
    Figures figures;
    int badBox;  // the box named and focused; 0: the rules refuse the load
  };
  // The refused figures lie just or far outside what the A320 takes: 151 is one more than its 150
  // seats, 99999 kg exceeds the holds' 3402 + 4536 = 7938 kg, 1000 kg is below the 42230 kg of the
  // empty aircraft, and 90000 kg is above the 61418 kg of a full one. A count of -5 is a whole
  // number, so it passes the reading and is refused by the rules.
  const Case cases[] = {
      {"letters in Passengers", {"12a", "", ""}, IDC_LOAD_TO_PASSENGERS},
      {"a sign alone", {"-", "3000", ""}, IDC_LOAD_TO_PASSENGERS},
      {"a fraction in Cargo (Passengers fine)", {"100", "3000.5", ""}, IDC_LOAD_TO_CARGO},
      {"a grouping comma in Target ZFW", {"", "", "56,000"}, IDC_LOAD_TO_TARGET_ZFW},
      {"ten digits: may be beyond the int range", {"", "", "9999999999"}, IDC_LOAD_TO_TARGET_ZFW},
      {"more passengers than seats", {"151", "", ""}, 0},
      {"a negative count", {"-5", "", ""}, 0},
      {"more cargo than the holds take", {"", "99999", ""}, 0},
      {"a target below the aircraft weight", {"", "", "1000"}, 0},
      {"a target above what the stations carry", {"", "", "90000"}, 0},
      {"all three figures at once", {"150", "3000", "60000"}, 0},
  };
  const char* const names[] = {"Passengers", "Cargo", "Target ZFW"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempSimFolder sim;
    const std::string cfg = Cfg(93100, 1984, 19183, 3300, 4200);
    sim.Put(kA320, cfg);
    std::string expected;
    if (c.badBox != 0) {
      const std::string typed[] = {c.figures.passengers, c.figures.cargo, c.figures.target};
      // Relies on the three box ids being consecutive numbers in the order Passengers, Cargo,
      // Target ZFW, the same order as in the two arrays.
      const int index = c.badBox - IDC_LOAD_TO_PASSENGERS;
      expected = NotAWholeNumberMessage(names[index], typed[index]);
    } else {
      // Only rows with readable figures get here; the texts in the other rows include some that
      // stoi cannot convert.
      const loading::LoadOutcome model =
          ModelLoad(sim, aircraft::kA320, payload::kKilogramDisplayFactor,
                    {FigureOf(c.figures.passengers), FigureOf(c.figures.cargo), FigureOf(c.figures.target)});
      ASSERT_FALSE(model.load);
      expected = model.refusal;
    }
    ASSERT_FALSE(expected.empty());

    Session session;
    std::map<int, std::string> before, after;
    Scene& lm = session.When(IDD_A320_LOAD_MANAGER);
    // The two looks stand on either side of the click, so the whole visit to the Load to window,
    // with its refusal and its Cancel, lies between them.
    lm.Inspect([&](DialogView& v) { before = EverythingShown(v); }).Click(IDC_LOAD_MANAGER_LOAD_TO);
    lm.Inspect([&](DialogView& v) { after = EverythingShown(v); }).Cancel();
    Scene& to = session.When(IDD_LOAD_TO);
    TypeFigures(to, c.figures);
    // The inspection belongs to the same scene as OK, so it is played in the window that OK has
    // left open, after the error box has been dismissed.
    to.Ok().Inspect([&](DialogView& v) {
      EXPECT_TRUE(v.IsOpen());
      if (c.badBox != 0) {
        EXPECT_EQ(v.Focus(), c.badBox) << "the focus goes back to the box";
        // A figure that cannot be read is reported in the box and by the focus, and the note goes
        // on showing the rules. A refusal by the rules replaces the note.
        EXPECT_EQ(v.Text(IDC_LOAD_TO_NOTE), LoadToRulesNote("kg"));
      } else {
        EXPECT_EQ(v.Text(IDC_LOAD_TO_NOTE), expected) << "the note keeps the last refusal";
      }
    });
    to.Cancel();
    fleetpanel::RunState state;
    RunMenu(session, sim, state, aircraft::kA320);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();

    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    const ui::headless::MessageBoxRecord& box = session.MessageBoxes()[0];
    EXPECT_EQ(box.ownerTemplateId, IDD_LOAD_TO);
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_EQ(box.icon, ui::MessageIcon::Error);
    EXPECT_EQ(box.text, expected);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Slurp(sim.Root() / kA320), cfg);
  }
}

// Random fills Passengers and Cargo with the model's draw for the seed the
// note shows (a fresh one each time), clears Target ZFW, and OK places the
// drawn load.
TEST(LoadTo, RandomFillsTheBoxesWithTheDrawOfTheSeedShown) {
  for (bool pounds : {false, true}) {
    SCOPED_TRACE(pounds ? "pounds" : "kilograms");
    const float factor = pounds ? payload::kPoundDisplayFactor : payload::kKilogramDisplayFactor;
    const std::string unit = pounds ? "lb" : "kg";
    TempSimFolder sim;
    sim.Put(kA321, Cfg(93100, 0, 0, 0, 0));
    const payload::InstalledAircraft installed =
        payload::ReadInstalledAircraft(aircraft::AircraftOf(aircraft::kA321), sim.Root().string());
    const loading::LoadingContext context = ModelContext(installed, factor);

    std::vector<loading::RandomLoad> draws;
    auto look = [&](DialogView& v) {
      const std::string note = v.Text(IDC_LOAD_TO_NOTE);
      // The seed is taken from the note the user sees, and drawing again from it must give the
      // same load. The offset of 5 skips "seed ", and stoul stops by itself at the first character
      // after the number. The assertion leaves only this lambda; the count of draws checked later
      // shows that a look was cut short.
      const std::size_t at = note.find("seed ");
      ASSERT_NE(at, std::string::npos) << note;
      const loading::RandomLoad drawn =
          loading::DrawRandomLoad(context, static_cast<std::uint32_t>(std::stoul(note.substr(at + 5))));
      EXPECT_EQ(note, RandomLoadNote(drawn, unit));
      EXPECT_EQ(v.Text(IDC_LOAD_TO_PASSENGERS), std::to_string(drawn.passengers));
      EXPECT_EQ(v.Text(IDC_LOAD_TO_CARGO), std::to_string(drawn.cargo));
      EXPECT_EQ(v.Text(IDC_LOAD_TO_TARGET_ZFW), "");
      draws.push_back(drawn);
    };
    std::map<int, std::string> applied;
    Session session;
    Scene& lm = session.When(IDD_A321_LOAD_MANAGER);
    if (pounds) lm.Click(IDC_LOAD_MANAGER_IMPERIAL);
    lm.Click(IDC_LOAD_MANAGER_LOAD_TO).Inspect([&](DialogView& v) { applied = EverythingShown(v); }).Cancel();
    // A target is typed first, so that the empty box after the draw proves that Random clears it.
    // Left in place, it would be a third figure, which the rules refuse.
    session.When(IDD_LOAD_TO)
        .Type(IDC_LOAD_TO_TARGET_ZFW, "60000")
        .Click(IDC_LOAD_TO_RANDOM)
        .Inspect(look)
        .Click(IDC_LOAD_TO_RANDOM)
        .Inspect(look)
        .Ok();
    fleetpanel::RunState state;
    RunMenu(session, sim, state, aircraft::kA321);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws[0].seed, draws[1].seed) << "a fresh seed for each draw";
    // OK comes after the second click, so the second draw is the one that must have been placed;
    // the first serves to show that the seed changes.
    const loading::LoadOutcome placed = loading::PlaceLoad(context, draws[1].Request());
    ASSERT_TRUE(placed.load) << placed.refusal;
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_BUSINESS_TRACKBAR], std::to_string(placed.load->businessPax));
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_ECONOMY_TRACKBAR], std::to_string(placed.load->economyPax));
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_FORWARD_TRACKBAR], std::to_string(placed.load->forwardCargoPct));
    EXPECT_EQ(applied[IDC_LOAD_MANAGER_AFT_TRACKBAR], std::to_string(placed.load->aftCargoPct));
    EXPECT_TRUE(session.MessageBoxes().empty()) << "a random load stays within the maximum zero fuel weight";
  }
}

// A load above the maximum zero fuel weight is placed only after Yes to the
// question the load manager's OK asks; No is its default, so Enter keeps the
// Load to window open. After that Yes, the load manager's OK saves the same
// load without asking again; a load changed afterwards is asked about again.
TEST(LoadTo, AboveTheMaximumZeroFuelWeightOnlyAfterYesAndAskedOnce) {
  struct Case {
    const char* why;
    // The answers are used up in order: the first goes to the Load to window and the second, if
    // any, to the load manager.
    std::vector<int> answers;          // to the questions, in order; none: each ends with its default
    // A nullptr means that nothing was placed and the load manager is just cancelled.
    std::function<void(Scene&)> then;  // in the load manager after the Load to window
    int questions;                     // asked in all (the Load to window's first)
    bool applied;
    bool saved;
  };
  const auto ok = [](Scene& s) { s.Ok(); };
  const Case cases[] = {
      {"Enter on the question: No, the default; the window stays open", {}, nullptr, 1, false, false},
      {"No: the window stays open, nothing placed", {ui::kIdNo}, nullptr, 1, false, false},
      {"Yes: placed; the load manager's OK saves without a second question", {ui::kIdYes}, ok, 1, true, true},
      {"Yes, then one passenger fewer: still above, OK asks again",
       {ui::kIdYes, ui::kIdYes},
       [](Scene& s) { s.Press(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, Key::Left).Ok(); },
       2,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempSimFolder sim;
    const std::string cfg = Cfg(93100, 0, 0, 0, 0);
    sim.Put(kA320, cfg);
    const payload::InstalledAircraft installed =
        payload::ReadInstalledAircraft(aircraft::AircraftOf(aircraft::kA320), sim.Root().string());
    // A target of 61400 kg lies between the maximum of 61000 and the 61418 of a full A320, so it
    // can be placed but has to be confirmed. One passenger fewer takes off 75 kg, which still
    // leaves the load above the maximum, as the last row needs.
    const loading::LoadOutcome model = loading::PlaceLoad(ModelContext(installed, payload::kKilogramDisplayFactor),
                                                          {std::nullopt, std::nullopt, 61400});
    ASSERT_TRUE(model.load) << model.refusal;
    ASSERT_TRUE(model.load->aboveMaxZeroFuelWeight);

    Session session;
    std::map<int, std::string> before, after;
    Scene& lm = session.When(IDD_A320_LOAD_MANAGER);
    lm.Inspect([&](DialogView& v) { before = EverythingShown(v); }).Click(IDC_LOAD_MANAGER_LOAD_TO);
    lm.Inspect([&](DialogView& v) { after = EverythingShown(v); });
    if (c.then) {
      c.then(lm);
    } else {
      lm.Cancel();
    }
    Scene& to = session.When(IDD_LOAD_TO);
    // Enter presses the window's default button, OK, which raises the question. Where the row
    // queues no answer, the question ends with its own default, No.
    to.Type(IDC_LOAD_TO_TARGET_ZFW, "61400").Enter();
    // When the load was not placed, the window has to be still open and the script closes it.
    // After Yes it has closed by itself, and a further action would find no window.
    if (!c.applied) to.Inspect([](DialogView& v) { EXPECT_TRUE(v.IsOpen()); }).Cancel();
    for (int answer : c.answers) session.WhenMessageBox("WARNING").Answer(answer);
    fleetpanel::RunState state;
    RunMenu(session, sim, state, aircraft::kA320);
    EXPECT_TRUE(session.Problems().empty()) << session.LogText();

    std::vector<ui::headless::MessageBoxRecord> questions;
    for (const auto& b : session.MessageBoxes())
      if (ui::HasYesAndNo(b.buttons)) questions.push_back(b);
    ASSERT_EQ(questions.size(), static_cast<std::size_t>(c.questions));
    EXPECT_EQ(questions[0].ownerTemplateId, IDD_LOAD_TO);
    EXPECT_EQ(questions[0].caption, "WARNING");
    EXPECT_EQ(questions[0].icon, ui::MessageIcon::Warning);
    // The text is built from the model's kilogram weight and the limits read from the same file,
    // so it checks the figures in the question as well as its wording.
    EXPECT_EQ(questions[0].text, OverMaxZeroFuelWeightQuestion(aircraft::AircraftOf(aircraft::kA320), installed.limits,
                                                               model.load->zfwKg, payload::kKilogramDisplayFactor));
    for (const auto& q : questions) EXPECT_EQ(q.buttons, ui::MessageButtons::YesNoDefaultNo);
    if (c.questions > 1) {
      EXPECT_EQ(questions[1].ownerTemplateId, IDD_A320_LOAD_MANAGER);
    }
    if (c.applied) {
      EXPECT_EQ(after[IDC_LOAD_MANAGER_ZFW], std::to_string(model.load->zfw));
      // The second look is taken before the row's last actions, so in the row with one passenger
      // fewer it still shows the load as it was placed.
      EXPECT_EQ(after[IDC_LOAD_MANAGER_ECONOMY_TRACKBAR], std::to_string(model.load->economyPax));
    } else {
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(Slurp(sim.Root() / kA320) != cfg, c.saved);
  }
}

// The figures a box takes: blank is not given; a whole number with spaces
// around it is that number; anything else is refused by name.
TEST(LoadTo, ABoxReadsAWholeNumberOrNothing) {
  struct Case {
    const char* text;
    bool wholeNumber;
    std::optional<int> value;
  };
  // What limits a number is its value and not its length: twelve digits with leading zeros are
  // accepted as 42, while 2147483648 is one more than a 32-bit int can hold and is refused. Blanks
  // are allowed around the number but not within it.
  const Case cases[] = {
      {"", true, std::nullopt},
      {"   ", true, std::nullopt},
      {"150", true, 150},
      {" 150\t", true, 150},
      {"+7", true, 7},
      {"-5", true, -5},
      {"000000000042", true, 42},
      {"999999999", true, 999999999},
      {"2147483648", false, std::nullopt},
      {"1 50", false, std::nullopt},
      {"3,000", false, std::nullopt},
      {"3000.0", false, std::nullopt},
      {"12a", false, std::nullopt},
      {"-", false, std::nullopt},
      {"--5", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // A blank box and a refused text both come back without a value and differ only in
    // wholeNumber, so a caller has to look at that before it treats a figure as not given.
    const LoadFigure figure = ReadLoadFigure(c.text);
    EXPECT_EQ(figure.wholeNumber, c.wholeNumber);
    EXPECT_EQ(figure.value, c.value);
  }
  EXPECT_EQ(NotAWholeNumberMessage("Cargo", "3,000"),
            "The Cargo box holds \"3,000\", which is not a whole number.\nType a whole number, such as 150 or 3000, or "
            "leave the box empty.");
}

}  // namespace
