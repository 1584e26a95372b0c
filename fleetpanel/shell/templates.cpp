// The templates of the main menu and the aircraft selector, as data.
#include "fleetpanel/shell/app.h"

namespace shell {

using namespace ui;

const DialogTemplate& MainMenuTemplate() {
  // The four tool buttons show only their banners (450 x 69 pixels); the
  // fourth one's caption repeats "Fuel Planner" although its banner reads
  // Key Config.
  static const DialogTemplate t{
      .id = IDD_MAIN_MENU,
      .caption = "FS9 Vantor Config",
      .cx = 319,
      .cy = 227,
      .style = kDlgStandard | kDlgAppWindow | kDlgMinimizeBox,
      .font = FontSpec{},
      .controls =
          {
              PushButton(IDC_MENU_CONFIGURATION, "Aircraft Configuration", 7, 7, 305, 42,
                         kGroup | kTabStop | kBitmapOnly),
              PushButton(IDC_MENU_LOAD_MANAGER, "Load Manager", 7, 55, 305, 42, kTabStop | kBitmapOnly),
              PushButton(IDC_MENU_FUEL_PLANNER, "Fuel Planner", 7, 104, 305, 42, kTabStop | kBitmapOnly),
              PushButton(IDC_MENU_KEY_CONFIG, "Fuel Planner", 7, 153, 305, 42, kTabStop | kBitmapOnly),
              PushButton(kIdCancel, "Exit", 7, 204, 305, 16, kTabStop),
          },
  };
  return t;
}

const DialogTemplate& AircraftSelectorTemplate() {
  // One radio group drawn as push buttons with pictures (200 x 65 pixels):
  // the one clicked last stays pressed.
  constexpr std::uint32_t kAircraft = kPushLike | kBitmapOnly;
  static const DialogTemplate t{
      .id = IDD_AIRCRAFT_SELECTOR,
      .caption = "Aircraft Selector",
      .cx = 154,
      .cy = 277,
      .style = kDlgStandard,
      .font = FontSpec{},
      .controls =
          {
              AutoRadioButton(IDC_SELECT_A318, "A318", 7, 7, 140, 46, kGroup | kTabStop | kAircraft),
              AutoRadioButton(IDC_SELECT_A319, "A319", 7, 56, 140, 46, kAircraft),
              AutoRadioButton(IDC_SELECT_A320, "A320", 7, 105, 140, 46, kAircraft),
              AutoRadioButton(IDC_SELECT_A321, "A321", 7, 155, 140, 46, kAircraft),
              AutoRadioButton(IDC_SELECT_ACJ, "ACJ", 7, 205, 140, 46, kAircraft),
              PushButton(kIdCancel, "Select an aircraft...", 7, 256, 140, 14, kGroup | kTabStop),
          },
  };
  return t;
}

}  // namespace shell
