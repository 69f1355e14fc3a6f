// BoundedDevice: each request on the device's own thread; a device that hangs is given up.
#include "platform/base/bounded_device.h"

#include <utility>

namespace quilo {

constexpr int kFailed = 1;

struct BoundedDevice::Held {
  std::unique_ptr<MediaDevice> device;
};

BoundedDevice::BoundedDevice(Make make, Waiter& waiter) : make_(std::move(make)), worker_(waiter) {}

BoundedDevice::~BoundedDevice() { Destroy(); }

bool BoundedDevice::Run(std::function<void(MediaDevice&)> request) {
  if (!held_) held_ = std::make_shared<Held>();
  const bool answered = worker_.Run([held = held_, make = make_, request = std::move(request)] {
    if (!held->device) {
      held->device = make();
      if (!held->device) return;
      held->device->Create();
    }
    request(*held->device);
  });
  if (!answered) held_.reset();
  return answered;
}

// The device is freed on its thread too, after its own Destroy.
void BoundedDevice::Destroy() {
  created_ = false;
  if (const auto held = std::exchange(held_, nullptr)) {
    worker_.Run([held] {
      if (!held->device) return;
      held->device->Destroy();
      held->device.reset();
    });
  }
}

int BoundedDevice::Open(const std::string& path) {
  if (!created_) return kFailed;
  auto result = std::make_shared<int>(kFailed);
  if (!Run([path, result](MediaDevice& device) { *result = device.Open(path); })) return kFailed;
  return *result;
}

int BoundedDevice::Play() {
  if (!held_) return kFailed;
  auto result = std::make_shared<int>(kFailed);
  if (!Run([result](MediaDevice& device) { *result = device.Play(); })) return kFailed;
  return *result;
}

void BoundedDevice::Stop() {
  if (held_) Run([](MediaDevice& device) { device.Stop(); });
}

void BoundedDevice::Close() {
  if (held_) Run([](MediaDevice& device) { device.Close(); });
}

// A device given up in a request has nothing left to tell: its stream went with it.
StreamState BoundedDevice::Poll() {
  if (!held_) return StreamState::kFailed;
  auto state = std::make_shared<StreamState>(StreamState::kFailed);
  if (!Run([state](MediaDevice& device) { *state = device.Poll(); })) return StreamState::kFailed;
  return *state;
}

}  // namespace quilo
