// The media device kept in a module of its own, loaded at the first open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ports/media_device.h"

namespace quilo {

class Waiter;

// The interface between the player and its media module: the MediaDevice class and the entries
// below. A module built against another interface is refused as no module at all, so a module
// from another build beside the program is never called through a table it does not have. Raise
// it with every change of either.
inline constexpr int kMediaModuleInterface = 2;

// The GStreamer module's entries: the interface it was built against, and a new PlaybinDevice
// playing to the desktop's sink.
extern "C" int quilo_media_module_interface();
extern "C" MediaDevice* quilo_new_playbin_device();

// The playbin device of the GStreamer module, loaded at the first open from the first of the
// given files that loads, speaks this interface and that only its owner (this user, or the
// system) may change, so that
// until a track is played the player has neither GStreamer nor the dozen libraries it pulls in
// mapped: they cost start-up time and memory. Without a module every open fails.
class ModuleDevice final : public MediaDevice {
 public:
  // The device's requests run on a thread of their own, awaited through waiter (BoundedDevice).
  ModuleDevice(std::vector<std::string> modules, Waiter& waiter);
  ~ModuleDevice() override;
  ModuleDevice(const ModuleDevice&) = delete;
  ModuleDevice& operator=(const ModuleDevice&) = delete;

  void Create() override { created_ = true; }
  void Destroy() override;
  int Open(const std::string& path) override;
  int Play() override;
  void Stop() override;
  void Close() override;
  StreamState Poll() override;
  bool PollNeverBlocks() const override { return !device_ || device_->PollNeverBlocks(); }

 private:
  void Load();

  std::vector<std::string> modules_;
  Waiter& waiter_;
  std::unique_ptr<MediaDevice> device_;
  bool created_ = false;
  bool loaded_ = false;  // tried, whether or not it worked
};

}  // namespace quilo
