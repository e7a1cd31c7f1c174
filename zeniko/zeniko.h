#pragma once
// zeniko: tells the user where to point a dish at a geostationary satellite. It asks for
// the observer's latitude and longitude (Toronto by default), then for the satellite,
// picked from the built-in table or typed in, and answers with the true compass bearing
// and the altitude above the horizon, until the user wants no more.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"
#include "zeniko/pointing.h"

namespace zeniko {

// One row of the satellite table.
struct Satellite {
  std::string name;
  float longitude = 0;  // degrees west
};

// The built-in list: name and longitude pairs, closed by the name "ENDDATA".
std::span<const std::string_view> BuiltInSatelliteData();

class SatelliteCalculator {
 public:
  // `satellite_data` is the list the table is read from (the built-in one by default).
  explicit SatelliteCalculator(platform::Machine& machine,
                               std::span<const std::string_view> satellite_data = BuiltInSatelliteData());

  // The program: runs the dialogue until "Another calculation" is answered with "n".
  [[noreturn]] void SatelliteCalculatorMain();

 private:
  // Where the dialogue goes next.
  enum class Step : uint8_t { kPositionQuestions, kSatelliteChoice, kMenu };

  void StartUp();
  void LoadSatelliteTable();
  void AskPosition();
  void ChooseSatellite();
  void PrintResult();
  Step RunMenu();

  // Reads one line and checks it against `limit`: error -1 (rejected, value 0) or 0.
  void ReadNumber(int16_t limit, int16_t& error, float& value);
  // "? (y/n) ", then y or n in either case; returns it in lower case.
  std::string AskYesNo();
  void WaitForSpace();
  void ShowInstructions();
  void PrintNumber(float value);

  platform::Machine& machine_;
  platform::Console& console_;
  platform::Keyboard& keyboard_;
  std::span<const std::string_view> satellite_data_;
  PointingConstants constants_;
  float latitude_ = 43.65f;   // degrees north
  float longitude_ = 79.33f;  // degrees west
  float satellite_longitude_ = 0;
  float working_latitude_ = 0;   // the copies the computation works on
  float working_longitude_ = 0;
  std::vector<Satellite> satellite_table_;
  bool ask_position_ = false;
};

}  // namespace zeniko
