// Backend-independent part of the dialog layer: handler dispatch, the message
// map, the control classes (which forward to the dialog's operations), the
// colour edit and the application object.
#include "ui/dialog.h"

#include <utility>

namespace ui {

std::string ToString(Color c) { return std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b); }

// --- CDialog: construction and dispatch ------------------------------------

CDialog::CDialog(const DialogTemplate& dialogTemplate, CDialog* owner) : template_(&dialogTemplate), owner_(owner) {}

CDialog::~CDialog() {
  std::map<int, CControl*> reflectors = std::move(reflectors_);
  reflectors_.clear();
  for (auto& [id, control] : reflectors) {
    (void)id;
    control->Detach();
  }
}

CDialog* CDialog::ResolveOwner() const {
  if (owner_ != nullptr) return owner_;
  CWinApp* app = GetApp();
  if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd != this && app->m_pMainWnd->IsOpen()) {
    return app->m_pMainWnd;
  }
  return nullptr;
}

bool CDialog::OnInitDialog() {
  DoDataExchange();
  return true;
}

void CDialog::OnOK() { EndDialog(kIdOk); }
void CDialog::OnCancel() { EndDialog(kIdCancel); }

void CDialog::OnCommand(int id, CommandCode code) {
  switch (code) {
    case CommandCode::Clicked: {
      if (id == kIdOk) {
        OnOK();
        return;
      }
      if (id == kIdCancel) {
        OnCancel();
        return;
      }
      auto it = clicked_.find(id);
      if (it != clicked_.end()) {
        it->second();
      } else {
        OnClicked(id);
      }
      return;
    }
    case CommandCode::SelChange: {
      auto it = selchange_.find(id);
      if (it != selchange_.end()) {
        it->second();
      } else {
        OnSelChange(id);
      }
      return;
    }
    case CommandCode::EditChange: OnEditChange(id); return;
  }
}

void CDialog::OnClicked(int) {}
void CDialog::OnSelChange(int) {}
void CDialog::OnEditChange(int) {}
void CDialog::OnHScroll(int, ScrollCode, int) {}
void CDialog::OnTrackbarCustomDraw(int) {}
void CDialog::OnTimer(std::uintptr_t) {}
bool CDialog::OnPaint(PaintContext&) { return false; }
Icon CDialog::OnQueryDragIcon() { return {}; }
bool CDialog::OnSysCommand(unsigned) { return false; }

void CDialog::MapClicked(int id, std::function<void()> handler) { clicked_[id] = std::move(handler); }
void CDialog::MapSelChange(int id, std::function<void()> handler) { selchange_[id] = std::move(handler); }
void CDialog::MapCustomDraw(int id, std::function<void()> handler) { customdraw_[id] = std::move(handler); }
void CDialog::MapDraw(int id, DrawHandler handler) { draw_[id] = std::move(handler); }

bool CDialog::DispatchDraw(int id, Canvas& canvas) {
  auto it = draw_.find(id);
  if (it == draw_.end()) return false;
  it->second(canvas);
  return true;
}

std::optional<std::string> AskSaveFileName(CDialog* owner, const SaveFileRequest& request) {
  std::optional<SaveFileChoice> choice = AskSaveFile(owner, request, {});
  if (!choice) return std::nullopt;
  return std::move(choice->path);
}

// --- Operations written once for both backends -----------------------------

namespace {

// GetDlgItemInt's reading of TEXT: optional blanks, an optional sign, decimal
// digits; what follows is ignored. 0 with *TRANSLATED false when there are no
// digits or the value does not fit 32 bits (signed or unsigned).
int ParseDialogInt(std::string_view text, bool isSigned, bool* translated) {
  if (translated) *translated = false;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t firstDigit = i;
  unsigned long long magnitude = 0;
  bool overflow = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
    if (magnitude > 0xFFFFFFFFull) overflow = true;
    if (magnitude > 0xFFFFFFFFFFull) magnitude = 0xFFFFFFFFFFull;  // keeps counting digits without wrapping
    ++i;
  }
  if (i == firstDigit || overflow) return 0;
  if (isSigned) {
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (value > 2147483647LL || value < -2147483648LL) return 0;
    if (translated) *translated = true;
    return static_cast<int>(value);
  }
  // Unsigned reading: a minus sign negates modulo 2^32, as strtoul does.
  const unsigned value = static_cast<unsigned>(magnitude);
  if (translated) *translated = true;
  return static_cast<int>(negative ? 0u - value : value);
}

// SetDlgItemInt's text of VALUE.
std::string FormatDialogInt(unsigned value, bool isSigned) {
  if (isSigned) return std::to_string(static_cast<int>(value));
  return std::to_string(value);
}

}  // namespace

void CDialog::SetDlgItemInt(int id, unsigned value, bool isSigned) {
  SetDlgItemText(id, FormatDialogInt(value, isSigned));
}

int CDialog::GetDlgItemInt(int id, bool* translated, bool isSigned) const {
  // A missing control reads as empty text: 0, not translated.
  return ParseDialogInt(GetDlgItemText(id), isSigned, translated);
}

int CDialog::MessageBox(std::string_view text, std::string_view caption, MessageIcon icon, MessageButtons buttons) {
  return ui::MessageBox(this, text, caption, icon, buttons);
}

bool CDialog::DispatchInitDialog() { return OnInitDialog(); }

void CDialog::DispatchCommand(int id, CommandCode code) { OnCommand(id, code); }

void CDialog::DispatchHScroll(int id, ScrollCode code, int pos) { OnHScroll(id, code, pos); }

void CDialog::DispatchTrackbarCustomDraw(int id) {
  auto it = customdraw_.find(id);
  if (it != customdraw_.end()) {
    it->second();
  } else {
    OnTrackbarCustomDraw(id);
  }
}

void CDialog::DispatchTimer(std::uintptr_t timerId) { OnTimer(timerId); }

const SolidBrush* CDialog::DispatchCtlColor(int id, DrawContext& dc) {
  auto it = reflectors_.find(id);
  if (it == reflectors_.end()) return nullptr;
  return it->second->OnCtlColor(dc);
}

bool CDialog::HasColorReflector(int id) const { return reflectors_.count(id) != 0; }

void CDialog::RegisterReflector(int id, CControl* control) { reflectors_[id] = control; }

void CDialog::UnregisterReflector(CControl* control) {
  for (auto it = reflectors_.begin(); it != reflectors_.end();) {
    if (it->second == control) {
      it = reflectors_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- Control classes --------------------------------------------------------

CControl::~CControl() { Detach(); }

void CControl::Attach(CDialog& dialog, int id) {
  Detach();
  dialog_ = &dialog;
  id_ = id;
  if (ReflectsCtlColor()) {
    dialog.RegisterReflector(id, this);
    reflecting_ = true;
  }
}

void CControl::Detach() {
  if (dialog_ != nullptr && reflecting_) dialog_->UnregisterReflector(this);
  reflecting_ = false;
  dialog_ = nullptr;
}

void CControl::SetWindowText(std::string_view text) {
  if (dialog_) dialog_->SetDlgItemText(id_, text);
}
std::string CControl::GetWindowText() const { return dialog_ ? dialog_->GetDlgItemText(id_) : std::string(); }
void CControl::EnableWindow(bool enable) {
  if (dialog_) dialog_->EnableDlgItem(id_, enable);
}
bool CControl::IsWindowEnabled() const { return dialog_ && dialog_->IsDlgItemEnabled(id_); }
void CControl::SetFocus() {
  if (dialog_) dialog_->GotoDlgCtrl(id_);
}
void CControl::SetFont(const FontSpec& font) {
  if (dialog_) dialog_->SetDlgItemFont(id_, font);
}
void CControl::Invalidate() {
  if (dialog_) dialog_->InvalidateDlgItem(id_);
}
const SolidBrush* CControl::OnCtlColor(DrawContext&) { return nullptr; }

void CButton::SetCheck(int state) {
  if (dialog_) dialog_->CheckDlgButton(id_, state);
}
int CButton::GetCheck() const { return dialog_ ? dialog_->IsDlgButtonChecked(id_) : 0; }
void CButton::SetBitmap(const Bitmap& bitmap) {
  if (dialog_) dialog_->SetButtonBitmap(id_, bitmap);
}

void CStatic::SetBitmap(const Bitmap& bitmap) {
  if (dialog_) dialog_->SetStaticBitmap(id_, bitmap);
}
void CStatic::SetIcon(const Icon& icon) {
  if (dialog_) dialog_->SetStaticIcon(id_, icon);
}

int CComboBox::AddString(std::string_view text) { return dialog_ ? dialog_->ComboAddString(id_, text) : -1; }
int CComboBox::SetCurSel(int index) { return dialog_ ? dialog_->ComboSetCurSel(id_, index) : -1; }
int CComboBox::GetCurSel() const { return dialog_ ? dialog_->ComboGetCurSel(id_) : -1; }
int CComboBox::GetCount() const { return dialog_ ? dialog_->ComboGetCount(id_) : 0; }
std::string CComboBox::GetLBText(int index) const {
  return dialog_ ? dialog_->ComboGetText(id_, index) : std::string();
}

int CListBox::AddString(std::string_view text) { return dialog_ ? dialog_->ListAddString(id_, text) : -1; }
int CListBox::GetCount() const { return dialog_ ? dialog_->ListGetCount(id_) : 0; }
void CListBox::SetTopIndex(int index) {
  if (dialog_) dialog_->ListSetTopIndex(id_, index);
}
int CListBox::GetTopIndex() const { return dialog_ ? dialog_->ListGetTopIndex(id_) : 0; }
std::string CListBox::GetText(int index) const { return dialog_ ? dialog_->ListGetText(id_, index) : std::string(); }

void CSliderCtrl::SetRange(int min, int max, bool redraw) {
  if (dialog_) dialog_->TrackbarSetRange(id_, min, max, redraw);
}
void CSliderCtrl::SetPos(int pos) {
  if (dialog_) dialog_->TrackbarSetPos(id_, pos, true);
}
int CSliderCtrl::GetPos() const { return dialog_ ? dialog_->TrackbarGetPos(id_) : 0; }
int CSliderCtrl::GetRangeMin() const { return dialog_ ? dialog_->TrackbarGetRangeMin(id_) : 0; }
int CSliderCtrl::GetRangeMax() const { return dialog_ ? dialog_->TrackbarGetRangeMax(id_) : 0; }

void CProgressCtrl::SetRange(int lower, int upper) {
  if (dialog_) dialog_->ProgressSetRange(id_, lower, upper);
}
int CProgressCtrl::SetPos(int pos) { return dialog_ ? dialog_->ProgressSetPos(id_, pos) : 0; }
int CProgressCtrl::GetPos() const { return dialog_ ? dialog_->ProgressGetPos(id_) : 0; }
void CProgressCtrl::SetBarColor(Color c) {
  if (dialog_) dialog_->ProgressSetBarColor(id_, c);
}
void CProgressCtrl::SetBkColor(Color c) {
  if (dialog_) dialog_->ProgressSetBkColor(id_, c);
}

void CHotKeyCtrl::GetHotKey(unsigned& virtualKey, unsigned& modifiers) const {
  const std::uint16_t value = dialog_ ? dialog_->HotKeyGet(id_) : 0;
  virtualKey = value & 0xFFu;
  modifiers = (value >> 8) & 0xFFu;
}
void CHotKeyCtrl::SetHotKey(unsigned virtualKey, unsigned modifiers) {
  if (dialog_) dialog_->HotKeySet(id_, virtualKey, modifiers);
}

void CColorEdit::SetBackgroundColor(Color c) {
  brush_ = SolidBrush(c);
  Invalidate();
}

void CColorEdit::SetForegroundColor(Color c) {
  text_ = c;
  Invalidate();
}

const SolidBrush* CColorEdit::OnCtlColor(DrawContext& dc) {
  dc.SetTextColor(text_);
  dc.SetBkColor(brush_.GetColor());
  return &brush_;
}

// --- Application ----------------------------------------------------------

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

bool CWinApp::InitInstance() { return true; }

void CWinApp::SetRegistryKey(std::string_view key) { registryKey_ = std::string(key); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  const std::vector<std::string> args = CommandLineArguments();
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    bool isFlag = false;
    if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) {
      isFlag = true;
      arg.erase(0, 1);
    }
    info.ParseParam(arg, isFlag, i + 1 == args.size());
  }
}

void CCommandLineInfo::ParseParam(const std::string&, bool, bool) {}

CWinApp* GetApp() { return g_app; }

int RunApplication(CWinApp& app) {
  app.InitInstance();
  // The programs run their one dialog inside InitInstance and return false;
  // there is no message loop of the application's own.
  return 0;
}

void EnableControlContainer() {}

}  // namespace ui
