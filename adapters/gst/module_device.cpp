// Loading the GStreamer module and handing the requests to its device.
#include "adapters/gst/module_device.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/bounded_device.h"

namespace quilo {
namespace {

constexpr int kFailed = 1;
constexpr char kInterfaceEntry[] = "quilo_media_module_interface";
constexpr char kEntry[] = "quilo_new_playbin_device";

using DeviceFactory = MediaDevice* (*)();

// Adds why the file at path gave no module to refusals.
std::nullptr_t Refuse(std::string& refusals, const std::string& path, const std::string& why) {
  refusals += "quilo: no media module in " + path + ": " + why + "\n";
  return nullptr;
}

// Loads the module at path if it is a file of this user or of the system's that nobody else may
// change: a program copied into a shared folder such as /tmp must not run what another user put
// beside it. The file is checked and loaded through one descriptor, so it cannot be swapped in
// between; the descriptor joins descriptors, to stay open until loading is over, so that no
// two candidates go by the same name. Without a module, why is added to refusals.
void* LoadTrusted(const std::string& path, std::vector<int>& descriptors, std::string& refusals) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Refuse(refusals, path, std::strerror(errno));
  descriptors.push_back(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      (st.st_uid != ::geteuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Refuse(refusals, path, "not a file that only its owner, this user or root, may change");
  }
  void* module = ::dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
  return module ? module : Refuse(refusals, path, ::dlerror());
}

// The loaded module's device factory, once the module speaks this player's interface; without
// one, why is added to refusals. Nothing else of a module of another interface is called.
DeviceFactory FactoryOf(void* module, const std::string& path, std::string& refusals) {
  auto* interface = reinterpret_cast<int (*)()>(::dlsym(module, kInterfaceEntry));
  if (!interface) return Refuse(refusals, path, std::string("it has no ") + kInterfaceEntry);
  if (const int version = interface(); version != kMediaModuleInterface) {
    return Refuse(refusals, path,
                  "it speaks interface " + std::to_string(version) + ", this player " +
                      std::to_string(kMediaModuleInterface));
  }
  auto* factory = reinterpret_cast<DeviceFactory>(::dlsym(module, kEntry));
  return factory ? factory : Refuse(refusals, path, std::string("it has no ") + kEntry);
}

}  // namespace

ModuleDevice::ModuleDevice(std::vector<std::string> modules, Waiter& waiter)
    : modules_(std::move(modules)), waiter_(waiter) {}

// The module stays loaded: GStreamer cannot be unloaded from a process that has started it.
ModuleDevice::~ModuleDevice() = default;

void ModuleDevice::Load() {
  loaded_ = true;
  std::vector<int> descriptors;
  std::string refusals;
  for (const std::string& path : modules_) {
    void* module = LoadTrusted(path, descriptors, refusals);
    if (!module) continue;
    if (const DeviceFactory factory = FactoryOf(module, path, refusals)) {
      device_ = std::make_unique<BoundedDevice>(
          [factory] { return std::unique_ptr<MediaDevice>(factory()); }, waiter_);
      device_->Create();
      break;
    }
    ::dlclose(module);
  }
  for (const int fd : descriptors) ::close(fd);
  // Said only when no file gave a device: which files were looked for, and why each failed.
  if (!device_)
    std::fprintf(stderr, "%squilo: no media device could be loaded\n", refusals.c_str());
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

StreamState ModuleDevice::Poll() { return device_ ? device_->Poll() : StreamState::kUnknown; }

}  // namespace quilo
