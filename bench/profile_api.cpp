// Times the key-binding save and load of Prefs.cfg against the same 182 values
// written and read with the Windows profile functions, in one process, on
// copies of one file. Prints one line per figure: name, median microseconds.
//   profile_api_bench.exe FOLDER ROUNDS
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fleetpanel/keys/commands.h"

namespace {

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

// The median time of ROUNDS calls of FN, after a few untimed ones (the first
// calls of a kind pay for loading code and for Wine's first look at a file).
template <class Fn>
double MedianMicroseconds(int rounds, Fn fn) {
  for (int i = 0; i < 3; ++i) fn(rounds + i);
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const double start = Now();
    fn(i);
    times.push_back(Now() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: profile_api_bench FOLDER ROUNDS\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int rounds = std::max(1, std::atoi(argv[2]));
  const std::string ours = folder + "\\ours.cfg";
  const std::string api = folder + "\\api.cfg";

  keys::CommandTable table = keys::DefaultCommandTable();
  // Both files start with the same complete section, so each save replaces
  // 182 existing values, as after the first save of a real Prefs.cfg.
  keys::SaveKeyAssignments(ours, table);
  CopyFileA(ours.c_str(), api.c_str(), FALSE);

  const double saveOurs = MedianMicroseconds(rounds, [&](int round) {
    table[0].key = round % 90 + 1;
    keys::SaveKeyAssignments(ours, table);
  });
  const double saveApi = MedianMicroseconds(rounds, [&](int round) {
    table[0].key = round % 90 + 1;
    for (int slot = 0; slot < keys::kSlotCount; ++slot) {
      WritePrivateProfileStringA("Keys", keys::ModifierKeyName(slot).c_str(),
                                 std::to_string(table[slot].modifier).c_str(), api.c_str());
      WritePrivateProfileStringA("Keys", keys::KeyKeyName(slot).c_str(), std::to_string(table[slot].key).c_str(),
                                 api.c_str());
    }
  });
  int checksum = 0;
  const double loadOurs = MedianMicroseconds(rounds, [&](int) {
    keys::CommandTable loaded = keys::DefaultCommandTable();
    keys::LoadKeyAssignments(ours, loaded);
    checksum += loaded[0].key;
  });
  const double loadApi = MedianMicroseconds(rounds, [&](int) {
    for (int slot = 0; slot < keys::kSlotCount; ++slot) {
      checksum +=
          static_cast<int>(GetPrivateProfileIntA("Keys", keys::ModifierKeyName(slot).c_str(), -9999, api.c_str()));
      checksum += static_cast<int>(GetPrivateProfileIntA("Keys", keys::KeyKeyName(slot).c_str(), -9999, api.c_str()));
    }
  });
  std::printf("save_ours_us %.1f\nsave_api_us %.1f\nload_ours_us %.1f\nload_api_us %.1f\nchecksum %d\n", saveOurs,
              saveApi, loadOurs, loadApi, checksum);
  return 0;
}
