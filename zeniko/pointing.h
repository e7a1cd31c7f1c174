#pragma once
// The bearing and elevation of a geostationary satellite seen from a point of a
// spherical earth of radius 1, the satellite in the equatorial plane at
// `kOrbitRadiusRatio` earth radii. Every quantity is a single; each step is worked in
// double and its result stored as a single.

namespace zeniko {

// Earth radii from the earth's centre to the geostationary orbit.
inline constexpr float kOrbitRadiusRatio = 6.6169f;
// Below this altitude (degrees) the link is unreliable.
inline constexpr float kLowAltitudeLimit = 3.0f;

// The constants set once at start-up: pi as atan(1) x 4 and the degree factor pi / 180.
struct PointingConstants {
  float pi = 0;
  float degree_factor = 0;
};
PointingConstants MakePointingConstants();

struct Pointing {
  float bearing = 0;   // true compass bearing in degrees, 0 to 360, to hundredths
  float altitude = 0;  // degrees above the horizon, to hundredths
};

// Latitude in degrees north, longitudes in degrees west (negative: south, east).
Pointing ComputePointing(const PointingConstants& constants, float latitude, float longitude,
                         float satellite_longitude);

// floor(100 x + 0.5) / 100 stored as a single: halves go up, toward plus infinity.
float RoundHundredths(float x);

}  // namespace zeniko
