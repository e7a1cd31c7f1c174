#pragma once
// What the tests share about headless runs: the exit statuses of ends that the program
// did not choose.

namespace test_support {

// The script is used up while the program waits for input.
inline constexpr int kScriptUsedUp = 125;
// The run reached its --max-seconds.
inline constexpr int kTimeLimitReached = 124;

}  // namespace test_support
