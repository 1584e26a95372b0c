// Checks of a dialog template's layout as properties of the whole template,
// not as its numbers: which controls a group box frames, controls lying
// inside the dialog, and controls that cover one another; and the list of
// every window the programs have, for the checks that hold for all of them.
// The sizes in pixels are checked on the real windows under Wine.
#pragma once

#include <string>
#include <vector>

#include "fleetpanel/aircraft/aircraft.h"
#include "fleetpanel/fuel/balance_chart_dialog.h"
#include "fleetpanel/fuel/fuel_planner_dialog.h"
#include "fleetpanel/fuel/loadsheet_dialog.h"
#include "fleetpanel/keys/key_config_dialog.h"
#include "fleetpanel/loadmanager/load_manager_dialog.h"
#include "fleetpanel/loadmanager/load_to_dialog.h"
#include "fleetpanel/settings/configuration_dialog.h"
#include "fleetpanel/shell/app.h"
#include "gaugepatcher/installer_dialog.h"
#include "ui/template.h"

namespace testsupport {

// The template of every window of the configurator and of the upgrade
// installer: the load manager once for each aircraft type.
inline std::vector<const ui::DialogTemplate*> EveryTemplate() {
  std::vector<const ui::DialogTemplate*> all = {
      &shell::MainMenuTemplate(),     &shell::AircraftSelectorTemplate(), &fuel::FuelPlannerTemplate(),
      &fuel::LoadsheetTemplate(),     &settings::ConfigurationTemplate(), &keys::KeyConfigTemplate(),
      &keys::KeyAssignerTemplate(),   &gaugepatcher::InstallerTemplate(), &fuel::BalanceChartTemplate(),
      &loadmanager::LoadToTemplate(),
  };
  for (const aircraft::Aircraft& a : aircraft::kAircraft)
    all.push_back(&loadmanager::LoadManagerTemplate(aircraft::AircraftOf(a.aircraftType)));
  return all;
}

// The part of C always on screen. A drop-down list's height in its template
// is that of its open list, which may reach over the controls below and
// beyond the dialog; closed, it shows its selection field, one line of the
// dialog's font within its frame (as high as an edit box of one line).
inline ui::ControlTemplate Shown(const ui::ControlTemplate& c) {
  ui::ControlTemplate shown = c;
  if (c.kind == ui::ControlKind::ComboBox && shown.cy > 14) shown.cy = 14;
  return shown;
}

// INNER lies wholly within OUTER.
inline bool Inside(const ui::ControlTemplate& inner, const ui::ControlTemplate& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}

// The controls that the group box captioned CAPTION frames, in template
// order; empty without such a group box.
inline std::vector<const ui::ControlTemplate*> InGroup(const ui::DialogTemplate& t, const std::string& caption) {
  const ui::ControlTemplate* group = nullptr;
  for (const ui::ControlTemplate& c : t.controls) {
    if (c.kind == ui::ControlKind::GroupBox && c.text == caption) group = &c;
  }
  std::vector<const ui::ControlTemplate*> framed;
  if (group == nullptr) return framed;
  for (const ui::ControlTemplate& c : t.controls) {
    if (&c != group && Inside(Shown(c), *group)) framed.push_back(&c);
  }
  return framed;
}

// The ids of CONTROLS that have one, in order.
inline std::vector<int> IdsOf(const std::vector<const ui::ControlTemplate*>& controls) {
  std::vector<int> ids;
  for (const ui::ControlTemplate* c : controls) {
    if (c->id != ui::kIdStatic) ids.push_back(c->id);
  }
  return ids;
}

// The captions of the static texts among CONTROLS, in order.
inline std::vector<std::string> LabelsOf(const std::vector<const ui::ControlTemplate*>& controls) {
  std::vector<std::string> labels;
  for (const ui::ControlTemplate* c : controls) {
    if (c->kind == ui::ControlKind::Text && c->id == ui::kIdStatic) labels.push_back(c->text);
  }
  return labels;
}

// How the user would tell a control apart in a failure message.
inline std::string NameOf(const ui::ControlTemplate& c) {
  return std::string(ui::ToString(c.kind)) + " " + std::to_string(c.id) + (c.text.empty() ? "" : " \"" + c.text + "\"");
}

// The controls that reach beyond the dialog's client area.
inline std::vector<std::string> OutsideTheDialog(const ui::DialogTemplate& t) {
  std::vector<std::string> outside;
  for (const ui::ControlTemplate& control : t.controls) {
    const ui::ControlTemplate c = Shown(control);
    if (c.x < 0 || c.y < 0 || c.x + c.cx > t.cx || c.y + c.cy > t.cy) outside.push_back(NameOf(c));
  }
  return outside;
}

// Pairs of controls that cover part of one another. Group boxes frame other
// controls and pictures carry the controls laid over them on purpose, so
// neither counts.
inline std::vector<std::string> Overlapping(const ui::DialogTemplate& t) {
  auto counts = [](const ui::ControlTemplate& c) {
    return c.kind != ui::ControlKind::GroupBox && c.kind != ui::ControlKind::Picture;
  };
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    const ui::ControlTemplate a = Shown(t.controls[i]);
    if (!counts(a)) continue;
    for (std::size_t j = i + 1; j < t.controls.size(); ++j) {
      const ui::ControlTemplate b = Shown(t.controls[j]);
      if (!counts(b)) continue;
      if (a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy)
        pairs.push_back(NameOf(a) + " and " + NameOf(b));
    }
  }
  return pairs;
}

}  // namespace testsupport
