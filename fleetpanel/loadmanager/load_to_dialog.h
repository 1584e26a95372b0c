// The load manager's "Load to..." window: a passenger count, a cargo weight
// and a target zero fuel weight (any of them), or a random load, placed by
// the loading model. The window only asks and places; the load manager sets
// its trackbars to the placed load, and nothing is written before its OK.
#pragma once

#include <optional>

#include "fleetpanel/payload/installed_aircraft.h"
#include "fleetpanel/payload/loading.h"
#include "ui/dialog.h"

namespace loadmanager {

inline constexpr int IDD_LOAD_TO = 176;

inline constexpr int IDC_LOAD_TO_PASSENGERS = 1041;
inline constexpr int IDC_LOAD_TO_CARGO = 1042;
inline constexpr int IDC_LOAD_TO_TARGET_ZFW = 1043;
inline constexpr int IDC_LOAD_TO_SEATS = 1044;       // "of 174 seats", beside the passengers
inline constexpr int IDC_LOAD_TO_CARGO_UNIT = 1045;  // the load manager's unit, "kg" or "lb"
inline constexpr int IDC_LOAD_TO_ZFW_UNIT = 1046;
inline constexpr int IDC_LOAD_TO_RANDOM = 1047;
inline constexpr int IDC_LOAD_TO_NOTE = 1048;  // the rules in brief, the random draw or the last refusal

// The window's template (built once).
const ui::DialogTemplate& LoadToTemplate();

// How the window ended: its end code (ui::kIdOk or ui::kIdCancel) and, after
// OK, the load placed. A load above the maximum zero fuel weight comes back
// only when the user said Yes to the question about it.
struct LoadToResult {
  int endCode = ui::kNoWindow;
  std::optional<loading::PlacedLoad> load;
};

// Opens the window over OWNER for INSTALLED with CURRENT as the load that
// stands (the load manager's loads and unit). The boxes open empty: an empty
// box keeps its part of the load as it stands.
LoadToResult RunLoadTo(ui::CDialog* owner, const payload::InstalledAircraft& installed,
                       const payload::PayloadState& current);

}  // namespace loadmanager
