// The configurator's dialog templates, as data for the dialog layer.
#pragma once

#include "ui/template.h"

namespace res {

// Template 101: the main menu "FS9 Vantor Config".
const ui::DialogTemplate& MainMenuDialog();
// Template 129: the aircraft selector.
const ui::DialogTemplate& AircraftSelectorDialog();

}  // namespace res
