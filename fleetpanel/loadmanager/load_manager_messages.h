// What the load manager flow tells the user: the notice after a save, the
// message when a file could not be written, the question before saving a
// payload above the maximum zero fuel weight, and the entry rules and texts
// of its "Load to..." window. Window-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fleetpanel/payload/installed_aircraft.h"
#include "fleetpanel/payload/loading.h"

namespace loadmanager {

// Every existing file of the type holds the new payload (caption "WARNING",
// information).
inline constexpr std::string_view kPayloadSavedMessage =
    "The new payload has been saved in the aircraft file (aircraft.cfg).\n"
    "It will be taken into account next time the aircraft is loaded in FS.";
// A file could not be written (caption "ERROR", error icon): names each file
// that was left as it was and, when one was, the file that holds the payload;
// also when no file was there any more to be written.
std::string PayloadNotSavedMessage(const payload::PayloadSaveResult& result);

// OK with a payload above the maximum zero fuel weight in force asks once,
// Yes to save anyway (pilots sometimes fly overweight on purpose), No to go
// back to the load manager; the "Load to..." window asks it before it places
// such a load. No is the default button: Enter never takes an overweight
// payload (caption "WARNING"). Weights in the unit of WEIGHT_FACTOR.
std::string OverMaxZeroFuelWeightQuestion(const aircraft::Aircraft& type, const aircraft::LimitsInForce& limits,
                                          int zeroFuelWeightKg, float weightFactor);

// The "Load to..." window's figures: a box's text read as a figure. Blank
// (nothing but spaces) is not given; an optional sign and decimal digits,
// with spaces around them, that fit in an int are that number; anything
// else (letters, a fraction, a grouping comma, a number beyond the int
// range) is not a whole number.
struct LoadFigure {
  bool wholeNumber = true;
  std::optional<int> value;  // nothing: the box was left empty
};
LoadFigure ReadLoadFigure(std::string_view text);

// The message (caption "ERROR", error icon) for a box whose text is not
// a whole number; BOX is the box's name as its label says it ("Passengers").
std::string NotAWholeNumberMessage(std::string_view box, std::string_view text);

// What the "Load to..." window's note says before anything is placed: the
// rules in brief, in the window's unit.
std::string LoadToRulesNote(std::string_view unitSuffix);

// What the note says after Random: the seed and the load factor drawn, the
// passengers and cargo put in the boxes (cargo in UNIT_SUFFIX), and the
// baggage and freight drawn in kilograms.
std::string RandomLoadNote(const loading::RandomLoad& drawn, std::string_view unitSuffix);

}  // namespace loadmanager
