#include "ui/template.h"

#include <utility>

namespace ui {

const char* ToString(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton: return "push button";
    case ControlKind::DefPushButton: return "default push button";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::AutoCheckBox: return "auto check box";
    case ControlKind::RadioButton: return "radio button";
    case ControlKind::AutoRadioButton: return "auto radio button";
    case ControlKind::GroupBox: return "group box";
    case ControlKind::Text: return "text";
    case ControlKind::Picture: return "picture";
    case ControlKind::IconPicture: return "icon";
    case ControlKind::Edit: return "edit";
    case ControlKind::ComboBox: return "combo box";
    case ControlKind::ListBox: return "list box";
    case ControlKind::Trackbar: return "trackbar";
    case ControlKind::Progress: return "progress bar";
    case ControlKind::HotKey: return "hot-key control";
    case ControlKind::Canvas: return "canvas";
  }
  return "control";
}

const ControlTemplate* DialogTemplate::Find(int controlId) const {
  for (const ControlTemplate& c : controls) {
    if (c.id == controlId) return &c;
  }
  return nullptr;
}

namespace {

ControlTemplate Make(ControlKind kind, int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.text = std::move(text);
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.style = style;
  return c;
}

}  // namespace

ControlTemplate PushButton(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::PushButton, id, std::move(text), x, y, cx, cy, style);
}
ControlTemplate DefPushButton(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::DefPushButton, id, std::move(text), x, y, cx, cy, style);
}
ControlTemplate CheckBox(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::CheckBox, id, std::move(text), x, y, cx, cy, style);
}
ControlTemplate AutoCheckBox(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::AutoCheckBox, id, std::move(text), x, y, cx, cy, style);
}
ControlTemplate RadioButton(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::RadioButton, id, std::move(text), x, y, cx, cy, style);
}
ControlTemplate AutoRadioButton(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::AutoRadioButton, id, std::move(text), x, y, cx, cy, style);
}
ControlTemplate GroupBox(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::GroupBox, id, std::move(text), x, y, cx, cy, style);
}
ControlTemplate Text(int id, std::string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::Text, id, std::move(text), x, y, cx, cy, style);
}
ControlTemplate Picture(int id, int bitmapId, int x, int y, int cx, int cy, std::uint32_t style) {
  ControlTemplate c = Make(ControlKind::Picture, id, "", x, y, cx, cy, style);
  c.image = bitmapId;
  return c;
}
ControlTemplate IconPicture(int id, int iconId, int x, int y, int cx, int cy, std::uint32_t style) {
  ControlTemplate c = Make(ControlKind::IconPicture, id, "", x, y, cx, cy, style);
  c.image = iconId;
  return c;
}
ControlTemplate Edit(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::Edit, id, "", x, y, cx, cy, style);
}
ControlTemplate ComboBox(int id, std::vector<std::string> items, int x, int y, int cx, int cy, std::uint32_t style) {
  ControlTemplate c = Make(ControlKind::ComboBox, id, "", x, y, cx, cy, style);
  c.items = std::move(items);
  return c;
}
ControlTemplate ListBox(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::ListBox, id, "", x, y, cx, cy, style);
}
ControlTemplate Trackbar(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::Trackbar, id, "", x, y, cx, cy, style);
}
ControlTemplate Progress(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::Progress, id, "", x, y, cx, cy, style);
}
ControlTemplate HotKey(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::HotKey, id, "", x, y, cx, cy, style);
}
ControlTemplate CanvasArea(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(ControlKind::Canvas, id, "", x, y, cx, cy, style);
}

bool IsButtonKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: return true;
    default: return false;
  }
}

bool IsPushButtonKind(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
}

bool IsRadioKind(ControlKind kind) { return kind == ControlKind::RadioButton || kind == ControlKind::AutoRadioButton; }

}  // namespace ui
