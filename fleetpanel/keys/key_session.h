// What the key assignment windows keep for one run of the configurator: the
// bindings in force, the keyboard layout choice and the slot being edited.
// The run state holds the one instance; the key windows receive it with the
// profile path and need nothing else of the run.
#pragma once

#include "fleetpanel/keys/commands.h"
#include "fleetpanel/keys/keyboard.h"

namespace keys {

struct KeySession {
  // The bindings in force: the key capture changes them at once, the key
  // list's OK writes them, each opening of the key list reloads the file over
  // them.
  CommandTable Commands = DefaultCommandTable();
  // The language source of the keyboard tables, with the tables kept since
  // their first use.
  LayoutChoice Layout;
  // The slot the key capture edits (0 to 90), set by the key list.
  int CurrentCommandIndex = 0;
};

}  // namespace keys
