// The running program's layout: installed or portable, decided by the files beside it.
#include "app/program_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/temp_dir.h"

namespace quilo {
namespace {

constexpr char kInstalled[] = "../lib/x86_64-linux-gnu/quilo/libquilo-gst.so";
constexpr char kInstalledIcons[] = "../share/icons";

TEST(ProgramLayout, TheModuleBesideOrWhereTheInstallPutsItDecidesAndTheIconsGoWithIt) {
  struct Case {
    const char* name;
    std::vector<const char*> files;  // made, relative to the case's folder
    bool installed;
    std::vector<const char*> modules;
    const char* icons;  // relative to the case's folder; null: none
  };
  const std::vector<Case> cases = {
      {"portable copy", {"app/libquilo-gst.so"}, false, {"app/libquilo-gst.so"}, nullptr},
      {"portable copy with its icons",
       {"app/libquilo-gst.so", "app/icons/hicolor/16x16/apps/quilo.png"},
       false,
       {"app/libquilo-gst.so"},
       "app/icons"},
      {"installed",
       {"lib/x86_64-linux-gnu/quilo/libquilo-gst.so", "share/icons/hicolor/16x16/apps/quilo.png"},
       true,
       {"app/../lib/x86_64-linux-gnu/quilo/libquilo-gst.so"},
       "app/../share/icons"},
      // The icons go with the layout that decides.
      {"installed, the icons beside it",
       {"lib/x86_64-linux-gnu/quilo/libquilo-gst.so", "app/icons/hicolor/16x16/apps/quilo.png"},
       true,
       {"app/../lib/x86_64-linux-gnu/quilo/libquilo-gst.so"},
       nullptr},
      // A module beside the program makes it portable wherever it stands.
      {"both",
       {"app/libquilo-gst.so", "lib/x86_64-linux-gnu/quilo/libquilo-gst.so",
        "share/icons/hicolor/16x16/apps/quilo.png"},
       false,
       {"app/libquilo-gst.so"},
       nullptr},
      {"the program alone",
       {"app/icons/hicolor/16x16/apps/quilo.png"},
       false,
       {"app/libquilo-gst.so", "app/../lib/x86_64-linux-gnu/quilo/libquilo-gst.so"},
       nullptr},
      {"a folder in the module's place",
       {"app/libquilo-gst.so/"},
       false,
       {"app/libquilo-gst.so", "app/../lib/x86_64-linux-gnu/quilo/libquilo-gst.so"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::filesystem::create_directories(dir / "app");
    for (const std::string file : c.files) {
      const std::filesystem::path path = dir / file;
      std::filesystem::create_directories(file.back() == '/' ? path : path.parent_path());
      if (file.back() != '/') test::WriteBytes(path.string(), "");
    }
    const ProgramLayout layout = LayoutOf(dir / "app/quilo", kInstalled, kInstalledIcons);
    EXPECT_EQ(layout.installed, c.installed);
    std::vector<std::string> wanted;
    for (const std::string module : c.modules) wanted.push_back(dir / module);
    EXPECT_EQ(layout.modules, wanted);
    EXPECT_EQ(layout.icons, c.icons ? std::string(dir / c.icons) : std::string());
  }
}

}  // namespace
}  // namespace quilo
