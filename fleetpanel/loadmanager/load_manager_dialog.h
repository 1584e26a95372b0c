// The load manager window: one dialog class, CLoadManager, for the five
// aircraft types. Four trackbars set the two cabin zones and the two holds;
// the boxes show counts, percentages and weights in kilograms or pounds, and
// four gauges over the aircraft's top and side views show the cabins and the
// holds filling up. The dialog only edits the payload; the menu's flow saves
// it after OK (SaveAircraftPayload).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fleetpanel/loadmanager/load_manager_messages.h"
#include "fleetpanel/payload/installed_aircraft.h"
#include "fleetpanel/state/run_state.h"
#include "ui/dialog.h"
#include "ui/palette.h"

namespace loadmanager {

using aircraft::kA318;
using aircraft::kA319;
using aircraft::kA320;
using aircraft::kA321;
using aircraft::kACJ;
using payload::PayloadSaveResult;
using payload::PayloadState;

// Dialog templates, one per type (the same controls, each with its own size
// and gauge places); the aircraft table names them.
using aircraft::IDD_A318_LOAD_MANAGER;
using aircraft::IDD_A319_LOAD_MANAGER;
using aircraft::IDD_A320_LOAD_MANAGER;
using aircraft::IDD_A321_LOAD_MANAGER;
using aircraft::IDD_ACJ_LOAD_MANAGER;

// Controls, the same ids in all five templates.
inline constexpr int IDC_LOAD_MANAGER_BUSINESS_TRACKBAR = 1018;  // row 1: first cabin zone
inline constexpr int IDC_LOAD_MANAGER_ECONOMY_TRACKBAR = 1010;   // row 2: second cabin zone
inline constexpr int IDC_LOAD_MANAGER_FORWARD_TRACKBAR = 1013;   // row 3: forward hold, percent
inline constexpr int IDC_LOAD_MANAGER_AFT_TRACKBAR = 1014;       // row 4: aft hold, percent
inline constexpr int IDC_LOAD_MANAGER_BUSINESS_COUNT = 1012;
inline constexpr int IDC_LOAD_MANAGER_ECONOMY_COUNT = 1015;
inline constexpr int IDC_LOAD_MANAGER_FORWARD_PERCENT = 1016;
inline constexpr int IDC_LOAD_MANAGER_AFT_PERCENT = 1017;
inline constexpr int IDC_LOAD_MANAGER_BUSINESS_WEIGHT = 1019;
inline constexpr int IDC_LOAD_MANAGER_ECONOMY_WEIGHT = 1020;
inline constexpr int IDC_LOAD_MANAGER_FORWARD_WEIGHT = 1021;
inline constexpr int IDC_LOAD_MANAGER_AFT_WEIGHT = 1022;
inline constexpr int IDC_LOAD_MANAGER_PAX_WEIGHT = 1028;
inline constexpr int IDC_LOAD_MANAGER_CARGO_WEIGHT = 1029;
inline constexpr int IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT = 1035;
inline constexpr int IDC_LOAD_MANAGER_ZFW = 1030;
inline constexpr int IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE = 1025;  // over the top view
inline constexpr int IDC_LOAD_MANAGER_REAR_CABIN_GAUGE = 1026;
inline constexpr int IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE = 1033;  // over the side view
inline constexpr int IDC_LOAD_MANAGER_AFT_HOLD_GAUGE = 1034;
inline constexpr int IDC_LOAD_MANAGER_TOP_VIEW = 1024;
inline constexpr int IDC_LOAD_MANAGER_SIDE_VIEW = 1027;
inline constexpr int IDC_LOAD_MANAGER_METRIC = 1031;
inline constexpr int IDC_LOAD_MANAGER_IMPERIAL = 1032;
// Beside the zero fuel weight: the maximum zero fuel weight and the room left
// below it (negative, and marked with the zero fuel weight, when above).
inline constexpr int IDC_LOAD_MANAGER_MAX_ZFW = 1036;
inline constexpr int IDC_LOAD_MANAGER_ZFW_ROOM = 1037;
// Right of them, below the unit: the zero fuel centre of gravity in % MAC,
// live with the sliders and marked when outside its limits, and the limits
// it is held against (or why there is no verdict).
inline constexpr int IDC_LOAD_MANAGER_ZFW_CG = 1038;
inline constexpr int IDC_LOAD_MANAGER_CG_LIMITS = 1039;
// In the payload group above the trackbars: opens the "Load to..." window.
inline constexpr int IDC_LOAD_MANAGER_LOAD_TO = 1040;

// Colours of the boxes and gauges: ui/palette.h.

// The font of the zero-fuel-weight box.
inline const ui::FontSpec kZfwFont{"Tahoma", 9, 700};

// A rectangle in dialog units.
struct DluRect {
  int x, y, cx, cy;
};

// What differs between the five templates.
struct LoadManagerLayout {
  int templateId;
  int cx, cy;  // dialog size
  // Template 131 shows the pax-weight and ZFW totals in read-only boxes
  // rather than in bordered texts.
  bool totalsInBoxes;
  DluRect forwardCabinGauge;  // 1025
  DluRect rearCabinGauge;     // 1026
  DluRect forwardHoldGauge;   // 1033
  DluRect aftHoldGauge;       // 1034
};

// The layout of TYPE's template.
const LoadManagerLayout& LayoutFor(const aircraft::Aircraft& type);

// The template of TYPE (131, 132, 133, 134 or 143), built once from the
// shared control set and its layout record.
const ui::DialogTemplate& LoadManagerTemplate(const aircraft::Aircraft& type);

// The load manager dialog shared by the five types: the payload of one
// aircraft, its controls, and the refresh after every trackbar movement and
// unit click.
class CLoadManager : public ui::CDialog {
 public:
  // Reads the installed aircraft of TYPE below state.SimRoot once: its files
  // (the installation test), the limits in force and the payload saved in
  // the file its values come from (the main file, else the IAE file). Each
  // recomputation sets state.CurrentZfwKg.
  CLoadManager(ui::CDialog* owner, const aircraft::Aircraft& type, fleetpanel::RunState& state);

  bool IsInstalled() const { return payload_.isInstalled; }
  const payload::InstalledAircraft& Installed() const { return installed_; }

  // The save step after OK: the payload into each of the type's files that
  // exists.
  PayloadSaveResult SavePayload() const;

 protected:
  void DoDataExchange() override;
  // Opening: the shared set-up, the saved payload's loads as the trackbars'
  // positions, and the first refresh.
  bool OnInitDialog() override;
  // The shared control set-up: ranges, the kilogram unit, colours and font.
  void InitLoadManagerControls(int maxBusinessPax, int maxEconomyPax);
  // Boxes and gauges from the trackbar positions, then the weights.
  void SyncPayload(int forwardHoldKg, int aftHoldKg);
  // The weights of the current loads in the current unit.
  void RecomputeAndShow(int forwardHoldKg, int aftHoldKg);
  // The "Load to..." window; a load placed there becomes the trackbars'
  // positions, as if the user had moved them there.
  void OnLoadTo();
  void OnMetric();
  void OnImperial();
  // A zero fuel weight above the maximum asks once whether to save anyway
  // (No, the default, keeps the window open), unless the user already said
  // Yes to that same load in the "Load to..." window.
  void OnOK() override;

 private:
  // The maximum zero fuel weight, the room below it and the marks.
  void ShowRoom();
  // The zero fuel centre of gravity of the loads shown, and its mark.
  void ShowBalance();

  const aircraft::Aircraft& variant_;
  fleetpanel::RunState& state_;
  const payload::InstalledAircraft installed_;
  // Bound in this order: the eleven coloured boxes, then the four gauges.
  std::array<ui::CColorEdit, 11> boxes_;
  std::array<ui::CProgressCtrl, 4> gauges_;
  ui::CColorEdit roomBox_;
  ui::CColorEdit cgBox_;
  PayloadState payload_;
  // The four loads (business, economy, forward %, aft %) of a load above the
  // maximum zero fuel weight that the user accepted in the "Load to..."
  // window; OK does not ask again while the trackbars hold it.
  std::optional<std::array<int, 4>> acceptedAboveMax_;
};

// The five type classes: each passes its own row of the aircraft table (its
// template, labels, limits, hold capacities, pictures and files).
class CA318LoadManager : public CLoadManager {
 public:
  CA318LoadManager(ui::CDialog* owner, fleetpanel::RunState& state);
};
class CA319LoadManager : public CLoadManager {
 public:
  CA319LoadManager(ui::CDialog* owner, fleetpanel::RunState& state);
};
class CA320LoadManager : public CLoadManager {
 public:
  CA320LoadManager(ui::CDialog* owner, fleetpanel::RunState& state);
};
class CA321LoadManager : public CLoadManager {
 public:
  CA321LoadManager(ui::CDialog* owner, fleetpanel::RunState& state);
};
class CACJLoadManager : public CLoadManager {
 public:
  CACJLoadManager(ui::CDialog* owner, fleetpanel::RunState& state);
};

// The window of state.AircraftType, constructed without opening it: its
// files are set up and its installation test done. nullptr for no type.
std::unique_ptr<CLoadManager> MakeLoadManager(ui::CDialog* owner, fleetpanel::RunState& state);

// How a load manager ended: its end code (1 OK, 2 Cancel; ui::kNoWindow when
// no window opened: no type chosen, or not installed) and, after OK, the save
// step's result: which files were written, which failed and the zero-fuel
// weight saved. A type that is not installed says so, with the message the
// menu shows (the folders searched).
struct LoadManagerResult {
  int endCode = ui::kNoWindow;
  std::optional<PayloadSaveResult> saved;
  bool notInstalled = false;
  std::string notInstalledMessage;
};

// The load manager of state.AircraftType, run modally and owned by OWNER
// when the type is installed; after OK, the payload goes into each of the
// type's files that exists.
LoadManagerResult RunLoadManager(ui::CDialog* owner, fleetpanel::RunState& state);

}  // namespace loadmanager
