#include "platform/machine/ports.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform {
namespace {

TEST(PortBusTest, ARangeIsClaimedInOneCallAndAnswersWithThePort) {
  PortBus bus;
  uint16_t written_port = 0;
  uint8_t written = 0;
  PortHandle h = bus.ClaimRange(
      0x220, 16, [](uint16_t port) { return static_cast<uint8_t>(port & 0xFF); },
      [&](uint16_t port, uint8_t v) {
        written_port = port;
        written = v;
      });
  EXPECT_EQ(bus.In(0x22A), 0x2A);
  bus.Out(0x22C, 0xD1);
  EXPECT_EQ(written_port, 0x22C);
  EXPECT_EQ(written, 0xD1);
  EXPECT_EQ(bus.In(0x230), 0xFF);  // just past the range
  h.Release();
  EXPECT_EQ(bus.In(0x22A), 0xFF);
}

TEST(PortBusTest, ASecondClaimOfAHeldPortIsRefusedAndClaimsNothing) {
  PortBus bus;
  PortHandle first = bus.Claim(0x21, [] { return uint8_t{0x12}; }, nullptr);
  EXPECT_THROW((void)bus.Claim(0x21, [] { return uint8_t{0x34}; }, nullptr), std::logic_error);
  // A range that meets the held port takes none of its other ports either.
  EXPECT_THROW((void)bus.ClaimRange(0x20, 2, nullptr, nullptr), std::logic_error);
  EXPECT_FALSE(bus.claimed(0x20));
  EXPECT_EQ(bus.In(0x21), 0x12);
  EXPECT_THROW((void)bus.ClaimRange(0xFFFF, 2, nullptr, nullptr), std::logic_error);
}

TEST(PortBusTest, AHandleReleasesOnlyThePortsItStillOwns) {
  PortBus bus;
  PortHandle a = bus.Claim(0x3DA, [] { return uint8_t{1}; }, nullptr);
  PortHandle moved = std::move(a);
  // The moved-from handle owns nothing: destroying or releasing it frees nothing.
  a.Release();
  EXPECT_EQ(bus.In(0x3DA), 1);
  moved.Release();
  PortHandle b = bus.Claim(0x3DA, [] { return uint8_t{2}; }, nullptr);
  // Releasing the old claim again does not take the new owner's port.
  moved.Release();
  EXPECT_EQ(bus.In(0x3DA), 2);
}

}  // namespace
}  // namespace platform
