// The media device's contract: what the player relies on from the scripted device and the
// GStreamer one alike about the stream it plays.
#pragma once

// Driver gives MediaDevice& device() (created), the path of a track whose stream plays
// kTrackSeconds (Track()), MediaDevice& breaking() (created; its streams break off after about a
// second), and lets time pass: Pass(duration), a step of the device's clock or of real time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/ports/media_device.h"

namespace quilo::test {

constexpr std::chrono::seconds kTrackSeconds{3};

template <class Driver>
class DeviceContract : public ::testing::Test {
 protected:
  // Lets time pass in small steps until done holds, for at most limit.
  bool PassUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (std::chrono::milliseconds passed{0}; !done(); passed += kStep) {
      if (passed >= limit) return false;
      driver.Pass(kStep);
    }
    return true;
  }

  static constexpr std::chrono::milliseconds kStep{50};
  Driver driver;
};

TYPED_TEST_SUITE_P(DeviceContract);

TYPED_TEST_P(DeviceContract, TellsTheEndOfItsStreamUntilItStartsOver) {
  using namespace std::chrono_literals;
  MediaDevice& device = this->driver.device();
  ASSERT_EQ(device.Open(this->driver.Track()), 0);
  ASSERT_EQ(device.Play(), 0);
  EXPECT_EQ(device.Poll(), StreamState::kPlaying);
  this->driver.Pass(kTrackSeconds - 1s);
  EXPECT_EQ(device.Poll(), StreamState::kPlaying) << "ended before its length";
  EXPECT_TRUE(this->PassUntil([&] { return device.Poll() == StreamState::kEnded; }, 2s));
  this->driver.Pass(200ms);
  EXPECT_EQ(device.Poll(), StreamState::kEnded) << "the end is told until the next play";
  ASSERT_EQ(device.Play(), 0);
  EXPECT_EQ(device.Poll(), StreamState::kPlaying);
  device.Stop();
  device.Close();
  ASSERT_EQ(device.Open(this->driver.Track()), 0);
  ASSERT_EQ(device.Play(), 0);
  EXPECT_EQ(device.Poll(), StreamState::kPlaying) << "a new open starts afresh";
}

TYPED_TEST_P(DeviceContract, TellsAStreamThatBreaksOff) {
  using namespace std::chrono_literals;
  MediaDevice& device = this->driver.breaking();
  ASSERT_EQ(device.Open(this->driver.Track()), 0);
  ASSERT_EQ(device.Play(), 0);
  EXPECT_TRUE(this->PassUntil([&] { return device.Poll() == StreamState::kFailed; }, 2500ms));
  this->driver.Pass(200ms);
  EXPECT_EQ(device.Poll(), StreamState::kFailed);
}

REGISTER_TYPED_TEST_SUITE_P(DeviceContract, TellsTheEndOfItsStreamUntilItStartsOver,
                            TellsAStreamThatBreaksOff);

}  // namespace quilo::test
