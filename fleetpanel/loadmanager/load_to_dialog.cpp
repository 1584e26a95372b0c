#include "fleetpanel/loadmanager/load_to_dialog.h"

#include <random>
#include <string>

#include "common/weights.h"
#include "fleetpanel/loadmanager/load_manager_messages.h"

namespace loadmanager {

namespace {

using namespace ui;

// The three boxes, each with the name its label gives it (the name a
// message uses for a box that does not hold a whole number).
struct FigureBox {
  int id;
  const char* name;
};
constexpr FigureBox kFigureBoxes[] = {
    {IDC_LOAD_TO_PASSENGERS, "Passengers"},
    {IDC_LOAD_TO_CARGO, "Cargo"},
    {IDC_LOAD_TO_TARGET_ZFW, "Target ZFW"},
};

// A sign and nine digits: every figure ReadLoadFigure takes.
constexpr std::size_t kMostCharacters = 10;

DialogTemplate Build() {
  DialogTemplate t{
      .id = IDD_LOAD_TO,
      .caption = "Load To",
      .cx = 236,
      .cy = 145,
      .style = kDlgStandard,
      .font = FontSpec{},
      .controls = {},
  };
  auto& c = t.controls;
  // Each label comes just before its box, so that its mnemonic reaches the box.
  const int rowY[3] = {9, 27, 45};
  const char* labels[3] = {"&Passengers", "&Cargo", "&Target ZFW"};
  const int units[3] = {IDC_LOAD_TO_SEATS, IDC_LOAD_TO_CARGO_UNIT, IDC_LOAD_TO_ZFW_UNIT};
  for (int i = 0; i < 3; ++i) {
    c.push_back(Text(kIdStatic, labels[i], 7, rowY[i] + 2, 50, 8));
    c.push_back(Edit(kFigureBoxes[i].id, 60, rowY[i], 50, 12, kTabStop | kBorder | kAutoHScroll | kRight));
    c.push_back(Text(units[i], "", 114, rowY[i] + 2, 60, 8));
  }
  c.push_back(PushButton(IDC_LOAD_TO_RANDOM, "&Random", 179, 7, 50, 14, kTabStop));
  c.push_back(Text(IDC_LOAD_TO_NOTE, "", 7, 64, 222, 54, kSunken));
  c.push_back(DefPushButton(kIdOk, "OK", 122, 124, 50, 14, kGroup | kTabStop));
  c.push_back(PushButton(kIdCancel, "Cancel", 179, 124, 50, 14, kTabStop));
  return t;
}

class CLoadTo : public CDialog {
 public:
  CLoadTo(CDialog* owner, const payload::InstalledAircraft& installed, const payload::PayloadState& current)
      : CDialog(LoadToTemplate(), owner), installed_(installed), context_(loading::ContextOf(installed, current)) {
    MapClicked(IDC_LOAD_TO_RANDOM, [this] { OnRandom(); });
  }

  const std::optional<loading::PlacedLoad>& Placed() const { return placed_; }

 protected:
  bool OnInitDialog() override;
  void OnRandom();
  // Reads the boxes and places the load; a box that is not a whole number, a
  // refused load, or No to the question about a load above the maximum zero
  // fuel weight keeps the window open with nothing placed.
  void OnOK() override;

 private:
  std::string_view UnitSuffix() const { return common::WeightUnit::FromFactor(context_.current.weightFactor).suffix; }

  const payload::InstalledAircraft& installed_;
  const loading::LoadingContext context_;
  std::optional<loading::PlacedLoad> placed_;
};

bool CLoadTo::OnInitDialog() {
  CDialog::OnInitDialog();
  const aircraft::PayloadSpec& spec = context_.type->payload;
  SetDlgItemText(IDC_LOAD_TO_SEATS, "of " + std::to_string(spec.maxBusinessPax + spec.maxEconomyPax) + " seats");
  SetDlgItemText(IDC_LOAD_TO_CARGO_UNIT, UnitSuffix());
  SetDlgItemText(IDC_LOAD_TO_ZFW_UNIT, UnitSuffix());
  for (const FigureBox& box : kFigureBoxes) EditLimitText(box.id, kMostCharacters);
  SetDlgItemText(IDC_LOAD_TO_NOTE, LoadToRulesNote(UnitSuffix()));
  return true;
}

void CLoadTo::OnRandom() {
  // A fresh seed each time; the note shows it, so the same load can be drawn
  // again with fleetcli.
  std::random_device device;
  const loading::RandomLoad drawn = loading::DrawRandomLoad(context_, device());
  SetDlgItemInt(IDC_LOAD_TO_PASSENGERS, static_cast<unsigned>(drawn.passengers));
  SetDlgItemInt(IDC_LOAD_TO_CARGO, static_cast<unsigned>(drawn.cargo));
  SetDlgItemText(IDC_LOAD_TO_TARGET_ZFW, "");
  SetDlgItemText(IDC_LOAD_TO_NOTE, RandomLoadNote(drawn, UnitSuffix()));
}

void CLoadTo::OnOK() {
  std::optional<int> figures[3];
  for (int i = 0; i < 3; ++i) {
    const std::string text = GetDlgItemText(kFigureBoxes[i].id);
    const LoadFigure figure = ReadLoadFigure(text);
    if (!figure.wholeNumber) {
      MessageBox(NotAWholeNumberMessage(kFigureBoxes[i].name, text), kErrorCaption, MessageIcon::Error);
      GotoDlgCtrl(kFigureBoxes[i].id);
      return;
    }
    figures[i] = figure.value;
  }
  const loading::LoadOutcome outcome = loading::PlaceLoad(context_, {figures[0], figures[1], figures[2]});
  if (!outcome.load) {
    SetDlgItemText(IDC_LOAD_TO_NOTE, outcome.refusal);
    MessageBox(outcome.refusal, kErrorCaption, MessageIcon::Error);
    return;
  }
  if (outcome.load->aboveMaxZeroFuelWeight &&
      MessageBox(OverMaxZeroFuelWeightQuestion(*context_.type, installed_.limits, outcome.load->zfwKg,
                                               context_.current.weightFactor),
                 kWarningCaption, MessageIcon::Warning, MessageButtons::YesNoDefaultNo) != kIdYes) {
    return;
  }
  placed_ = outcome.load;
  CDialog::OnOK();
}

}  // namespace

const ui::DialogTemplate& LoadToTemplate() {
  // Built on first use and kept: a dialog refers to its template while it runs.
  static const ui::DialogTemplate built = Build();
  return built;
}

LoadToResult RunLoadTo(ui::CDialog* owner, const payload::InstalledAircraft& installed,
                       const payload::PayloadState& current) {
  CLoadTo dialog(owner, installed, current);
  LoadToResult result;
  result.endCode = static_cast<int>(dialog.DoModal());
  if (result.endCode == ui::kIdOk) result.load = dialog.Placed();
  return result;
}

}  // namespace loadmanager
