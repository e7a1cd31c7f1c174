// The card's settings: the "BLASTER" variable, or the settings given by the caller.
#include <algorithm>
#include <string>

#include "platform/console/number_text.h"
#include "start/sound.h"

namespace start {

namespace {

// The most an "I" field's run of digits counts up to: enough to be no line, and never an
// overflow however long the run.
constexpr int32_t kDigitRunCap = 9999;

// The single character at `at` read as a decimal number: a digit gives its value,
// anything else (or nothing) 0.
int16_t DigitAt(const std::string& text, size_t at) {
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return 0;
  return static_cast<int16_t>(text[at] - '0');
}

}  // namespace

void Sound::ParseBlaster(int16_t& dma8, int16_t& dma16, int16_t& port, int16_t& irq) {
  platform::Console& console = machine_.console();
  const std::string value = dos_.Environment("BLASTER");
  if (value.empty()) {
    console.PrintLine("BLASTER environment variable not set.");
    return;
  }
  // Only the four upper-case letters mean anything, wherever they stand; the last
  // occurrence of a letter wins.
  for (size_t i = 0; i < value.size(); ++i) {
    switch (value[i]) {
      case 'A':
        port = static_cast<int16_t>(platform::NumberScan("&H" + value.substr(i + 1, 3)));
        break;
      case 'I': {
        int32_t line = 0;
        for (size_t j = i + 1; j < value.size() && value[j] >= '0' && value[j] <= '9'; ++j) {
          line = std::min(line * 10 + (value[j] - '0'), kDigitRunCap);
        }
        irq = static_cast<int16_t>(line);
        break;
      }
      case 'D':
        dma8 = DigitAt(value, i + 1);
        break;
      case 'H':
        dma16 = DigitAt(value, i + 1);
        break;
      default:
        break;
    }
  }
  // Values no card can have count as missing: a line beyond the two controllers, an
  // 8-bit channel of the 16-bit controller, a 16-bit channel of the 8-bit one.
  if (irq < 0 || irq > 15) irq = 0;
  if (dma8 < 0 || dma8 > 3) dma8 = 0;
  if (dma16 < 5 || dma16 > 7) dma16 = 0;

  if (port == 0) {
    console.PrintLine("BLASTER A2x0 parameter not found");
  } else if (irq == 0) {
    console.PrintLine("BLASTER Ixx parameter not found");
  } else if (dma8 == 0) {
    console.PrintLine("BLASTER Dx parameter not found");
  }
}

void Sound::SetSoundConfig(int16_t& port, int16_t& dma8, int16_t& dma16, int16_t& irq, int16_t& dsp_type) {
  config_.configured = 1;
  config_.port = port;
  config_.dma8 = dma8;
  config_.dma16 = dma16;
  config_.irq = irq;
  if (dsp_type >= 1 && dsp_type <= 4) config_.dsp_type = dsp_type;
}

}  // namespace start
