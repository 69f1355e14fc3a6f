// The running program's layout, from the files beside it.
#include "app/program_layout.h"

#include <sys/stat.h>

namespace quilo {
namespace {

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

ProgramLayout LayoutOf(const std::string& executable, std::string_view installed_module,
                       std::string_view installed_icons) {
  const std::string folder = executable.substr(0, executable.rfind('/') + 1);
  const std::string beside = folder + kPortableModule;
  const std::string installed = folder + std::string(installed_module);
  ProgramLayout layout;
  if (IsFile(beside)) {
    layout = {false, {beside}, folder + "icons"};
  } else if (IsFile(installed)) {
    layout = {true, {installed}, folder + std::string(installed_icons)};
  } else {
    return {false, {beside, installed}, {}};
  }
  if (!IsFile(layout.icons + "/hicolor/16x16/apps/" + kIconName + ".png")) layout.icons.clear();
  return layout;
}

}  // namespace quilo
