#include "fleetpanel/fuel/fuel_tables.h"

#include <cfloat>
#include <cstdint>

// The values below are rounded to single precision at fixed points; excess
// precision or fused operations would change the kilograms shown to pilots.
#if defined(__FAST_MATH__)
#error "the fuel tables must not be compiled with fast-math"
#endif
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "the fuel tables need float and double arithmetic in their own precision (SSE, not x87)"
#endif

namespace fuel {

const std::array<ProfileRow, 34> kClimbProfile = {{
    {0.0f, 0.0f, 0.0f, 0.0f},          // 0 ft
    {1.3f, 0.059f, 66.0f, 4.2f},       // 1000 ft
    {2.2f, 0.083f, 124.0f, 5.38f},     // 2000 ft
    {3.1f, 0.124f, 178.0f, 7.4f},      // 3000 ft
    {5.2f, 0.118f, 279.0f, 7.46f},     // 4000 ft
    {7.0f, 0.207f, 336.0f, 11.78f},    // 5000 ft
    {8.0f, 0.284f, 368.0f, 4.02f},     // 6000 ft
    {9.1f, 0.308f, 398.0f, 14.79f},    // 7000 ft
    {10.1f, 0.343f, 428.0f, 15.62f},   // 8000 ft
    {11.3f, 0.367f, 459.0f, 16.45f},   // 9000 ft
    {12.5f, 0.402f, 491.0f, 17.28f},   // 10000 ft
    {15.3f, 0.479f, 560.0f, 18.99f},   // 11000 ft
    {17.0f, 0.515f, 597.0f, 19.88f},   // 12000 ft
    {18.3f, 0.538f, 625.0f, 20.47f},   // 13000 ft
    {19.5f, 0.58f, 651.0f, 21.36f},    // 14000 ft
    {20.9f, 0.627f, 680.0f, 22.19f},   // 15000 ft
    {22.5f, 0.669f, 711.0f, 23.08f},   // 16000 ft
    {24.2f, 0.71f, 743.0f, 23.85f},    // 17000 ft
    {25.9f, 0.751f, 774.0f, 24.62f},   // 18000 ft
    {27.6f, 0.799f, 806.0f, 25.27f},   // 19000 ft
    {29.4f, 0.846f, 836.0f, 26.21f},   // 20000 ft
    {31.4f, 0.899f, 868.0f, 27.04f},   // 21000 ft
    {33.5f, 0.947f, 901.0f, 27.87f},   // 22000 ft
    {35.6f, 1.012f, 934.0f, 28.82f},   // 23000 ft
    {37.8f, 1.077f, 967.0f, 29.7f},    // 24000 ft
    {40.2f, 1.148f, 1000.0f, 30.77f},  // 25000 ft
    {42.9f, 1.213f, 1036.0f, 31.66f},  // 26000 ft
    {45.6f, 1.302f, 1072.0f, 32.72f},  // 27000 ft
    {48.7f, 1.396f, 1109.0f, 33.91f},  // 28000 ft
    {52.2f, 1.503f, 1150.0f, 35.09f},  // 29000 ft
    {56.1f, 1.633f, 1192.0f, 36.57f},  // 30000 ft
    {60.5f, 1.763f, 1238.0f, 37.87f},  // 31000 ft
    {64.7f, 1.864f, 1279.0f, 38.88f},  // 32000 ft
    {69.5f, 1.982f, 1319.0f, 40.06f},  // 33000 ft
}};

const std::array<ProfileRow, 32> kDescentProfile = {{
    {0.0f, 0.0f, 0.0f, 0.0f},         // 33000 ft
    {3.1f, -0.027f, 6.0f, 0.0f},      // 32000 ft
    {4.6f, -0.014f, 10.0f, -0.136f},  // 31000 ft
    {5.9f, 0.0f, 12.0f, 0.0f},        // 30000 ft
    {7.0f, 0.041f, 15.0f, 0.0f},      // 29000 ft
    {8.3f, 0.068f, 17.0f, 0.136f},    // 28000 ft
    {9.7f, 0.123f, 20.0f, 0.273f},    // 27000 ft
    {11.4f, 0.204f, 24.0f, 0.409f},   // 26000 ft
    {13.6f, 0.204f, 29.0f, 0.409f},   // 25000 ft
    {15.5f, 0.204f, 33.0f, 0.409f},   // 24000 ft
    {17.2f, 0.218f, 37.0f, 0.409f},   // 23000 ft
    {18.8f, 0.232f, 41.0f, 0.409f},   // 22000 ft
    {20.5f, 0.259f, 45.0f, 0.545f},   // 21000 ft
    {22.2f, 0.3f, 49.0f, 0.682f},     // 20000 ft
    {24.0f, 0.327f, 53.0f, 0.682f},   // 19000 ft
    {25.7f, 0.354f, 57.0f, 0.818f},   // 18000 ft
    {27.5f, 0.382f, 61.0f, 0.954f},   // 17000 ft
    {29.2f, 0.409f, 66.0f, 0.954f},   // 16000 ft
    {30.9f, 0.436f, 70.0f, 1.091f},   // 15000 ft
    {32.6f, 0.463f, 75.0f, 1.091f},   // 14000 ft
    {34.4f, 0.491f, 79.0f, 1.227f},   // 13000 ft
    {36.2f, 0.504f, 84.0f, 1.227f},   // 12000 ft
    {40.1f, 0.545f, 95.0f, 1.363f},   // 11000 ft
    {43.6f, 0.586f, 106.0f, 1.499f},  // 10000 ft
    {46.2f, 0.613f, 115.0f, 1.499f},  // 9000 ft
    {48.8f, 0.641f, 124.0f, 1.636f},  // 8000 ft
    {53.0f, 0.6f, 138.0f, 1.499f},    // 7000 ft
    {57.1f, 0.6f, 153.0f, 1.499f},    // 6000 ft
    {61.0f, 0.613f, 169.0f, 1.499f},  // 5000 ft
    {65.0f, 0.6f, 185.0f, 1.499f},    // 4000 ft
    {68.7f, 0.613f, 203.0f, 1.363f},  // 3000 ft
    {73.5f, 0.6f, 228.0f, 1.363f},    // 2000 ft
}};

const std::array<CruiseRow, 13> kCruiseTable = {{
    {39000, 447, {918, 973, 1055, 1161, 1290, 1440, 1620}},
    {37000, 447, {969, 1014, 1073, 1156, 1263, 1380, 1500}},
    {35000, 450, {1035, 1073, 1120, 1181, 1265, 1370, 1490}},
    {33000, 454, {1116, 1148, 1188, 1236, 1299, 1380, 1485}},
    {31000, 458, {1205, 1234, 1268, 1308, 1358, 1421, 1498}},
    {29000, 459, {1287, 1311, 1341, 1378, 1420, 1471, 1533}},
    {28000, 452, {1279, 1303, 1333, 1370, 1412, 1464, 1522}},
    {27000, 445, {1277, 1302, 1332, 1367, 1408, 1458, 1513}},
    {26000, 438, {1274, 1301, 1331, 1365, 1405, 1453, 1507}},
    {25000, 432, {1272, 1299, 1329, 1364, 1403, 1449, 1501}},
    {23000, 419, {1279, 1301, 1327, 1360, 1399, 1445, 1495}},
    {21000, 406, {1291, 1313, 1338, 1367, 1401, 1442, 1491}},
    {19000, 394, {1303, 1324, 1350, 1379, 1413, 1452, 1496}},
}};

namespace {

struct AircraftData {
  float emptyWeightLb;  // stored in pounds, single precision
  TankCapacity tanks;
};

// Indexed by AircraftType - 1.
constexpr std::array<AircraftData, 5> kAircraft = {{
    {86650.0f, {4960, 590, 6375}},   // A318
    {89500.0f, {5435, 691, 6476}},   // A319
    {93500.0f, {5435, 691, 6476}},   // A320
    {106300.0f, {6084, 0, 6437}},    // A321: no outer tanks
    {89500.0f, {5435, 691, 11718}},  // ACJ
}};

constexpr double kKgPerLb = 0.4536;

// Row value for weight step K: base + k * increment, formed in double and held
// in single precision.
float RowValue(float base, float perStep, int k) {
  return static_cast<float>(static_cast<double>(base) + static_cast<double>(k) * static_cast<double>(perStep));
}

enum class Column { Distance, Fuel };

float RowValue(const ProfileRow& row, Column column, int k) {
  return column == Column::Distance ? RowValue(row.distanceBase, row.distancePerStep, k)
                                    : RowValue(row.fuelBase, row.fuelPerStep, k);
}

double ClimbLookup(int aircraftType, int altitude, int weight, Column column) {
  const int k = WeightStep(aircraftType, weight, kClimbReferenceKg);
  std::array<float, kClimbProfile.size()> v{};
  for (std::size_t i = 0; i < kClimbProfile.size(); ++i) v[i] = RowValue(kClimbProfile[i], column, k);

  const double v32 = v[32];
  const double v33 = v[33];
  if (altitude >= 33000) return v33 + (v33 - v32) * (static_cast<double>(altitude) - 33000.0) / 1000.0;
  if (altitude < 0) return 0.0;
  const int i = altitude / 1000;  // 0..32
  const double vi = v[i];
  const double vn = v[i + 1];
  return vi + (vn - vi) * static_cast<double>(altitude - 1000 * i) / 1000.0;
}

double DescentLookup(int aircraftType, int altitude, int weight, Column column) {
  const int k = WeightStep(aircraftType, weight, kDescentReferenceKg);
  constexpr std::size_t kRows = kDescentProfile.size();
  std::array<float, kRows> v{};
  for (std::size_t i = 0; i < kRows; ++i) v[i] = RowValue(kDescentProfile[i], column, k);
  // Remaining amount from row i's altitude down to 2000 ft.
  std::array<double, kRows> r{};
  for (std::size_t i = 0; i < kRows; ++i) r[i] = static_cast<double>(v[kRows - 1]) - static_cast<double>(v[i]);

  if (altitude > 33000) return r[0] + (r[0] - r[5]) * (static_cast<double>(altitude) - 33000.0) / 5000.0;
  if (altitude < 2000) return 0.0;
  if (altitude == 33000) return r[0];
  // Row i with a_i > altitude >= a_{i+1}, a_i = 33000 - 1000 * i.
  const int i = (33000 - altitude - 1) / 1000;  // 0..30
  const int below = 33000 - 1000 * (i + 1);
  return r[i + 1] - (r[i + 1] - r[i]) * static_cast<double>(altitude - below) / 1000.0;
}

// Row pair i, i + 1 of the cruise table with alt_{i+1} < altitude <= alt_i, or -1.
int CruisePair(int altitude) {
  for (int j = 0; j + 1 < static_cast<int>(kCruiseTable.size()); ++j) {
    if (kCruiseTable[j + 1].altitudeFt < altitude && altitude <= kCruiseTable[j].altitudeFt) return j;
  }
  return -1;
}

// Weight column pair j, j + 1 with w_j <= weight < w_{j+1}, or -1.
int WeightPair(int weight) {
  for (int j = 0; j + 1 < 7; ++j) {
    if (CruiseWeightKg(j) <= weight && weight < CruiseWeightKg(j + 1)) return j;
  }
  return -1;
}

}  // namespace

bool IsFuelAircraftType(int aircraftType) { return aircraft::IsAircraftType(aircraftType); }

int OperatingEmptyWeight(int aircraftType) {
  if (!IsFuelAircraftType(aircraftType)) return 0;
  return static_cast<int>(static_cast<double>(kAircraft[aircraftType - 1].emptyWeightLb) * kKgPerLb);
}

TankCapacity TankCapacities(int aircraftType) {
  if (!IsFuelAircraftType(aircraftType)) return {0, 0, 0};
  return kAircraft[aircraftType - 1].tanks;
}

int WeightStep(int aircraftType, int weight, int reference) {
  // 64-bit so that no weight can overflow; the quotient always fits.
  const std::int64_t excess = static_cast<std::int64_t>(weight) - OperatingEmptyWeight(aircraftType) - reference;
  return static_cast<int>(excess / 1000);
}

double ClimbDistance(int aircraftType, int altitude, int weight) {
  return ClimbLookup(aircraftType, altitude, weight, Column::Distance);
}

double ClimbFuel(int aircraftType, int altitude, int weight) {
  return ClimbLookup(aircraftType, altitude, weight, Column::Fuel);
}

double DescentDistance(int aircraftType, int altitude, int weight) {
  return DescentLookup(aircraftType, altitude, weight, Column::Distance);
}

double DescentFuel(int aircraftType, int altitude, int weight) {
  return DescentLookup(aircraftType, altitude, weight, Column::Fuel);
}

double CruiseTrueAirspeed(int altitude) {
  const int j = CruisePair(altitude);
  if (j < 0) return kCruiseTable.back().trueAirspeedKt;
  const CruiseRow& hi = kCruiseTable[j];
  const CruiseRow& lo = kCruiseTable[j + 1];
  return hi.trueAirspeedKt - static_cast<double>(hi.altitudeFt - altitude) / (hi.altitudeFt - lo.altitudeFt) *
                                 (hi.trueAirspeedKt - lo.trueAirspeedKt);
}

double CruiseTime(int altitude, double distance) { return distance / CruiseTrueAirspeed(altitude) * 60.0; }

double CruiseFuelFlow(int altitude, int weight) {
  const int j = WeightPair(weight);
  const int i = CruisePair(altitude);
  if (i < 0) {
    // Outside the table's altitudes: hold the nearest row (see the header).
    const CruiseRow& row = altitude > kCruiseTable.front().altitudeFt ? kCruiseTable.front() : kCruiseTable.back();
    if (j < 0) return row.fuelFlowKgH[6];
    const double p = row.fuelFlowKgH[j];
    const double q = row.fuelFlowKgH[j + 1];
    return p + (q - p) * static_cast<double>(weight - CruiseWeightKg(j)) / (CruiseWeightKg(j + 1) - CruiseWeightKg(j));
  }
  const CruiseRow& hi = kCruiseTable[i];
  const CruiseRow& lo = kCruiseTable[i + 1];
  if (j < 0) return hi.fuelFlowKgH[6];
  const double ra = static_cast<double>(hi.altitudeFt - altitude) / (hi.altitudeFt - lo.altitudeFt);
  const double fij = hi.fuelFlowKgH[j];
  const double fij1 = hi.fuelFlowKgH[j + 1];
  const double p = fij - (fij - lo.fuelFlowKgH[j]) * ra;
  const double q = fij1 - (fij1 - lo.fuelFlowKgH[j + 1]) * ra;
  return p + (q - p) * static_cast<double>(weight - CruiseWeightKg(j)) / (CruiseWeightKg(j + 1) - CruiseWeightKg(j));
}

}  // namespace fuel
