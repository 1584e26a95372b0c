// The headless backend's scripted user: what a scene's actions do to a
// dialog (or to an open message box), as a user's mouse and keyboard would.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "ui/detail.h"
#include "ui/headless/state.h"

namespace ui::headless {

// The scripted user, acting on one dialog (or on an open message box, which
// offers only its OK button; W is then the box's owner, if any).
class Driver {
 public:
  // W may be null, for a message box without an owner. Methods that touch controls or the window
  // therefore go through Target, Window or their own test first, and an owner behind a message box
  // is not operated.
  Driver(detail::DialogWindow* w, bool messageBox) : w_(w), messageBox_(messageBox) {}

  // A missing control is a problem of the script, while a hidden or disabled one merely logs that
  // the click had no effect. For the kinds that take the focus, it moves before any command is
  // sent.
  void Click(int id) {
    ControlState* c = Target(id, "click");
    if (!c) return;
    if (!c->Usable()) return Ignored(id, "click");
    const int index = w_->state.IndexOf(id);
    switch (c->kind) {
      case ControlKind::PushButton:
      case ControlKind::DefPushButton:
      case ControlKind::CheckBox:
      case ControlKind::RadioButton:
        // These kinds do not change their own check mark: the dialog's command handler has to do
        // it.
        SetFocusIndex(*w_, index);
        SendCommand(*w_, id, CommandCode::Clicked);
        return;
      case ControlKind::AutoCheckBox:
        SetFocusIndex(*w_, index);
        // The mark changes before the command goes out, so the handler reads the new state. 1
        // becomes 0, and every other value becomes 1.
        c->check = c->check == 1 ? 0 : 1;
        SendCommand(*w_, id, CommandCode::Clicked);
        return;
      case ControlKind::AutoRadioButton:
        SetFocusIndex(*w_, index);
        // The rest of the group is cleared before the handler runs, so it finds exactly one radio
        // checked.
        CheckInGroup(index);
        SendCommand(*w_, id, CommandCode::Clicked);
        return;
      case ControlKind::Edit:
      case ControlKind::ComboBox:
      case ControlKind::ListBox:
      case ControlKind::Trackbar:
      // A click here only moves the focus. Changing the value takes Type, Select, Scroll or
      // HotKey.
      case ControlKind::HotKey: SetFocusIndex(*w_, index); return;
      case ControlKind::Text:
      case ControlKind::Picture:
      case ControlKind::IconPicture:
        // Static controls report clicks only when their style asks for it, and they do not take
        // the focus.
        if (c->Has(kNotify)) SendCommand(*w_, id, CommandCode::Clicked);
        return;
      case ControlKind::GroupBox:
      case ControlKind::Progress:
      case ControlKind::Canvas: return;
    }
  }

  // Replaces the old text instead of adding to it, with one change notice for the clearing and one
  // per accepted character. Typing "12" over "7" lets the handler see "", "1" and "12".
  void Type(int id, const std::string& text) {
    ControlState* c = Target(id, "type into");
    if (!c) return;
    if (c->kind != ControlKind::Edit)
      return Problem(Where() + "control " + std::to_string(id) + " is a " + ToString(c->kind) +
                     ", not an edit: cannot type into it");
    if (!c->Usable() || c->Has(kReadOnly)) return Ignored(id, "typing");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
    // An edit that is already empty sends no notice for the clearing.
    if (!c->text.empty()) {
      c->text.clear();
      SendCommand(*w_, id, CommandCode::EditChange);
    }
    for (char ch : text) {
      // The change handler may have altered the dialog's controls, so the pointer is looked up
      // again for each character, and typing stops if the edit is gone.
      c = w_->state.Find(id);
      if (!c) return;
      // The cast is needed because isdigit is undefined for negative char values. A refused
      // character is skipped, not the rest: "1a2" leaves "12".
      if (c->Has(kNumber) && !std::isdigit(static_cast<unsigned char>(ch))) {
        Log(Where() + "refused " + std::string(1, ch) + " in digits-only " + std::to_string(id));
        continue;
      }
      // The limit counts bytes of the string. With a limit of 3, "12345" leaves "123", and the 4
      // and the 5 are each logged as refused.
      if (c->textLimit != 0 && c->text.size() >= c->textLimit) {
        Log(Where() + "refused " + std::string(1, ch) + " beyond the " + std::to_string(c->textLimit) +
            "-character limit of " + std::to_string(id));
        continue;
      }
      c->text.push_back(ch);
      SendCommand(*w_, id, CommandCode::EditChange);
    }
  }

  // The index is checked before the control's state, so an index out of range is a problem even in
  // a disabled list. Choosing the item that is already selected still counts as a selection and
  // notifies.
  void Select(int id, int index) {
    ControlState* c = Target(id, "select in");
    if (!c) return;
    if (c->kind != ControlKind::ComboBox && c->kind != ControlKind::ListBox) {
      return Problem(Where() + "control " + std::to_string(id) + " is a " + ToString(c->kind) +
                     ", not a combo or list box");
    }
    if (index < 0 || index >= static_cast<int>(c->items.size())) {
      return Problem(Where() + "no item " + std::to_string(index) + " in " + std::to_string(id) + " (" +
                     std::to_string(c->items.size()) + " items)");
    }
    if (!c->Usable()) return Ignored(id, "selection");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
    if (c->kind == ControlKind::ListBox) {
      // The focus has already moved by now: such a list can be focused, but its curSel stays as it
      // was.
      if (c->Has(kNoSelection)) return Ignored(id, "selection (items cannot be selected)");
      c->curSel = index;
      // A list box notifies only with the kNotify style, whereas a combo box below does so
      // regardless.
      if (c->Has(kNotify)) SendCommand(*w_, id, CommandCode::SelChange);
      return;
    }
    c->curSel = index;
    SendCommand(*w_, id, CommandCode::SelChange);
  }

  // Plays a whole drag of the thumb: track, final position, end of scrolling. The position is
  // stored before the first notice, so the handler can read it from the control.
  void Scroll(int id, int pos) {
    ControlState* c = Target(id, "scroll");
    if (!c) return;
    if (c->kind != ControlKind::Trackbar) {
      return Problem(Where() + "control " + std::to_string(id) + " is a " + ToString(c->kind) + ", not a trackbar");
    }
    if (!c->Usable()) return Ignored(id, "scroll");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
    TrackbarState& t = c->trackbar;
    // Keeps the thumb in range: with 0 to 100, a script's 130 becomes 100 and -5 becomes 0.
    t.pos = std::max(t.min, std::min(pos, t.max));
    c->invalid = true;
    // Copied because a handler may move the trackbar or change the controls. Both thumb notices
    // must carry the position the user dragged to.
    const int at = t.pos;
    Log(Name(*w_) + ": hscroll " + std::to_string(id) + " to " + std::to_string(at));
    detail::Backend::HScroll(*w_->dialog, id, ScrollCode::ThumbTrack, at);
    // The handler may have ended the dialog, which must then get no further scroll notices.
    if (w_->ended) return;
    detail::Backend::HScroll(*w_->dialog, id, ScrollCode::ThumbPosition, at);
    if (w_->ended) return;
    // Reads the position afresh: if a handler snapped a drag from 47 to 50, the end notice carries
    // 50.
    detail::Backend::HScroll(*w_->dialog, id, ScrollCode::EndTrack, TrackbarPos(id));
  }

  void HotKey(int id, unsigned virtualKey, unsigned modifiers) {
    ControlState* c = Target(id, "press a hot key in");
    if (!c) return;
    if (c->kind != ControlKind::HotKey) {
      return Problem(Where() + "control " + std::to_string(id) + " is a " + ToString(c->kind) +
                     ", not a hot-key control");
    }
    if (!c->Usable()) return Ignored(id, "hot key");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
    // The key goes in the low byte and the modifiers in the high byte: key 0x41 with modifiers 2
    // gives 0x0241. Higher bits of either are dropped, and no command is sent.
    c->hotkey = static_cast<std::uint16_t>((virtualKey & 0xFFu) | ((modifiers & 0xFFu) << 8));
  }

  // Needs a usable control but no tab stop, so a script can focus controls that Tab would pass
  // over.
  void Focus(int id) {
    ControlState* c = Target(id, "focus");
    if (!c) return;
    if (!c->Usable()) return Ignored(id, "focus");
    SetFocusIndex(*w_, w_->state.IndexOf(id));
  }

  // Keys with a meaning for the whole dialog (Enter, Escape, Space, Tab) are handled first and
  // return. The others fall through to the control that has the focus.
  void Press(Key key) {
    if (messageBox_ || !w_) {
      if (key != Key::Enter && key != Key::Escape && key != Key::Space)
        Problem("a message box takes only Enter, Escape or Space");
      return;  // the box closes when its scene ends
    }
    WindowState& s = w_->state;
    ControlState* focus = s.focus >= 0 ? &s.controls[static_cast<std::size_t>(s.focus)] : nullptr;
    switch (key) {
      case Key::Enter: {
        // A focused push button takes Enter ahead of the default button. If it is unusable, the
        // default button gets its turn.
        if (focus && IsPushButtonKind(focus->kind) && focus->Usable()) {
          SendCommand(*w_, focus->id, CommandCode::Clicked);
          return;
        }
        if (s.hasDefault) {
          const ControlState* def = s.Find(s.defaultId);
          // A disabled default button swallows the key. A default ID without a control still sends
          // its command.
          if (def && !def->enabled) return Ignored(s.defaultId, "Enter (default button disabled)");
          SendCommand(*w_, s.defaultId, CommandCode::Clicked);
          return;
        }
        // With no default button set, Enter means OK, even if the dialog has no control of that
        // ID.
        SendCommand(*w_, kIdOk, CommandCode::Clicked);
        return;
      }
      case Key::Escape: SendCommand(*w_, kIdCancel, CommandCode::Clicked); return;
      case Key::Space:
        // Going through Click gives the key the same checks, check-mark changes and command as the
        // mouse.
        if (focus && IsButtonKind(focus->kind)) Click(focus->id);
        return;
      case Key::Tab: {
        const int n = static_cast<int>(s.controls.size());
        for (int step = 1; step <= n; ++step) {
          // Walks once round all controls, ending at the focused one. With 5 controls and the
          // focus on 3 it tries 4, 0, 1, 2, 3; without a focus (-1) it starts at 0. An empty
          // dialog never enters the loop, so there is no division by zero.
          const int i = ((s.focus < 0 ? -1 : s.focus) + step) % n;
          const ControlState& c = s.controls[static_cast<std::size_t>(i)];
          if (c.Has(kTabStop) && c.Usable()) {
            // Tabbing into a radio group lands on its checked radio.
            const int checked = IsRadioKind(c.kind) ? CheckedRadioInGroup(i) : -1;
            SetFocusIndex(*w_, checked >= 0 ? checked : i);
            return;
          }
        }
        return;
      }
      default: break;
    }
    if (!focus) return;
    if (focus->kind == ControlKind::Trackbar) return TrackbarKey(*focus, key);
    // Must come after the trackbar test, and passes the index rather than the control, because the
    // move is reckoned within the group.
    if (IsButtonKind(focus->kind) && (key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down)) {
      return MoveInGroup(s.focus, key == Key::Right || key == Key::Down ? 1 : -1);
    }
    if (focus->kind == ControlKind::ComboBox && (key == Key::Up || key == Key::Down)) {
      const int count = static_cast<int>(focus->items.size());
      int sel = focus->curSel + (key == Key::Down ? 1 : -1);
      // With nothing selected, either arrow picks the first item. Otherwise the selection stops at
      // both ends without wrapping, and an empty list fails the range test below.
      if (focus->curSel < 0) sel = 0;
      if (sel < 0 || sel >= count) return;
      focus->curSel = sel;
      SendCommand(*w_, focus->id, CommandCode::SelChange);
    }
  }

  // The close box acts as Cancel. A disabled Cancel control blocks it, but a dialog without one
  // still gets the command.
  void Close() {
    if (messageBox_ || !w_) return;
    const ControlState* cancel = w_->state.Find(kIdCancel);
    if (cancel && !cancel->enabled) return Ignored(kIdCancel, "close box (Cancel disabled)");
    SendCommand(*w_, kIdCancel, CommandCode::Clicked);
  }

  // Needs no window, since the clock is shared by the whole process. Time can therefore pass while
  // a message box is open.
  void Advance(unsigned milliseconds) { AdvanceClock(milliseconds); }

  // Finds only items the dialog added itself; standard commands of the menu are not in this list.
  void SystemMenu(unsigned commandId) {
    if (!Window("open the system menu of")) return;
    for (const auto& item : w_->state.systemMenu) {
      if (item.first == commandId) {
        detail::Backend::SysCommand(*w_->dialog, commandId);
        // Leaving at once matters: the handler may change the menu, and the loop must not continue
        // over an altered vector.
        return;
      }
    }
    Problem(Where() + "no system menu item " + std::to_string(commandId));
  }

  void Minimise(Size client) {
    if (!Window("minimise")) return;
    // State and size are set before painting, so the paint handler already finds the window
    // iconic.
    w_->state.iconic = true;
    w_->state.iconicClient = client;
    PaintWindow(*w_);
  }

  void Restore() {
    if (!Window("restore")) return;
    w_->state.iconic = false;
    // Unlike Minimise, this also marks trackbars and canvases for repaint, as they come into view
    // again.
    RepaintWindow(*w_);
  }

  void Repaint() {
    if (!Window("repaint")) return;
    RepaintWindow(*w_);
  }

  // Works for message boxes too: the check then sees the owner, or an empty view if there is none.
  void Inspect(const Scene::Check& check) {
    DialogView view = w_ ? DialogView(&w_->state, w_->dialog) : DialogView();
    check(view);
  }

 private:
  std::string Where() const { return w_ ? "template " + Name(*w_) + ": " : "message box: "; }

  // Guard for actions on the window as a whole. It reports the problem itself, so callers just
  // return on false.
  bool Window(const char* what) {
    if (messageBox_ || !w_) {
      Problem(std::string("cannot ") + what + " a message box");
      return false;
    }
    return true;
  }

  // Guard for actions on one control; WHAT completes the problem text, as in "no control 5 to
  // click". The pointer leads into the controls vector and holds only as long as that vector is
  // not changed.
  ControlState* Target(int id, const char* what) {
    if (messageBox_ || !w_) {
      Problem(std::string("a message box has only its OK button: cannot ") + what + " " + std::to_string(id));
      return nullptr;
    }
    ControlState* c = w_->state.Find(id);
    if (!c) Problem(Where() + "no control " + std::to_string(id) + " to " + what);
    return c;
  }

  // Logged and not a problem, since a user is free to click on something disabled.
  void Ignored(int id, const char* what) { Log(Where() + std::to_string(id) + " ignores the user's " + what); }

  // Looks the control up by ID because handlers have run since the caller's pointer was taken; 0
  // if it is gone.
  int TrackbarPos(int id) const {
    const ControlState* c = w_->state.Find(id);
    return c ? c->trackbar.pos : 0;
  }

  // First and one-past-last index of the group of control INDEX.
  std::pair<int, int> GroupOf(int index) const {
    // A group starts at a control with kGroup and ends before the next one. With kGroup on 2 and
    // 6, both index 2 and index 4 give {2, 6}. Without any such mark the group reaches to the ends
    // of the list.
    const std::vector<ControlState>& cs = w_->state.controls;
    int start = index;
    while (start > 0 && !cs[static_cast<std::size_t>(start)].Has(kGroup)) --start;
    int end = index + 1;
    while (end < static_cast<int>(cs.size()) && !cs[static_cast<std::size_t>(end)].Has(kGroup)) ++end;
    return {start, end};
  }

  int CheckedRadioInGroup(int index) const {
    const auto [start, end] = GroupOf(index);
    for (int i = start; i < end; ++i) {
      const ControlState& c = w_->state.controls[static_cast<std::size_t>(i)];
      // A checked radio that is hidden or disabled does not count, because the focus could not go
      // there. Tab then stays with the control it found.
      if (IsRadioKind(c.kind) && c.check == 1 && c.Usable()) return i;
    }
    return -1;
  }

  // The arrow keys move the focus to the next control of the group (around
  // its end); a radio button that receives it this way is clicked.
  void MoveInGroup(int from, int direction) {
    const auto [start, end] = GroupOf(from);
    const int n = end - start;
    // Stops short of n, so the starting control is never revisited and a group of one does
    // nothing.
    for (int step = 1; step < n; ++step) {
      // In C++ the remainder of a negative number is negative, hence the added n. In the group {2,
      // 6}, going back from 2 gives -1 % 4 = -1, then 3, so index 5.
      const int i = start + ((from - start + direction * step) % n + n) % n;
      ControlState& c = w_->state.controls[static_cast<std::size_t>(i)];
      if (!c.Usable()) continue;
      SetFocusIndex(*w_, i);
      if (IsRadioKind(c.kind)) {
        // As in Click, only the automatic kind checks itself, and it does so before its command is
        // sent.
        if (c.kind == ControlKind::AutoRadioButton) CheckInGroup(i);
        SendCommand(*w_, c.id, CommandCode::Clicked);
      }
      return;
    }
  }

  void CheckInGroup(int index) {
    std::vector<ControlState>& cs = w_->state.controls;
    const auto [start, end] = GroupOf(index);
    for (int i = start; i < end; ++i) {
      ControlState& c = cs[static_cast<std::size_t>(i)];
      // Other kinds in the group keep their mark. INDEX must itself be a radio button, or the
      // group would end with none checked.
      if (IsRadioKind(c.kind)) c.check = i == index ? 1 : 0;
    }
  }

  // Turns a key into a scroll code and a new position, then notifies much as Scroll does, but with
  // one movement code before the end notice. At the end of the range the position stays put, yet
  // the notices are still sent.
  void TrackbarKey(ControlState& c, Key key) {
    if (!c.Usable()) return;
    TrackbarState& t = c.trackbar;
    ScrollCode code;
    int pos = t.pos;
    switch (key) {
      case Key::Left:
      case Key::Up:
        code = ScrollCode::LineUp;
        pos -= t.line;
        break;
      case Key::Right:
      case Key::Down:
        code = ScrollCode::LineDown;
        pos += t.line;
        break;
      case Key::PageUp:
        code = ScrollCode::PageUp;
        pos -= t.page;
        break;
      case Key::PageDown:
        code = ScrollCode::PageDown;
        pos += t.page;
        break;
      case Key::Home:
        code = ScrollCode::Top;
        pos = t.min;
        break;
      case Key::End:
        code = ScrollCode::Bottom;
        pos = t.max;
        break;
      // Leaves before CODE is used, as no other key gives it a value.
      default: return;
    }
    // A page of 10 from 95 in a range up to 100 stops at 100.
    t.pos = std::max(t.min, std::min(pos, t.max));
    c.invalid = true;
    // Taken before the handler runs, after which C may no longer refer to a living control.
    const int id = c.id;
    const int at = t.pos;
    Log(Name(*w_) + ": hscroll " + std::to_string(id) + " to " + std::to_string(at));
    detail::Backend::HScroll(*w_->dialog, id, code, at);
    if (w_->ended) return;
    detail::Backend::HScroll(*w_->dialog, id, ScrollCode::EndTrack, TrackbarPos(id));
  }

  detail::DialogWindow* w_;
  bool messageBox_;
};

// --- Scene --------------------------------------------------------------

Scene& Scene::Add(std::string description, std::function<void(Driver&)> run) {
  // Nothing happens to a dialog yet: the action waits in the scene until Play runs it. Returning
  // the scene lets a script chain its steps.
  actions_.push_back({std::move(description), std::move(run)});
  return *this;
}

Scene& Scene::Click(int id) {
  return Add("click " + std::to_string(id), [id](Driver& d) { d.Click(id); });
}
Scene& Scene::Type(int id, std::string text) {
  // The text is captured by value, because the action runs long after this call has returned.
  return Add("type " + Quote(text) + " into " + std::to_string(id), [id, text](Driver& d) { d.Type(id, text); });
}
Scene& Scene::Select(int id, int index) {
  return Add("select item " + std::to_string(index) + " of " + std::to_string(id),
             [id, index](Driver& d) { d.Select(id, index); });
}
Scene& Scene::Scroll(int id, int pos) {
  return Add("scroll " + std::to_string(id) + " to " + std::to_string(pos),
             [id, pos](Driver& d) { d.Scroll(id, pos); });
}
Scene& Scene::Press(Key key) {
  return Add("press key " + std::to_string(static_cast<int>(key)), [key](Driver& d) { d.Press(key); });
}
Scene& Scene::Press(int id, Key key) {
  return Add("press key " + std::to_string(static_cast<int>(key)) + " in " + std::to_string(id), [id, key](Driver& d) {
    // The focus must move first, as Press acts on the focused control. If Focus is refused, the
    // key goes to whichever control has the focus.
    d.Focus(id);
    d.Press(key);
  });
}
Scene& Scene::HotKey(int id, unsigned virtualKey, unsigned modifiers) {
  return Add("hot key " + std::to_string(virtualKey) + "+" + std::to_string(modifiers) + " in " + std::to_string(id),
             [=](Driver& d) { d.HotKey(id, virtualKey, modifiers); });
}
Scene& Scene::Close() {
  return Add("close box", [](Driver& d) { d.Close(); });
}
Scene& Scene::Advance(unsigned milliseconds) {
  return Add("advance " + std::to_string(milliseconds) + " ms", [milliseconds](Driver& d) { d.Advance(milliseconds); });
}
Scene& Scene::Minimise(Size client) {
  return Add("minimise", [client](Driver& d) { d.Minimise(client); });
}
Scene& Scene::Restore() {
  return Add("restore", [](Driver& d) { d.Restore(); });
}
Scene& Scene::Repaint() {
  return Add("repaint", [](Driver& d) { d.Repaint(); });
}
Scene& Scene::SystemMenu(unsigned commandId) {
  return Add("system menu " + std::to_string(commandId), [=](Driver& d) { d.SystemMenu(commandId); });
}
Scene& Scene::Focus(int id) {
  return Add("focus " + std::to_string(id), [id](Driver& d) { d.Focus(id); });
}
Scene& Scene::Inspect(Check check) {
  return Add("inspect", [check = std::move(check)](Driver& d) { d.Inspect(check); });
}

// Each action gets a fresh Driver, so nothing carries over in it. Whatever must last between
// actions lives in the window's state or in Env().
void Play(const Scene::Action& action, detail::DialogWindow* w, bool messageBox) {
  Driver driver(w, messageBox);
  action.run(driver);
}

}  // namespace ui::headless
