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

TEST(ProgramLayout, TheModuleBesideOrWhereTheInstallPutsItDecides) {
  struct Case {
    const char* name;
    std::vector<const char*> files;  // made, relative to the case's folder
    bool installed;
    std::vector<const char*> modules;
  };
  const std::vector<Case> cases = {
      {"portable copy", {"app/libquilo-gst.so"}, false, {"app/libquilo-gst.so"}},
      {"installed",
       {"lib/x86_64-linux-gnu/quilo/libquilo-gst.so"},
       true,
       {"app/../lib/x86_64-linux-gnu/quilo/libquilo-gst.so"}},
      // A module beside the program makes it portable wherever it stands.
      {"both",
       {"app/libquilo-gst.so", "lib/x86_64-linux-gnu/quilo/libquilo-gst.so"},
       false,
       {"app/libquilo-gst.so"}},
      {"the program alone",
       {},
       false,
       {"app/libquilo-gst.so", "app/../lib/x86_64-linux-gnu/quilo/libquilo-gst.so"}},
      {"a folder in the module's place",
       {"app/libquilo-gst.so/"},
       false,
       {"app/libquilo-gst.so", "app/../lib/x86_64-linux-gnu/quilo/libquilo-gst.so"}},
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
    const ProgramLayout layout = LayoutOf(dir / "app/quilo", kInstalled);
    EXPECT_EQ(layout.installed, c.installed);
    std::vector<std::string> wanted;
    for (const std::string module : c.modules) wanted.push_back(dir / module);
    EXPECT_EQ(layout.modules, wanted);
  }
}

}  // namespace
}  // namespace quilo
