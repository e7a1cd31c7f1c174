#include "zeniko/pointing.h"

#include <cmath>

#include "platform/console/arith.h"

namespace zeniko {

using platform::StoreSingle;
using platform::Truth;

namespace {
double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
}  // namespace

PointingConstants MakePointingConstants() {
  PointingConstants c;
  c.pi = StoreSingle(std::atan(1.0) * 4.0);
  c.degree_factor = StoreSingle(static_cast<double>(c.pi) / 180.0);
  return c;
}

float RoundHundredths(float x) { return StoreSingle(std::floor(100.0 * x + 0.5) / 100.0); }

Pointing ComputePointing(const PointingConstants& constants, float latitude, float longitude,
                         float satellite_longitude) {
  // Every line stores its result as a single; the next line reads that single. X, Y and
  // -1 - Z end up as the east, north and up parts of the line to the satellite.
  const double pi = constants.pi;
  const double dr = constants.degree_factor;
  const double orbit = kOrbitRadiusRatio;
  float a = latitude;
  const float b = longitude;

  float d = StoreSingle(static_cast<double>(b) - satellite_longitude);  // east of us when positive
  a = StoreSingle(90.0 + a);
  a = StoreSingle(dr * a);
  d = StoreSingle(dr * d);
  const float x = StoreSingle(std::sin(static_cast<double>(d)) * orbit);
  float y = StoreSingle(std::cos(static_cast<double>(d)) * orbit);
  const float r = StoreSingle(std::fabs(static_cast<double>(y)));
  float g = StoreSingle(pi * (Truth(y < 0) + 0.5));
  g = StoreSingle(static_cast<double>(g) + a);
  const float z = StoreSingle(std::cos(static_cast<double>(g)) * r);
  y = StoreSingle(std::sin(static_cast<double>(g)) * r);

  float bearing = 0;
  if (y == 0) {
    bearing = StoreSingle(pi * (Truth(x < 0) + 0.5));
  } else {
    bearing = StoreSingle(std::atan(static_cast<double>(x) / y) - pi * Truth(y < 0));
  }
  float altitude = 0;
  const double up = -1.0 - static_cast<double>(z);
  if (x == 0 && y == 0) {
    altitude = StoreSingle(Sign(up) * pi / 2.0);
  } else {
    altitude = StoreSingle(std::atan(up / std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y)));
  }

  bearing = StoreSingle(static_cast<double>(bearing) / dr);
  altitude = StoreSingle(static_cast<double>(altitude) / dr);
  // Each turn is stored as a single: a bearing a few millionths below 0 becomes exactly
  // 360 in the first loop and 0 in the second.
  while (bearing < 0) bearing = StoreSingle(static_cast<double>(bearing) + 360.0);
  while (bearing >= 360) bearing = StoreSingle(static_cast<double>(bearing) - 360.0);
  // Intended: rounding after the wrap shows a bearing from 359.995 up to 360 as 360.
  return {RoundHundredths(bearing), RoundHundredths(altitude)};
}

}  // namespace zeniko
