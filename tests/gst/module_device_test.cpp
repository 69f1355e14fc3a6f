// The media device loaded from the GStreamer module at its first open.
#include "platform/gst/module_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quilo {
namespace {

const std::string kTrack = (std::filesystem::path(QUILO_FIXTURE_DIR) / "bare128.mp3").string();

TEST(ModuleDevice, LoadsTheFirstModuleThatHasTheDeviceAtTheFirstOpen) {
  // A missing file, and a library without the device's entry, come first.
  ModuleDevice device(
      {"/nonexistent/libquilo-gst.so", "/lib/x86_64-linux-gnu/libm.so.6", QUILO_GST_MODULE});
  EXPECT_NE(device.Open(kTrack), 0) << "before Create";
  device.Create();
  ASSERT_EQ(device.Open(kTrack), 0);
  EXPECT_EQ(device.Play(), 0);
  device.Stop();
  device.Close();
  device.Destroy();
  EXPECT_NE(device.Open(kTrack), 0) << "after Destroy";
}

TEST(ModuleDevice, WithoutAModuleEveryRequestFails) {
  ModuleDevice device({"/nonexistent/libquilo-gst.so"});
  device.Create();
  EXPECT_NE(device.Open(kTrack), 0);
  EXPECT_NE(device.Play(), 0);
  device.Stop();
  device.Close();
  device.Destroy();
}

}  // namespace
}  // namespace quilo
