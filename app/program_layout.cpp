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

ProgramLayout LayoutOf(const std::string& executable, std::string_view installed_module) {
  const std::string folder = executable.substr(0, executable.rfind('/') + 1);
  const std::string beside = folder + kPortableModule;
  const std::string installed = folder + std::string(installed_module);
  if (IsFile(beside)) return {false, {beside}};
  if (IsFile(installed)) return {true, {installed}};
  return {false, {beside, installed}};
}

}  // namespace quilo
