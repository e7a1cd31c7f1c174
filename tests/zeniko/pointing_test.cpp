/*
 * Checks the pointing arithmetic in two ways: through the printed dialogue and by direct calls.
 * Chosen positions are typed into the full program and the printed result is compared character by
 * character, which also covers number input, rounding and wording. The direct tests pin down the
 * rounding and the constants exactly, since the printed digits depend on single precision. Random
 * positions are then compared with a separate vector calculation in double precision, within a
 * small tolerance.
 */
#include "zeniko/pointing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/console/number_text.h"
#include "zeniko_run.h"

namespace zeniko {
namespace {

using testing::Between;
using testing::Key;
using testing::Line;
using testing::RunZeniko;

// The numbers are kept as text because they are typed into the program as they stand. West
// longitudes and north latitudes are positive.
struct PositionCase {
  const char* latitude;
  const char* longitude;
  const char* satellite;
  const char* block;  // what follows "at end." up to the menu
};

// The result block for a typed position and satellite longitude, as printed.
std::string ResultBlock(const PositionCase& c) {
  // The answers decline the instructions and the default position, give latitude and longitude,
  // skip the list with Enter, type the satellite and stop.
  const auto run = RunZeniko(
      {Key("n"), Key("n"), Line(c.latitude), Line(c.longitude), Key("Enter"), Line(c.satellite), Key("n")});
  // The line break before "Another calculation" belongs to the end marker, so a block ends with
  // just one. If a marker is absent, Between returns a "not found" text, which then shows up in
  // the failed comparison.
  return Between(run.result.transcript, "at end.\n\n", "\nAnother calculation");
}

TEST(ZenikoPointingTest, PositionsGiveTheirPrintedLines) {
  // The second line measures from the nearer of north and south: 213.64 gives south 33.64 west
  // (213.64 - 180), and 155.89 gives south 24.11 east (180 - 155.89). Exactly 0, 90, 180 and 270
  // are "due", while 360 is not. At either pole the satellite is about 8.6 degrees below the
  // horizon, whatever the longitudes.
  const PositionCase cases[] = {
      {"43.65", "79.33", "104",
       "\nSatellite's position:\n\nBearing is 213.64 degrees.\n(south 33.64 degrees west)\n\nAltitude is 33.91 degrees.\n"},
      {"43.65", "79.33", "79.33",
       "\nSatellite's position:\n\nBearing is 180 degrees.\n(due south)\n\nAltitude is 39.67 degrees.\n"},
      {"0", "79.33", "160.63",
       "\nSatellite's position:\n\nBearing is 270 degrees.\n(due west)\n\nAltitude is .01 degrees.\n"
       "\nVery low altitude -\nCommunication unreliable\n"},
      {"0", "79.33", "0",
       "\nSatellite's position:\n\nBearing is 90 degrees.\n(due east)\n\nAltitude is 1.98 degrees.\n"
       "\nVery low altitude -\nCommunication unreliable\n"},
      // A raw bearing of 89.996 rounds to 90, and the direction line follows the rounded value.
      {"-0.003", "79.33", "40",
       "\nSatellite's position:\n\nBearing is 90 degrees.\n(due east)\n\nAltitude is 44.48 degrees.\n"},
      // A raw bearing a little below 0 wraps to 359.998 and rounds to 360.
      {"-30", "100", "100.001",
       "\nSatellite's position:\n\nBearing is 360 degrees.\n(north 0 degrees west)\n\nAltitude is 55.03 degrees.\n"},
      {"-30", "100", "100",
       "\nSatellite's position:\n\nBearing is 0 degrees.\n(due north)\n\nAltitude is 55.03 degrees.\n"},
      {"-30", "100", "80",
       "\nSatellite's position:\n\nBearing is 36.05 degrees.\n(north 36.05 degrees east)\n\nAltitude is 48.75 degrees.\n"},
      {"45", "0", "-5",
       "\nSatellite's position:\n\nBearing is 172.95 degrees.\n(south 7.050003 degrees east)\n\n"
       "Altitude is 37.94 degrees.\n"},
      {"51.5", "0.1", "-19.2",
       "\nSatellite's position:\n\nBearing is 155.89 degrees.\n(south 24.11 degrees east)\n\n"
       "Altitude is 28.34 degrees.\n"},
      {"-33.9", "-151.2", "-160",
       "\nSatellite's position:\n\nBearing is 15.51 degrees.\n(north 15.51 degrees east)\n\n"
       "Altitude is 49.47 degrees.\n"},
      // The difference is worked in single precision, so it keeps the single's last digits.
      {"10", "-20", "10",
       "\nSatellite's position:\n\nBearing is 253.26 degrees.\n(south 73.25999 degrees west)\n\n"
       "Altitude is 53.35 degrees.\n"},
      {"-30", "100", "120",
       "\nSatellite's position:\n\nBearing is 323.95 degrees.\n(north 36.04999 degrees west)\n\n"
       "Altitude is 48.75 degrees.\n"},
      // The low-altitude boundary: 3 has no warning, 2.99 has one.
      {"43.65", "79.33", "153.0751",
       "\nSatellite's position:\n\nBearing is 258.62 degrees.\n(south 78.62 degrees west)\n\nAltitude is 3 degrees.\n"},
      {"43.65", "79.33", "153.0891",
       "\nSatellite's position:\n\nBearing is 258.63 degrees.\n(south 78.63 degrees west)\n\n"
       "Altitude is 2.99 degrees.\n\nVery low altitude -\nCommunication unreliable\n"},
      // An altitude just below 0 rounds to 0 and still counts as visible.
      {"43.65", "79.33", "157.2672",
       "\nSatellite's position:\n\nBearing is 261.61 degrees.\n(south 81.60999 degrees west)\n\n"
       "Altitude is 0 degrees.\n\nVery low altitude -\nCommunication unreliable\n"},
      {"43.65", "79.33", "157.2812", "Satellite invisible (below horizon)\n"},
      {"90", "0", "0", "Satellite invisible (below horizon)\n"},
      {"-90", "0", "0", "Satellite invisible (below horizon)\n"},
  };
  // Each case is a complete run on its own machine, so nothing carries over between cases.
  for (const auto& c : cases) {
    EXPECT_EQ(ResultBlock(c), c.block) << c.latitude << " " << c.longitude << " " << c.satellite;
  }
}

// 0.125 is exact in binary, so both signs are true ties. They go towards plus infinity, not away
// from zero: 0.125 becomes 0.13 but -0.125 becomes -0.12.
TEST(ZenikoPointingTest, RoundingToHundredthsSendsHalvesUp) {
  EXPECT_EQ(RoundHundredths(0.125f), 0.13f);
  EXPECT_EQ(RoundHundredths(-0.125f), -0.12f);
  EXPECT_EQ(RoundHundredths(1.005f), 1.0f);  // the single nearest 1.005 lies below it
  EXPECT_EQ(RoundHundredths(-0.004f), 0.0f);
  // -0.0 and 0.0 compare equal, so the line above cannot tell them apart; only the sign bit can.
  EXPECT_FALSE(std::signbit(RoundHundredths(-0.004f)));
  EXPECT_EQ(RoundHundredths(-0.006f), -0.01f);
  // Rounding does not wrap 360 back to 0, which is how a bearing of 360 can be printed.
  EXPECT_EQ(RoundHundredths(359.996f), 360.0f);
  EXPECT_EQ(platform::NumberText(RoundHundredths(0.01f)), " .01");
}

TEST(ZenikoPointingTest, TheConstantsAreSingles) {
  const PointingConstants c = MakePointingConstants();
  EXPECT_EQ(c.pi, 3.14159265f);
  // The factor starts from pi already cut to a single, is divided in double, and is rounded to a
  // single once at the end.
  EXPECT_EQ(c.degree_factor, static_cast<float>(static_cast<double>(3.14159265f) / 180.0));
}

// An independent computation: the observer and the satellite as vectors from the
// earth's centre, the line between them resolved into east, north and up.
struct LookAngles {
  // Degrees clockwise from north, from 0 up to 360.
  double azimuth = 0;
  // Degrees above the horizon, negative below it.
  double elevation = 0;
};

// Lengths are in earth radii, since the observer's vector has length 1. That vector also points
// straight up at the observer, so it serves as the "up" direction further down.
LookAngles IndependentLookAngles(double latitude, double west_longitude, double satellite_west_longitude) {
  const double rad = std::acos(-1.0) / 180.0;
  const double phi = latitude * rad;
  const double lambda = -west_longitude * rad;  // east longitudes
  const double lambda_s = -satellite_west_longitude * rad;
  const double orbit = 6.6169;
  const double p[3] = {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
  // The satellite lies in the plane of the equator, so its third coordinate is 0.
  const double s[3] = {orbit * std::cos(lambda_s), orbit * std::sin(lambda_s), 0};
  const double l[3] = {s[0] - p[0], s[1] - p[1], s[2] - p[2]};
  const double east[3] = {-std::sin(lambda), std::cos(lambda), 0};
  const double north[3] = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double e = dot(l, east);
  const double n = dot(l, north);
  const double u = dot(l, p);
  LookAngles out;
  // East comes first so that the angle runs clockwise from north: due east gives 90, and due west
  // gives -90, which becomes 270 below.
  out.azimuth = std::atan2(e, n) / rad;
  if (out.azimuth < 0) out.azimuth += 360;
  out.elevation = std::atan2(u, std::hypot(e, n)) / rad;
  return out;
}

TEST(ZenikoPointingTest, AgreesWithAnIndependentDoubleComputation) {
  const PointingConstants constants = MakePointingConstants();
  // The fixed seed repeats the same positions on each run with the same standard library.
  std::mt19937 generator(20240229);
  std::uniform_real_distribution<float> latitude(-80.0f, 80.0f);
  std::uniform_real_distribution<float> longitude(-180.0f, 180.0f);
  // Offsets this wide can put the satellite below the horizon: at latitude 80 and offset 80, cos
  // 80 squared is 0.03, less than 1 / 6.6169 = 0.15. Negative altitudes are therefore compared
  // too.
  std::uniform_real_distribution<float> offset(-80.0f, 80.0f);
  constexpr double kTolerance = 0.005 + 0.003;  // the rounding to hundredths, and a few thousandths
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    const float lat = latitude(generator);
    const float lon = longitude(generator);
    // The sum is not brought back to -180..180: 170 + 80 stays 250.
    const float sat = lon + offset(generator);
    const LookAngles expected = IndependentLookAngles(lat, lon, sat);
    const Pointing got = ComputePointing(constants, lat, lon, sat);
    EXPECT_NEAR(got.altitude, expected.elevation, kTolerance) << lat << " " << lon << " " << sat;
    // Near the zenith the bearing is ill-defined.
    if (expected.elevation > 85) continue;
    double difference = std::fabs(got.bearing - expected.azimuth);
    // Takes the shorter way round the circle: 359.998 against 0.002 differs by 359.996, which
    // becomes 0.004.
    difference = std::min(difference, 360 - difference);
    EXPECT_LT(difference, kTolerance) << lat << " " << lon << " " << sat;
    EXPECT_GE(got.bearing, 0.0f);
    // 360 itself is allowed, because a bearing just below it rounds up.
    EXPECT_LE(got.bearing, 360.0f);
    ++compared;
  }
  // Ensures that skipping positions near the zenith has not emptied the bearing check.
  EXPECT_GT(compared, 3500);
}

}  // namespace
}  // namespace zeniko
