// Values of AircraftType, the aircraft chosen for the running flow; shared by
// the shell and the tools (header only, so the window-free models need no
// link to the shell).
#pragma once

namespace shell {

inline constexpr int kNoAircraft = 0;
inline constexpr int kA318 = 1;
inline constexpr int kA319 = 2;
inline constexpr int kA320 = 3;
inline constexpr int kA321 = 4;
inline constexpr int kACJ = 5;

}  // namespace shell
