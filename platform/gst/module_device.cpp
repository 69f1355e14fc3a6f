// Loading the GStreamer module and handing the requests to its device.
#include "platform/gst/module_device.h"

#include <dlfcn.h>

#include <cstdio>
#include <utility>

namespace quilo {
namespace {

constexpr int kFailed = 1;
constexpr char kEntry[] = "quilo_new_playbin_device";

}  // namespace

ModuleDevice::ModuleDevice(std::vector<std::string> modules) : modules_(std::move(modules)) {}

// The module stays loaded: GStreamer cannot be unloaded from a process that has started it.
ModuleDevice::~ModuleDevice() = default;

void ModuleDevice::Load() {
  loaded_ = true;
  for (const std::string& path : modules_) {
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) continue;
    if (auto* entry = reinterpret_cast<MediaDevice* (*)()>(::dlsym(module, kEntry))) {
      device_.reset(entry());
      device_->Create();
      return;
    }
    ::dlclose(module);
  }
  std::fprintf(stderr, "quilo: no media device could be loaded\n");
}

void ModuleDevice::Destroy() {
  if (device_) device_->Destroy();
  created_ = false;
}

int ModuleDevice::Open(const std::string& path) {
  if (!created_) return kFailed;
  if (!loaded_) Load();
  return device_ ? device_->Open(path) : kFailed;
}

int ModuleDevice::Play() { return device_ ? device_->Play() : kFailed; }

void ModuleDevice::Stop() {
  if (device_) device_->Stop();
}

void ModuleDevice::Close() {
  if (device_) device_->Close();
}

}  // namespace quilo
