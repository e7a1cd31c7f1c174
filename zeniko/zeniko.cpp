/*
 * Carries on the whole dialogue, from the first question to the printed bearing and altitude.
 * After one start-up, a loop passes control between three steps: the position questions, the
 * satellite choice with its result, and the menu, which picks where to go next. The steps share
 * their data through members: the position questions store a latitude and longitude, the satellite
 * choice copies them to a working pair and sets the satellite's longitude, and the result is
 * computed from those three. The start-up must run first, since it sets the constants, the default
 * position and the satellite table.
 */
#include "zeniko/zeniko.h"

#include <cmath>

#include "platform/console/arith.h"
#include "platform/console/number_text.h"
#include "platform/console/strings.h"

namespace zeniko {

using platform::ErrorCode;
using platform::Fail;

namespace {

// The list's rows are marked a, b, c, ... and chosen by that letter's key.
constexpr int kFirstRowLetter = 'a';

// Names and longitudes in degrees west alternate, and the pairs run on across the line breaks. A
// pair's place decides its letter: ANIK 1 comes first and is a, COMSTAR D1 & D2 comes tenth and is
// j. ENDDATA must stay last, where a name would stand, because the loader looks for it only there.
constexpr std::string_view kSatelliteData[] = {
    "ANIK 1",   "104",   "ANIK B",   "109", "ANIK A2 & A3", "114",  "ANIK D1",  "104.5", "WESTAR 1",
    "99",       "WESTAR 2", "123.5", "WESTAR 3", "91",          "SATCOM 2", "119", "SATCOM 4", "83",
    "COMSTAR D1 & D2", "95", "ENDDATA",
};

// Reads a list of literal items in order, as the program's data statements are read.
class DataReader {
 public:
  explicit DataReader(std::span<const std::string_view> items) : items_(items) {}
  // The next item as a text, without its leading and trailing blanks.
  std::string ReadText() { return platform::TrimRight(platform::TrimLeft(Next())); }
  // The next item as a single.
  float ReadSingle() {
    // The item is used up even when it does not parse; a text that is no number stops the load
    // with a type mismatch.
    const auto value = platform::ParseSingleField(Next());
    if (!value) Fail(ErrorCode::kTypeMismatch);
    return *value;
  }
  // Back to the first item.
  void Restore() { next_ = 0; }

 private:
  // Both readers take their item here and so share one position: a text read followed by a number
  // read consumes one pair. The bounds test turns a list without ENDDATA into an out-of-data error
  // instead of a read past its end.
  std::string_view Next() {
    if (next_ >= items_.size()) Fail(ErrorCode::kOutOfData);
    return items_[next_++];
  }
  // A view, not a copy: the items must outlive the reader.
  std::span<const std::string_view> items_;
  size_t next_ = 0;
};

}  // namespace

std::span<const std::string_view> BuiltInSatelliteData() { return kSatelliteData; }

SatelliteCalculator::SatelliteCalculator(platform::Machine& machine, std::span<const std::string_view> satellite_data)
    : machine_(machine), console_(machine.console()), keyboard_(machine.keyboard()), satellite_data_(satellite_data) {}

void SatelliteCalculator::PrintNumber(float value) { console_.Print(platform::PrintedNumber(value)); }

void SatelliteCalculator::SatelliteCalculatorMain() {
  StartUp();
  Step step = Step::kPositionQuestions;
  // The loop has no exit of its own; the program ends inside the menu step.
  for (;;) {
    switch (step) {
      case Step::kPositionQuestions:
        AskPosition();
        step = Step::kSatelliteChoice;
        break;
      case Step::kSatelliteChoice:
        ChooseSatellite();
        PrintResult();
        step = Step::kMenu;
        break;
      case Step::kMenu:
        step = RunMenu();
        break;
    }
  }
}

void SatelliteCalculator::StartUp() {
  constants_ = MakePointingConstants();
  latitude_ = 43.65f;
  longitude_ = 79.33f;
  LoadSatelliteTable();
  machine_.screen().Clear();
  console_.PrintLine("Tarvok OS Satellite Tracker");
  console_.Print("Do you want instructions");
  if (AskYesNo() == "y") ShowInstructions();
  console_.NewLine();
  console_.Print("Default latitude is ");
  PrintNumber(latitude_);
  console_.PrintLine(" degrees north");
  console_.Print("Default longitude is ");
  PrintNumber(longitude_);
  console_.PrintLine(" degrees west");
  console_.Print("Keep these");
  // Only "n" makes the first position step ask; after "y" that step returns at once and the
  // defaults stand.
  ask_position_ = AskYesNo() == "n";
}

void SatelliteCalculator::LoadSatelliteTable() {
  DataReader data(satellite_data_);
  // Count the pairs first, then read the list again into a table of that size.
  size_t pairs = 0;
  while (data.ReadText() != "ENDDATA") {
    // The value is dropped in this pass, but it has to be read to bring the reader to the next
    // name.
    data.ReadSingle();
    ++pairs;
  }
  // A list holding nothing but ENDDATA gives an empty table, and the satellite choice then goes
  // straight to the typed longitude.
  satellite_table_.assign(pairs, Satellite{});
  data.Restore();
  for (Satellite& row : satellite_table_) {
    row.name = data.ReadText();
    row.longitude = data.ReadSingle();
  }
}

void SatelliteCalculator::AskPosition() {
  if (!ask_position_) return;
  console_.NewLine();
  console_.PrintLine("Input latitudes & longitudes in degrees.");
  console_.PrintLine("Use negative numbers for angles in");
  console_.PrintLine("opposite directions to those shown.");
  int16_t error = 0;
  do {
    console_.NewLine();
    console_.Print("Your latitude (deg. north)");
    // The value is stored even when it is rejected (it is then 0).
    ReadNumber(90, error, latitude_);
  } while (error != 0);
  do {
    console_.NewLine();
    console_.Print("Your longitude (deg. west)");
    // Any turn from -360 to 360 will do, since the longitudes are used only through the sine and
    // cosine of their difference: 80 west and -280 point the same way.
    ReadNumber(360, error, longitude_);
  } while (error != 0);
}

void SatelliteCalculator::ChooseSatellite() {
  // The result is computed from this pair, so it has to be refreshed before each calculation.
  working_latitude_ = latitude_;
  working_longitude_ = longitude_;
  bool chosen = false;
  if (!satellite_table_.empty()) {
    console_.NewLine();
    console_.PrintLine("List of pre-programmed satellites:");
    console_.NewLine();
    for (size_t i = 0; i < satellite_table_.size(); ++i) {
      console_.Print(platform::Chr(kFirstRowLetter + static_cast<int>(i)));
      console_.Print(".  ");
      console_.PrintLine(satellite_table_[i].name);
    }
    console_.NewLine();
    console_.PrintLine("Press letter to left of name of");
    console_.PrintLine("desired satellite, or ENTER if");
    console_.PrintLine("it is not on list.");
    console_.NewLine();
    // Keys typed before the list appeared are not discarded: the next pending one counts.
    const auto last = static_cast<int>(satellite_table_.size()) - 1;
    // Polls until a key counts: ENTER leaves with nothing chosen, a listed letter picks its row,
    // and other keys are ignored.
    for (;;) {
      const platform::KeyCode key = platform::LowerCase(keyboard_.Poll());
      if (key.empty()) continue;
      if (key == platform::keys::kEnter) break;
      // Case is already folded, so C and c both give 99 - 97 = 2, the third row.
      const int row = static_cast<uint8_t>(key[0]) - kFirstRowLetter;
      if (row >= 0 && row <= last) {
        const Satellite& satellite = satellite_table_[static_cast<size_t>(row)];
        console_.Print("Satellite selected: ");
        console_.Print(satellite.name);
        satellite_longitude_ = satellite.longitude;
        chosen = true;
        break;
      }
    }
  }
  // Reached with nothing chosen either after ENTER or because the table is empty.
  if (!chosen) {
    int16_t error = 0;
    do {
      console_.NewLine();
      console_.PrintLine("Input longitude of satellite in");
      console_.PrintLine("degrees west. (Use negative number");
      console_.PrintLine("if you want to input degrees east.)");
      console_.Print("Satellite's longitude ");
      ReadNumber(360, error, satellite_longitude_);
    } while (error != 0);
    console_.NewLine();
    console_.PrintLine("New satellites may be included in");
    console_.PrintLine("program by adding them to data table");
    console_.PrintLine("at end.");
  }
}

void SatelliteCalculator::PrintResult() {
  const Pointing p = ComputePointing(constants_, working_latitude_, working_longitude_, satellite_longitude_);
  const float bearing = p.bearing;
  const float altitude = p.altitude;
  // Ends a pending "Satellite selected: " line, or leaves a blank line.
  console_.NewLine();
  // The altitude is already rounded to hundredths, so -0.004 arrives as 0 and counts as visible,
  // while -0.01 does not.
  if (altitude < 0) {
    console_.PrintLine("Satellite invisible (below horizon)");
    return;
  }
  console_.NewLine();
  console_.PrintLine("Satellite's position:");
  console_.NewLine();
  console_.Print("Bearing is");
  PrintNumber(bearing);
  console_.PrintLine("degrees.");

  // The direction in words, from the rounded bearing; each difference stored as a single.
  auto quarter = [&](const char* from, double degrees, const char* towards) {
    console_.Print(from);
    PrintNumber(platform::StoreSingle(degrees));
    console_.PrintLine(towards);
  };
  // The exact comparisons work because the bearing is rounded to hundredths: 89.997 has become 90
  // and reads as due east. Between the four points the angle is counted from north or south,
  // whichever is nearer, so 135.5 gives south 44.5 degrees east and 200 gives south 20 degrees
  // west.
  if (bearing == 0) {
    console_.PrintLine("(due north)");
  } else if (bearing < 90) {
    quarter("(north", bearing, "degrees east)");
  } else if (bearing == 90) {
    console_.PrintLine("(due east)");
  } else if (bearing < 180) {
    quarter("(south", 180.0 - bearing, "degrees east)");
  } else if (bearing == 180) {
    console_.PrintLine("(due south)");
  } else if (bearing < 270) {
    quarter("(south", static_cast<double>(bearing) - 180.0, "degrees west)");
  } else if (bearing == 270) {
    console_.PrintLine("(due west)");
  } else {
    quarter("(north", 360.0 - bearing, "degrees west)");
  }

  console_.NewLine();
  console_.Print("Altitude is");
  PrintNumber(altitude);
  console_.PrintLine("degrees.");
  if (altitude < kLowAltitudeLimit) {
    console_.NewLine();
    console_.PrintLine("Very low altitude -");
    console_.PrintLine("Communication unreliable");
  }
}

SatelliteCalculator::Step SatelliteCalculator::RunMenu() {
  console_.NewLine();
  for (;;) {
    console_.Print("Another calculation");
    // End does not return, so going on means the answer was "y".
    if (AskYesNo() == "n") machine_.End(0);
    console_.NewLine();
    console_.Print("Another satellite (same latitude and longitude)");
    if (AskYesNo() == "y") return Step::kSatelliteChoice;
    console_.NewLine();
    console_.Print("Another latitude and/or longitude");
    if (AskYesNo() == "y") {
      // Without this, a user who kept the default position would never be asked, as the position
      // step would skip its questions.
      ask_position_ = true;
      return Step::kPositionQuestions;
    }
    // "n" asks "Another calculation" again, with no empty print before it.
  }
}

// Reads one number and reports through error, 0 for accepted and nonzero for rejected; the callers
// repeat their question until it is 0. The limit itself is allowed, on both sides of zero: with
// 90, both 90 and -90 pass and 90.5 does not.
void SatelliteCalculator::ReadNumber(int16_t limit, int16_t& error, float& value) {
  error = 0;
  const std::string text = console_.InputText("");
  float v = 0;
  if (text.empty()) {
    // An empty line is rejected, so pressing ENTER does not keep the earlier value.
    error = -1;
  } else {
    try {
      v = platform::StoreSingle(platform::NumberScan(text));
      error = platform::Truth(std::fabs(v) > limit);
    } catch (const platform::RuntimeError& e) {
      // A number beyond the single range is out of range like any other, not the end
      // of the program.
      if (e.code() != ErrorCode::kOverflow) throw;
      error = -1;
    }
  }
  if (error != 0) {
    console_.NewLine();
    console_.Bell();
    console_.PrintLine("Input illegal or out of range!");
    console_.PrintLine("Try again...");
    console_.NewLine();
    v = 0;
  }
  value = v;
}

// Returns exactly "y" or "n" in lower case, which lets the callers test for one and take the other
// as given. Other keys are passed over, and the accepted one is echoed.
std::string SatelliteCalculator::AskYesNo() {
  console_.Print("? (y/n) ");
  // Keys pressed before the question are dropped.
  while (!keyboard_.Poll().empty()) {
  }
  std::string answer;
  while (answer != "y" && answer != "n") answer = platform::LowerCase(keyboard_.Poll());
  console_.PrintLine(answer);
  console_.NewLine();
  return answer;
}

void SatelliteCalculator::WaitForSpace() {
  console_.NewLine();
  console_.Print("Press Space Bar to continue");
  // Unlike the yes/no question, this does not empty the keyboard first, so a space typed ahead
  // counts.
  while (keyboard_.Poll() != platform::keys::kSpace) {
  }
}

void SatelliteCalculator::ShowInstructions() {
  machine_.screen().Clear();
  for (const char* line : {"This program calculates the position", "(expressed as true compass bearing and",
                           "altitude) of any satellite which is in", "geostationary orbit. (Almost all T.V.",
                           "broadcasting and relay satellites are", "geostationary.) You will be asked for",
                           "your latitude and longitude, and for", "the longitude of the satellite."}) {
    console_.PrintLine(line);
  }
  console_.NewLine();
  for (const char* line : {"The program has default values for", "your latitude and longitude, which",
                           "are those of Toronto. If you are in", "Toronto, just keep these values.",
                           "It also contains longitude data for", "some frequently used satellites."}) {
    console_.PrintLine(line);
  }
  // The wait has to come before the next clear, which would otherwise wipe the first page before
  // it could be read.
  WaitForSpace();
  machine_.screen().Clear();
  for (const char* line : {"You can change the default latitude", "and longitude by editing the info",
                           "near the start of the program.", "The satellite data can be found at",
                           "the end of the program."}) {
    console_.PrintLine(line);
  }
  WaitForSpace();
  console_.NewLine();
  console_.NewLine();
}

}  // namespace zeniko
