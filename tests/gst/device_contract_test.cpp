// The device's contract on GStreamer, as the player drives it: each request on the device's own
// thread, in real time.
#include "tests/contracts/device_contract.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "adapters/gst/playbin_device.h"
#include "platform/base/bounded_device.h"
#include "tests/blocking_waiter.h"

namespace quilo::test {
namespace {

class GstDeviceDriver {
 public:
  GstDeviceDriver() {
    device_.Create();
    breaking_.Create();
  }
  MediaDevice& device() { return device_; }
  MediaDevice& breaking() { return breaking_; }
  std::string Track() const {
    return (std::filesystem::path(QUILO_FIXTURE_DIR) / "bare128.mp3").string();
  }
  void Pass(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

 private:
  static BoundedDevice::Make Into(std::string sink) {
    return [sink] { return std::make_unique<PlaybinDevice>(sink); };
  }

  BlockingWaiter waiter_;
  BoundedDevice device_{Into("fakesink sync=true"), waiter_};
  // About a second of 26 ms buffers, then an error from inside the stream, as a sink posts one
  // when its sound server goes away.
  BoundedDevice breaking_{Into("identity error-after=40 ! fakesink sync=true"), waiter_};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Gst, DeviceContract, GstDeviceDriver);

}  // namespace
}  // namespace quilo::test
