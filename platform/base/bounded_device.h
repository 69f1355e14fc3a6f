// BoundedDevice, a media device whose requests are awaited with a bound.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/worker.h"
#include "platform/ports/media_device.h"

namespace quilo {

// The requests of a device made by make, each on a worker thread that owns the device, so that
// a sound server or a file that hangs holds the window up for the waiter's bound at most. A
// device that does not answer in time is abandoned with its thread, which may go on hanging or
// finish and then free it; the request fails as the device would fail it (an open, a play), and
// the next request makes a fresh device. The requests come one at a time.
class BoundedDevice final : public MediaDevice {
 public:
  using Make = std::function<std::unique_ptr<MediaDevice>()>;

  BoundedDevice(Make make, Waiter& waiter);
  ~BoundedDevice() override;
  BoundedDevice(const BoundedDevice&) = delete;
  BoundedDevice& operator=(const BoundedDevice&) = delete;

  void Create() override { created_ = true; }
  void Destroy() override;
  int Open(const std::string& path) override;
  int Play() override;
  void Stop() override;
  void Close() override;
  // Asked on the caller's thread when the device's own Poll never blocks, else on the device's.
  StreamState Poll() override;
  bool PollNeverBlocks() const override;

 private:
  struct Held;
  // Runs request on the device's thread, making the device first; false when it did not answer
  // in time, and the device is then given up.
  bool Run(std::function<void(MediaDevice&)> request, std::chrono::milliseconds bound);

  Make make_;
  Worker worker_;
  std::shared_ptr<Held> held_;  // the device, shared with the request running on it
  bool created_ = false;
};

}  // namespace quilo
