// The port contracts on the scripted platform, and the file contract on the system's files too.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/base/bounded_files.h"
#include "platform/posix/system_files.h"
#include "platform/sim/sim_platform.h"
#include "tests/blocking_waiter.h"
#include "tests/contracts/device_contract.h"
#include "tests/contracts/files_contract.h"
#include "tests/contracts/list_contract.h"
#include "tests/contracts/window_contract.h"
#include "tests/temp_dir.h"

namespace quilo::test {
namespace {

struct SimListDriver {
  ListControl& list() { return simList; }
  sim::SimList simList;
};

class SimWindowDriver {
 public:
  Window& window() { return sim.window; }
  FileDialogs& fileDialogs() { return sim.fileDialogs; }
  Dialogs& dialogs() { return sim.dialogs; }
  bool Visible() const { return sim.window.visible; }

  int Run(WindowHandler& handler, const std::function<void()>& body) {
    sim.window.Attach(handler, sim.boxes);
    sim.window.Start();
    if (!Ended()) body();
    return sim.window.Quitting() ? sim.window.quitCode : sim.window.endResult;
  }

  int ShowBox(unsigned style, const std::function<void()>& inside, std::optional<int> press) {
    // The double's own way of pressing Esc is to leave the box unscripted.
    if (inside || press) sim.boxes.Reply(press.value_or(sim::EscapeAnswer(style)), inside);
    return sim.boxes.Show("text", "caption", style);
  }

  void PressKey(unsigned flags, unsigned key) { sim.window.PressKey(flags, key); }
  // Everything the double does is done when its call returns.
  void WaitFor(const std::function<bool()>&) {}
  // The show first, then the size, as a desktop that maps the window before it minimises it;
  // the behaviour tests stand on this order.
  const std::vector<std::string> kMinimisedHiddenTells{"show 1", "size 1 0 0"};

 private:
  bool Ended() const { return sim.window.Quitting() || sim.window.endResult != 0; }

  sim::SimPlatform sim;
};

struct SimFilesDriver {
  Files& files() { return simFiles; }
  std::string Add(const std::string& name, const std::string& bytes) {
    simFiles.Add("/" + name, bytes);
    return "/" + name;
  }
  std::string Folder(const std::string& name) {
    simFiles.folders.insert("/" + name);
    return "/" + name;
  }
  std::string Missing() const { return "/missing.mp3"; }

  sim::SimFiles simFiles;
};

struct SystemFilesDriver {
  Files& files() { return systemFiles; }
  std::string Add(const std::string& name, const std::string& bytes) {
    WriteBytes(dir / name, bytes);
    return dir / name;
  }
  std::string Folder(const std::string& name) {
    std::filesystem::create_directory(dir / name);
    return dir / name;
  }
  std::string Missing() const { return dir / "missing.mp3"; }

  TempDir dir;
  SystemFiles systemFiles;
};

// The player reads files through BoundedFiles: it keeps their contract.
struct BoundedFilesDriver : SystemFilesDriver {
  Files& files() { return bounded; }

  BlockingWaiter waiter;
  BoundedFiles bounded{systemFiles, waiter};
};

// The scripted device plays on a clock the driver steps: whole seconds, as the player reads it.
class SimDeviceDriver {
 public:
  SimDeviceDriver() {
    simDevice.lengths[Track()] = static_cast<ClockSeconds>(kTrackSeconds.count());
    simBreaking.failures[Track()] = 1;
    simDevice.Create();
    simBreaking.Create();
  }
  MediaDevice& device() { return simDevice; }
  MediaDevice& breaking() { return simBreaking; }
  std::string Track() const { return "/t.mp3"; }
  void Pass(std::chrono::milliseconds duration) {
    passed += duration;
    clock.now = start + static_cast<ClockSeconds>(
                            std::chrono::duration_cast<std::chrono::seconds>(passed).count());
  }

 private:
  sim::SimClock clock;
  const ClockSeconds start = clock.now;
  std::chrono::milliseconds passed{0};
  sim::SimDevice simDevice{clock};
  sim::SimDevice simBreaking{clock};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sim, ListContract, SimListDriver);
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, WindowContract, SimWindowDriver);
using FilesDrivers = ::testing::Types<SimFilesDriver, SystemFilesDriver, BoundedFilesDriver>;
INSTANTIATE_TYPED_TEST_SUITE_P(All, FilesContract, FilesDrivers);
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, DeviceContract, SimDeviceDriver);

}  // namespace
}  // namespace quilo::test
