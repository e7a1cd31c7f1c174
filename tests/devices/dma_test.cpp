// The two 8237 DMA controllers at their ports, with a device asking for transfers: the
// byte flip-flop, the page and wrap rules of the 8- and 16-bit channels, the terminal
// count with and without auto-initialise, the masks and the cascade, the directions.
#include "platform/devices/dma.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace platform {
namespace {

struct Ports {
  uint16_t address;
  uint16_t count;
  uint16_t mask;
  uint16_t mode;
  uint16_t flip_flop;
};

Ports PortsOf(int channel) {
  const int sub = channel & 3;
  if (channel < 4) return {static_cast<uint16_t>(2 * sub), static_cast<uint16_t>(2 * sub + 1), 0x0A, 0x0B, 0x0C};
  return {static_cast<uint16_t>(0xC0 + 4 * sub), static_cast<uint16_t>(0xC2 + 4 * sub), 0xD4, 0xD6, 0xD8};
}

// Programs a channel as a program does: masked, flip-flop cleared, mode, address, page,
// count, unmasked.
void Program(Machine& m, int channel, uint8_t mode, uint16_t address, uint8_t page, uint16_t count) {
  const Ports p = PortsOf(channel);
  const int sub = channel & 3;
  m.Out(p.mask, static_cast<uint8_t>(4 + sub));
  m.Out(p.flip_flop, 0);
  m.Out(p.mode, static_cast<uint8_t>(mode | sub));
  m.Out(p.address, static_cast<uint8_t>(address));
  m.Out(p.address, static_cast<uint8_t>(address >> 8));
  m.Out(DmaControllers::kPagePorts[static_cast<size_t>(channel)], page);
  m.Out(p.count, static_cast<uint8_t>(count));
  m.Out(p.count, static_cast<uint8_t>(count >> 8));
  m.Out(p.mask, static_cast<uint8_t>(sub));
}

constexpr uint8_t kReadAuto = 0x58;
constexpr uint8_t kReadSingle = 0x48;
constexpr uint8_t kWriteSingle = 0x44;
constexpr uint8_t kVerifySingle = 0x40;
constexpr uint8_t kDecrement = 0x20;

// Memory where each byte tells its address: the low byte of (address x 3 + address >> 16).
uint8_t Marker(uint32_t a) { return static_cast<uint8_t>(a * 3 + (a >> 16)); }

class DmaTest : public ::testing::Test {
 protected:
  DmaTest() : m(MachineSettings{}) {
    for (uint32_t a = 0x10000; a < 0x90000; ++a) m.memory().Write8(a, Marker(a));
  }
  Machine m;
};

TEST_F(DmaTest, EachRegisterTakesLowThenHighByTheFlipFlopAndReadsBackTheSameWay) {
  for (int channel : {1, 3, 5, 7}) {
    const Ports p = PortsOf(channel);
    m.Out(p.flip_flop, 0);
    m.Out(p.address, 0x34);
    m.Out(p.address, 0x12);
    m.Out(p.count, 0x78);
    m.Out(p.count, 0x56);
    EXPECT_EQ(m.In(p.address), 0x34) << channel;
    EXPECT_EQ(m.In(p.address), 0x12) << channel;
    EXPECT_EQ(m.In(p.count), 0x78) << channel;
    // A clear in the middle puts the low byte next.
    m.Out(p.flip_flop, 0);
    EXPECT_EQ(m.In(p.count), 0x78) << channel;
    EXPECT_EQ(m.In(p.count), 0x56) << channel;
    // One flip-flop serves every register of the controller: one read too many and the
    // next register gives its high byte first.
    m.In(p.address);
    EXPECT_EQ(m.In(p.count), 0x56) << channel;
  }
  // The second controller's odd ports reach the register below them.
  m.Out(0xD9, 0);
  m.Out(0xC5, 0x11);
  m.Out(0xC5, 0x22);
  EXPECT_EQ(m.In(0xC4), 0x11);
  EXPECT_EQ(m.In(0xC4), 0x22);
}

TEST_F(DmaTest, AddressesStepInsideTheirPageAndWrapThere) {
  struct Case {
    int channel;
    uint8_t page;
    uint16_t address;
    uint8_t mode;
    std::vector<uint32_t> physical;
  };
  const Case kCases[] = {
      // 8-bit: page x 10000h + address, inside the 64-KB page.
      {1, 0x03, 0xFFFE, kReadSingle, {0x3FFFE, 0x3FFFF, 0x30000, 0x30001}},
      {0, 0x04, 0x0001, kReadSingle | kDecrement, {0x40001, 0x40000, 0x4FFFF, 0x4FFFE}},
      // 16-bit: page bit 0 left out, a word address, inside the 128-KB page.
      {5, 0x03, 0xFFFE, kReadSingle, {0x3FFFC, 0x3FFFE, 0x20000, 0x20002}},
      {6, 0x02, 0x7FFF, kReadSingle, {0x2FFFE, 0x30000, 0x30002, 0x30004}},
  };
  for (const Case& k : kCases) {
    Program(m, k.channel, k.mode, k.address, k.page, 100);
    for (uint32_t a : k.physical) {
      EXPECT_EQ(m.dma().PhysicalAddress(k.channel), a) << k.channel;
      const uint16_t expected = k.channel < 4 ? Marker(a) : static_cast<uint16_t>(Marker(a) | Marker(a + 1) << 8);
      EXPECT_EQ(m.dma().Transfer(k.channel, 0, 0), expected) << k.channel << " at " << std::hex << a;
    }
  }
}

TEST_F(DmaTest, AtTerminalCountASingleChannelMasksItselfAndAnAutoInitialisedOneStartsAgain) {
  std::string trace;
  m.trace().SetSink([&](std::string_view text) { trace += text; });
  Program(m, 1, kReadSingle, 0x1000, 0x02, 2);
  Program(m, 3, kReadAuto, 0x2000, 0x02, 1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(m.dma().Transfer(1, 0, 100 + i));
  EXPECT_FALSE(m.dma().Transfer(1, 0, 103)) << "masked at terminal count";
  EXPECT_TRUE(m.dma().masked(1));
  std::vector<uint16_t> cycle;
  for (int i = 0; i < 5; ++i) cycle.push_back(*m.dma().Transfer(3, 0, 200 + i));
  EXPECT_EQ(cycle, (std::vector<uint16_t>{Marker(0x22000), Marker(0x22001), Marker(0x22000), Marker(0x22001),
                                          Marker(0x22000)}));
  EXPECT_EQ(m.dma().current_count(3), 0);
  // The status register: bits of the channels that reached terminal count, cleared by
  // the read.
  EXPECT_EQ(m.In(0x08), 0b1010);
  EXPECT_EQ(m.In(0x08), 0);
  m.trace().Flush();
  EXPECT_NE(trace.find("102 tc 1\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("201 tc 3\n203 tc 3\n"), std::string::npos) << trace;
}

TEST_F(DmaTest, AMaskedChannelAndEveryChannelOfTheFirstControllerBehindAMaskedCascadeServeNothing) {
  EXPECT_FALSE(m.dma().Serves(1)) << "masked from the start";
  EXPECT_FALSE(m.dma().Serves(4)) << "the cascade itself moves nothing";
  Program(m, 1, kReadSingle, 0, 0x02, 10);
  Program(m, 5, kReadSingle, 0, 0x02, 10);
  EXPECT_TRUE(m.dma().Serves(1));
  m.Out(0xD4, 0x04);  // channel 4 masked
  EXPECT_FALSE(m.dma().Serves(1));
  EXPECT_FALSE(m.dma().Transfer(1, 0, 0));
  EXPECT_TRUE(m.dma().Serves(5));
  m.Out(0xD4, 0x00);
  EXPECT_TRUE(m.dma().Serves(1));
  // All masks at once, cleared at once, the master clear, a disabled controller.
  m.Out(0x0F, 0b0010);
  EXPECT_FALSE(m.dma().Serves(1));
  m.Out(0x0E, 0);
  EXPECT_TRUE(m.dma().Serves(1));
  EXPECT_TRUE(m.dma().Serves(0)) << "unprogrammed, but unmasked";
  m.Out(0x08, 0x04);
  EXPECT_FALSE(m.dma().Serves(1));
  m.Out(0x0D, 0);
  EXPECT_FALSE(m.dma().Serves(1));
  m.Out(0x0A, 0x01);
  EXPECT_TRUE(m.dma().Serves(1));
}

TEST_F(DmaTest, ATransferWritesToMemoryOrMovesNothingAsTheModeSays) {
  Program(m, 1, kWriteSingle, 0x0010, 0x05, 10);
  EXPECT_EQ(m.dma().Transfer(1, 0xA5, 0), 0xA5);
  EXPECT_EQ(m.memory().Read8(0x50010), 0xA5);
  Program(m, 6, kWriteSingle, 0x0010, 0x06, 10);
  m.dma().Transfer(6, 0xBEEF, 0);
  EXPECT_EQ(m.memory().Read16(0x60020), 0xBEEF);
  Program(m, 2, kVerifySingle, 0x0020, 0x05, 10);
  EXPECT_EQ(m.dma().Transfer(2, 0x11, 0), 0x11);
  EXPECT_EQ(m.memory().Read8(0x50020), Marker(0x50020));
  EXPECT_EQ(m.dma().PhysicalAddress(2), 0x50021u) << "the address still steps";
  // Memory above 1 MB is not there.
  Program(m, 3, kReadSingle, 0x0000, 0x12, 10);
  EXPECT_EQ(m.dma().Transfer(3, 0, 0), 0xFF);
}

TEST_F(DmaTest, ThePageRegistersReadBackAndTheWriteOnlyRegistersReadFF) {
  for (uint16_t port = 0x81; port <= 0x8F; ++port) {
    m.Out(port, static_cast<uint8_t>(port ^ 0x5A));
    EXPECT_EQ(m.In(port), static_cast<uint8_t>(port ^ 0x5A)) << port;
  }
  for (uint16_t port : {0x09, 0x0A, 0x0B, 0x0C, 0x0E, 0x0F, 0xD2, 0xD4, 0xD6}) EXPECT_EQ(m.In(port), 0xFF) << port;
  EXPECT_EQ(m.In(0x0D), 0x00) << "the temporary register";
}

}  // namespace
}  // namespace platform
