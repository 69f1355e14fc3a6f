// The media device loaded from the GStreamer module at its first open.
#include "adapters/gst/module_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/blocking_waiter.h"
#include "tests/temp_dir.h"

namespace quilo {
namespace {

const std::string kTrack = (std::filesystem::path(QUILO_FIXTURE_DIR) / "bare128.mp3").string();

TEST(ModuleDevice, LoadsTheFirstModuleThatHasTheDeviceAtTheFirstOpen) {
  // A missing file, and a library without the device's entry, come first.
  test::BlockingWaiter waiter;
  ModuleDevice device(
      {"/nonexistent/libquilo-gst.so", "/lib/x86_64-linux-gnu/libm.so.6", QUILO_GST_MODULE},
      waiter);
  EXPECT_NE(device.Open(kTrack), 0) << "before Create";
  device.Create();
  ASSERT_EQ(device.Open(kTrack), 0);
  EXPECT_EQ(device.Play(), 0);
  device.Stop();
  device.Close();
  device.Destroy();
  EXPECT_NE(device.Open(kTrack), 0) << "after Destroy";
}

// A module from another build, whose device may have another table of calls, is refused before
// any of it runs, and said so as a missing module is; the next file given is tried.
TEST(ModuleDevice, AModuleOfAnotherInterfaceIsNoModule) {
  test::BlockingWaiter waiter;
  {
    ModuleDevice device({QUILO_OTHER_MODULE}, waiter);
    device.Create();
    testing::internal::CaptureStderr();
    EXPECT_NE(device.Open(kTrack), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string(QUILO_OTHER_MODULE) + ": it speaks interface " +
                        std::to_string(kMediaModuleInterface + 1) + ", this player " +
                        std::to_string(kMediaModuleInterface) + "\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("quilo: no media device could be loaded\n"), std::string::npos) << said;
  }
  ModuleDevice device({QUILO_OTHER_MODULE, QUILO_GST_MODULE}, waiter);
  device.Create();
  EXPECT_EQ(device.Open(kTrack), 0);
  device.Close();
  device.Destroy();
}

// A module that others may change, or one reached through a symbolic link, is no module: a
// program copied into a shared folder must not run what another user put beside it.
TEST(ModuleDevice, WithoutATrustworthyModuleEveryRequestFails) {
  test::TempDir dir;
  const std::string writable = dir / "writable.so";
  const std::string link = dir / "link.so";
  std::filesystem::copy_file(QUILO_GST_MODULE, writable);
  std::filesystem::permissions(writable, std::filesystem::perms::group_write,
                               std::filesystem::perm_options::add);
  std::filesystem::create_symlink(QUILO_GST_MODULE, link);
  test::BlockingWaiter waiter;
  ModuleDevice device({"/nonexistent/libquilo-gst.so", writable, link}, waiter);
  device.Create();
  testing::internal::CaptureStderr();
  EXPECT_NE(device.Open(kTrack), 0);
  // Standard error names every file looked for, so a copy without its module says what it lacks.
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("/nonexistent/libquilo-gst.so: No such file or directory\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(writable + ": not a file"), std::string::npos) << said;
  EXPECT_NE(said.find(link + ": "), std::string::npos) << said;
  EXPECT_NE(device.Play(), 0);
  device.Stop();
  device.Close();
  device.Destroy();
}

}  // namespace
}  // namespace quilo
