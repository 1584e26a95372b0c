#include "fleetpanel/loadmanager/load_manager_dialog.h"

#include "fleetpanel/loadmanager/load_to_dialog.h"

namespace loadmanager {

using namespace ui::palette;

namespace {

// The rows in refresh order: trackbar, its count or percent box, its gauge.
struct Row {
  int trackbar;
  int box;
  int gauge;
};
constexpr std::array<Row, 4> kRows{{
    {IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, IDC_LOAD_MANAGER_BUSINESS_COUNT, IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE},
    {IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, IDC_LOAD_MANAGER_ECONOMY_COUNT, IDC_LOAD_MANAGER_REAR_CABIN_GAUGE},
    {IDC_LOAD_MANAGER_FORWARD_TRACKBAR, IDC_LOAD_MANAGER_FORWARD_PERCENT, IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE},
    {IDC_LOAD_MANAGER_AFT_TRACKBAR, IDC_LOAD_MANAGER_AFT_PERCENT, IDC_LOAD_MANAGER_AFT_HOLD_GAUGE},
}};

// The coloured boxes and the gauges, in the order they are bound.
constexpr std::array<int, 11> kBoxIds{IDC_LOAD_MANAGER_BUSINESS_COUNT, IDC_LOAD_MANAGER_ZFW,
                                      IDC_LOAD_MANAGER_ECONOMY_COUNT,  IDC_LOAD_MANAGER_BUSINESS_WEIGHT,
                                      IDC_LOAD_MANAGER_ECONOMY_WEIGHT, IDC_LOAD_MANAGER_FORWARD_PERCENT,
                                      IDC_LOAD_MANAGER_AFT_PERCENT,    IDC_LOAD_MANAGER_FORWARD_WEIGHT,
                                      IDC_LOAD_MANAGER_AFT_WEIGHT,     IDC_LOAD_MANAGER_PAX_WEIGHT,
                                      IDC_LOAD_MANAGER_CARGO_WEIGHT};
constexpr std::array<int, 4> kGaugeIds{IDC_LOAD_MANAGER_REAR_CABIN_GAUGE, IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE,
                                       IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, IDC_LOAD_MANAGER_AFT_HOLD_GAUGE};

template <std::size_t N>
std::size_t IndexOf(const std::array<int, N>& ids, int id) {
  for (std::size_t i = 0; i < N; ++i)
    if (ids[i] == id) return i;
  return 0;
}

const aircraft::Aircraft& VariantOf(int aircraftType) { return aircraft::AircraftOf(aircraftType); }

unsigned Shown(int value) { return static_cast<unsigned>(value); }

}  // namespace

CLoadManager::CLoadManager(ui::CDialog* owner, const aircraft::Aircraft& type, fleetpanel::RunState& state)
    : ui::CDialog(LoadManagerTemplate(type), owner),
      variant_(type),
      state_(state),
      installed_(payload::ReadInstalledAircraft(type, state.SimRoot)) {
  payload_ = installed_.saved;
  for (int id : {IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, IDC_LOAD_MANAGER_ECONOMY_TRACKBAR,
                 IDC_LOAD_MANAGER_FORWARD_TRACKBAR, IDC_LOAD_MANAGER_AFT_TRACKBAR}) {
    MapCustomDraw(id, [this] { SyncPayload(variant_.payload.forwardHoldKg, variant_.payload.aftHoldKg); });
  }
  MapClicked(IDC_LOAD_MANAGER_LOAD_TO, [this] { OnLoadTo(); });
  MapClicked(IDC_LOAD_MANAGER_METRIC, [this] { OnMetric(); });
  MapClicked(IDC_LOAD_MANAGER_IMPERIAL, [this] { OnImperial(); });
}

void CLoadManager::DoDataExchange() {
  for (std::size_t i = 0; i < kBoxIds.size(); ++i) boxes_[i].Attach(*this, kBoxIds[i]);
  for (std::size_t i = 0; i < kGaugeIds.size(); ++i) gauges_[i].Attach(*this, kGaugeIds[i]);
  roomBox_.Attach(*this, IDC_LOAD_MANAGER_ZFW_ROOM);
  cgBox_.Attach(*this, IDC_LOAD_MANAGER_ZFW_CG);
}

bool CLoadManager::OnInitDialog() {
  ui::CDialog::OnInitDialog();
  InitLoadManagerControls(variant_.payload.maxBusinessPax, variant_.payload.maxEconomyPax);
  // The payload read with the installed aircraft, in kilograms.
  payload_ = installed_.saved;
  // Each load becomes its trackbar's position, which limits it to the range.
  TrackbarSetPos(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, payload_.businessPax, true);
  TrackbarSetPos(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, payload_.economyPax, true);
  TrackbarSetPos(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, payload_.forwardCargoPct, true);
  TrackbarSetPos(IDC_LOAD_MANAGER_AFT_TRACKBAR, payload_.aftCargoPct, true);
  SyncPayload(variant_.payload.forwardHoldKg, variant_.payload.aftHoldKg);
  return true;
}

void CLoadManager::InitLoadManagerControls(int maxBusinessPax, int maxEconomyPax) {
  auto gauge = [this](int id) -> ui::CProgressCtrl& { return gauges_[IndexOf(kGaugeIds, id)]; };
  auto box = [this](int id) -> ui::CColorEdit& { return boxes_[IndexOf(kBoxIds, id)]; };

  TrackbarSetRange(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, 0, maxBusinessPax, true);
  gauge(IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE).SetRange(0, maxBusinessPax);
  gauge(IDC_LOAD_MANAGER_FORWARD_CABIN_GAUGE).SetBarColor(kLightOrange);
  TrackbarSetRange(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, 0, maxEconomyPax, true);
  gauge(IDC_LOAD_MANAGER_REAR_CABIN_GAUGE).SetRange(0, maxEconomyPax);
  gauge(IDC_LOAD_MANAGER_REAR_CABIN_GAUGE).SetBarColor(kLightOrange);
  for (int id : {IDC_LOAD_MANAGER_FORWARD_HOLD_GAUGE, IDC_LOAD_MANAGER_AFT_HOLD_GAUGE}) {
    gauge(id).SetRange(0, 100);
    gauge(id).SetBarColor(kLightGreen);
  }

  // A load manager always opens in kilograms.
  CheckRadioButton(IDC_LOAD_MANAGER_METRIC, IDC_LOAD_MANAGER_IMPERIAL, IDC_LOAD_MANAGER_METRIC);
  payload_.weightFactor = payload::kKilogramDisplayFactor;

  for (int id : {IDC_LOAD_MANAGER_BUSINESS_COUNT, IDC_LOAD_MANAGER_ECONOMY_COUNT})
    box(id).SetBackgroundColor(kLightYellow);
  for (int id : {IDC_LOAD_MANAGER_BUSINESS_WEIGHT, IDC_LOAD_MANAGER_ECONOMY_WEIGHT})
    box(id).SetBackgroundColor(kLightOrange);
  for (int id : {IDC_LOAD_MANAGER_FORWARD_PERCENT, IDC_LOAD_MANAGER_AFT_PERCENT})
    box(id).SetBackgroundColor(kPaleGreen);
  for (int id : {IDC_LOAD_MANAGER_FORWARD_WEIGHT, IDC_LOAD_MANAGER_AFT_WEIGHT}) box(id).SetBackgroundColor(kLightGreen);
  box(IDC_LOAD_MANAGER_PAX_WEIGHT).SetBackgroundColor(kLightOrange);
  box(IDC_LOAD_MANAGER_CARGO_WEIGHT).SetBackgroundColor(kLightGreen);
  box(IDC_LOAD_MANAGER_ZFW).SetBackgroundColor(kDarkBlue);
  box(IDC_LOAD_MANAGER_ZFW).SetForegroundColor(kWhite);
  box(IDC_LOAD_MANAGER_ZFW).SetFont(kZfwFont);

  for (int id : kGaugeIds) gauge(id).SetBkColor(kWhite);
}

void CLoadManager::SyncPayload(int forwardHoldKg, int aftHoldKg) {
  for (const Row& row : kRows) {
    const int pos = TrackbarGetPos(row.trackbar);
    SetDlgItemInt(row.box, Shown(pos));
    ProgressSetPos(row.gauge, pos);
  }
  RecomputeAndShow(forwardHoldKg, aftHoldKg);
}

void CLoadManager::RecomputeAndShow(int forwardHoldKg, int aftHoldKg) {
  payload_.businessPax = TrackbarGetPos(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR);
  payload_.economyPax = TrackbarGetPos(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR);
  payload_.forwardCargoPct = TrackbarGetPos(IDC_LOAD_MANAGER_FORWARD_TRACKBAR);
  payload_.aftCargoPct = TrackbarGetPos(IDC_LOAD_MANAGER_AFT_TRACKBAR);
  payload::PayloadSpec spec = variant_.payload;
  spec.forwardHoldKg = forwardHoldKg;
  spec.aftHoldKg = aftHoldKg;
  const payload::PayloadWeights w = payload::RecomputePayload(payload_, spec, state_.CurrentZfwKg);
  SetDlgItemInt(IDC_LOAD_MANAGER_BUSINESS_WEIGHT, Shown(w.businessWeight));
  SetDlgItemInt(IDC_LOAD_MANAGER_ECONOMY_WEIGHT, Shown(w.economyWeight));
  SetDlgItemInt(IDC_LOAD_MANAGER_PAX_WEIGHT, Shown(w.paxWeight));
  SetDlgItemInt(IDC_LOAD_MANAGER_FORWARD_WEIGHT, Shown(w.forwardCargoWeight));
  SetDlgItemInt(IDC_LOAD_MANAGER_AFT_WEIGHT, Shown(w.aftCargoWeight));
  SetDlgItemInt(IDC_LOAD_MANAGER_CARGO_WEIGHT, Shown(w.cargoWeight));
  SetDlgItemInt(IDC_LOAD_MANAGER_AIRCRAFT_WEIGHT, Shown(w.aircraftWeight));
  SetDlgItemInt(IDC_LOAD_MANAGER_ZFW, Shown(w.zfw));
  ShowRoom();
  ShowBalance();
}

void CLoadManager::ShowBalance() {
  // The loads as the trackbars hold them, at the positions of the file the
  // payload was read from.
  payload::PayloadState loads = payload_;
  loads.weightFactor = payload::kKilogramDisplayFactor;
  const balance::ZeroFuelBalance b = balance::ZeroFuelBalanceOf(installed_.balance, loads, variant_);
  const std::optional<double>& percent = b.zeroFuel.percentMac;
  SetDlgItemText(IDC_LOAD_MANAGER_ZFW_CG, percent ? balance::FormatPercent(*percent) + " % MAC" : "no % MAC");
  std::string limits;
  if (!b.mac.mac) {
    limits = b.mac.reason;
  } else if (b.limits) {
    limits = "limits " + balance::FormatPercent(b.limits->forwardPercentMac) + " to " +
             balance::FormatPercent(b.limits->aftPercentMac) + " % MAC";
  } else {
    limits = std::string(balance::kNoPublishedLimits);
  }
  SetDlgItemText(IDC_LOAD_MANAGER_CG_LIMITS, limits);
  const bool outside =
      b.zeroFuel.verdict == balance::Verdict::ForwardOfLimit || b.zeroFuel.verdict == balance::Verdict::AftOfLimit;
  const ui::Color back = outside ? kLightRed : kWhite;
  if (cgBox_.GetBackgroundColor() != back) cgBox_.SetBackgroundColor(back);
}

void CLoadManager::ShowRoom() {
  const payload::ZeroFuelRoom room =
      payload::RoomBelowMaxZeroFuelWeight(installed_.limits.maxZeroFuelWeightKg, state_.CurrentZfwKg);
  SetDlgItemInt(IDC_LOAD_MANAGER_MAX_ZFW, Shown(payload::ShownWeight(room.maxZeroFuelWeightKg, payload_.weightFactor)));
  SetDlgItemInt(IDC_LOAD_MANAGER_ZFW_ROOM,
                static_cast<unsigned>(payload::ShownWeight(room.roomKg, payload_.weightFactor)), true);
  ui::CColorEdit& zfw = boxes_[IndexOf(kBoxIds, IDC_LOAD_MANAGER_ZFW)];
  const ui::Color zfwBack = room.exceeded ? kOverLimitRed : kDarkBlue;
  if (zfw.GetBackgroundColor() != zfwBack) zfw.SetBackgroundColor(zfwBack);
  const ui::Color roomBack = room.exceeded ? kLightRed : kPaleGreen;
  if (roomBox_.GetBackgroundColor() != roomBack) roomBox_.SetBackgroundColor(roomBack);
}

void CLoadManager::OnLoadTo() {
  const LoadToResult result = RunLoadTo(this, installed_, payload_);
  if (!result.load) return;
  const loading::PlacedLoad& load = *result.load;
  // The way the opening sets the saved loads: each position with a repaint,
  // whose notification refreshes the boxes, then one refresh more.
  TrackbarSetPos(IDC_LOAD_MANAGER_BUSINESS_TRACKBAR, load.businessPax, true);
  TrackbarSetPos(IDC_LOAD_MANAGER_ECONOMY_TRACKBAR, load.economyPax, true);
  TrackbarSetPos(IDC_LOAD_MANAGER_FORWARD_TRACKBAR, load.forwardCargoPct, true);
  TrackbarSetPos(IDC_LOAD_MANAGER_AFT_TRACKBAR, load.aftCargoPct, true);
  SyncPayload(variant_.payload.forwardHoldKg, variant_.payload.aftHoldKg);
  acceptedAboveMax_.reset();
  if (load.aboveMaxZeroFuelWeight)
    acceptedAboveMax_ = std::array<int, 4>{load.businessPax, load.economyPax, load.forwardCargoPct, load.aftCargoPct};
}

void CLoadManager::OnOK() {
  const payload::ZeroFuelRoom room =
      payload::RoomBelowMaxZeroFuelWeight(installed_.limits.maxZeroFuelWeightKg, state_.CurrentZfwKg);
  const std::array<int, 4> loads{payload_.businessPax, payload_.economyPax, payload_.forwardCargoPct,
                                 payload_.aftCargoPct};
  const bool alreadyAccepted = acceptedAboveMax_ && *acceptedAboveMax_ == loads;
  if (room.exceeded && !alreadyAccepted &&
      MessageBox(OverMaxZeroFuelWeightQuestion(variant_, installed_.limits, state_.CurrentZfwKg, payload_.weightFactor),
                 ui::kWarningCaption, ui::MessageIcon::Warning, ui::MessageButtons::YesNoDefaultNo) != ui::kIdYes) {
    return;
  }
  ui::CDialog::OnOK();
}

void CLoadManager::OnMetric() {
  payload_.weightFactor = payload::kKilogramDisplayFactor;
  RecomputeAndShow(variant_.payload.forwardHoldKg, variant_.payload.aftHoldKg);
}

void CLoadManager::OnImperial() {
  payload_.weightFactor = payload::kPoundDisplayFactor;
  RecomputeAndShow(variant_.payload.forwardHoldKg, variant_.payload.aftHoldKg);
}

PayloadSaveResult CLoadManager::SavePayload() const { return payload::SaveAircraftPayload(payload_, variant_); }

CA318LoadManager::CA318LoadManager(ui::CDialog* owner, fleetpanel::RunState& state)
    : CLoadManager(owner, VariantOf(kA318), state) {}
CA319LoadManager::CA319LoadManager(ui::CDialog* owner, fleetpanel::RunState& state)
    : CLoadManager(owner, VariantOf(kA319), state) {}
CA320LoadManager::CA320LoadManager(ui::CDialog* owner, fleetpanel::RunState& state)
    : CLoadManager(owner, VariantOf(kA320), state) {}
CA321LoadManager::CA321LoadManager(ui::CDialog* owner, fleetpanel::RunState& state)
    : CLoadManager(owner, VariantOf(kA321), state) {}
CACJLoadManager::CACJLoadManager(ui::CDialog* owner, fleetpanel::RunState& state)
    : CLoadManager(owner, VariantOf(kACJ), state) {}

std::unique_ptr<CLoadManager> MakeLoadManager(ui::CDialog* owner, fleetpanel::RunState& state) {
  switch (state.AircraftType) {
    case kA318: return std::make_unique<CA318LoadManager>(owner, state);
    case kA319: return std::make_unique<CA319LoadManager>(owner, state);
    case kA320: return std::make_unique<CA320LoadManager>(owner, state);
    case kA321: return std::make_unique<CA321LoadManager>(owner, state);
    case kACJ: return std::make_unique<CACJLoadManager>(owner, state);
    default: return nullptr;
  }
}

LoadManagerResult RunLoadManager(ui::CDialog* owner, fleetpanel::RunState& state) {
  LoadManagerResult result;
  std::unique_ptr<CLoadManager> dialog = MakeLoadManager(owner, state);
  if (!dialog) return result;
  if (!dialog->IsInstalled()) {
    result.notInstalled = true;
    result.notInstalledMessage = aircraft::NotInstalledMessage(dialog->Installed().files);
    return result;
  }
  result.endCode = static_cast<int>(dialog->DoModal());
  // Saved while the window's object still holds the payload.
  if (result.endCode == ui::kIdOk) result.saved = dialog->SavePayload();
  return result;
}

}  // namespace loadmanager
