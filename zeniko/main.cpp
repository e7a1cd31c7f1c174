// zeniko: where to point a dish at a geostationary satellite.
#include "platform/host/run.h"
#include "zeniko/zeniko.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"zeniko", "ZENIKO"}, [](platform::Machine& machine) {
    zeniko::SatelliteCalculator calculator(machine);
    calculator.SatelliteCalculatorMain();
  });
}
