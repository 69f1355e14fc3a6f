// BoundedDevice: each request on the device's own thread; a device that hangs is given up.
#include "platform/base/bounded_device.h"

#include <utility>

#include "platform/ports/waiter.h"

namespace quilo {

constexpr int kFailed = 1;
constexpr std::chrono::milliseconds kStartBound{10000};

struct BoundedDevice::Held {
  std::unique_ptr<MediaDevice> device;
};

BoundedDevice::BoundedDevice(Make make, Waiter& waiter) : make_(std::move(make)), worker_(waiter) {}

BoundedDevice::~BoundedDevice() { Destroy(); }

// Making a device may start its framework (GStreamer scans its plugins on a fresh registry), so
// it has a bound of its own before the request gets the request's.
bool BoundedDevice::Run(std::function<void(MediaDevice&)> request,
                        std::chrono::milliseconds bound) {
  if (!held_) {
    auto held = std::make_shared<Held>();
    const bool made = worker_.Run(
        [held, make = make_] {
          held->device = make();
          if (held->device) held->device->Create();
        },
        kStartBound);
    if (!made || !held->device) return false;
    held_ = std::move(held);
  }
  const bool answered =
      worker_.Run([held = held_, request = std::move(request)] { request(*held->device); }, bound);
  if (!answered) held_.reset();
  return answered;
}

// The device is freed on its thread too, after its own Destroy.
void BoundedDevice::Destroy() {
  created_ = false;
  if (const auto held = std::exchange(held_, nullptr)) {
    worker_.Run(
        [held] {
          if (!held->device) return;
          held->device->Destroy();
          held->device.reset();
        },
        Waiter::kBriefBound);
  }
}

int BoundedDevice::Open(const std::string& path) {
  if (!created_) return kFailed;
  auto result = std::make_shared<int>(kFailed);
  if (!Run([path, result](MediaDevice& device) { *result = device.Open(path); }, Waiter::kBound)) {
    return kFailed;
  }
  return *result;
}

int BoundedDevice::Play() {
  if (!held_) return kFailed;
  auto result = std::make_shared<int>(kFailed);
  if (!Run([result](MediaDevice& device) { *result = device.Play(); }, Waiter::kBound)) {
    return kFailed;
  }
  return *result;
}

void BoundedDevice::Stop() {
  if (held_) Run([](MediaDevice& device) { device.Stop(); }, Waiter::kBriefBound);
}

void BoundedDevice::Close() {
  if (held_) Run([](MediaDevice& device) { device.Close(); }, Waiter::kBriefBound);
}

// A device given up in a request has nothing left to tell: its stream went with it. A device
// still held has answered every request so far, so nothing runs on its thread meanwhile, and the
// hand-over of each request orders its notes before this read.
StreamState BoundedDevice::Poll() {
  if (!held_) return StreamState::kFailed;
  if (held_->device->PollNeverBlocks()) return held_->device->Poll();
  auto state = std::make_shared<StreamState>(StreamState::kFailed);
  if (!Run([state](MediaDevice& device) { *state = device.Poll(); }, Waiter::kBriefBound)) {
    return StreamState::kFailed;
  }
  return *state;
}

bool BoundedDevice::PollNeverBlocks() const { return !held_ || held_->device->PollNeverBlocks(); }

}  // namespace quilo
