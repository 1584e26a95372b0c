// What the load manager flow tells the user: the notice after a save, the
// message when a file could not be written, and the question before saving a
// payload above the maximum zero fuel weight. Window-free.
#pragma once

#include <string>
#include <string_view>

#include "fleetpanel/payload/installed_aircraft.h"

namespace loadmanager {

inline constexpr std::string_view kErrorCaption = "ERROR";
inline constexpr std::string_view kWarningCaption = "WARNING";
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
// back to the load manager. Weights in the unit of WEIGHT_FACTOR.
inline constexpr std::string_view kOverMaxZeroFuelWeightCaption = "WARNING";
std::string OverMaxZeroFuelWeightQuestion(const aircraft::Aircraft& type, const aircraft::LimitsInForce& limits,
                                          int zeroFuelWeightKg, float weightFactor);

}  // namespace loadmanager
