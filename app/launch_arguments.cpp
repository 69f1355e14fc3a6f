// The command line's files: options ended, paths made absolute, the channel's limits checked.
#include "app/launch_arguments.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/local_channel.h"
#include "res/launch_texts.h"

namespace quilo {
namespace {

// The working folder, or empty when it cannot be told (it was removed, or is out of reach).
std::string WorkingFolder() {
  char* here = ::getcwd(nullptr, 0);
  std::string folder = here && here[0] == '/' ? here : "";
  std::free(here);
  return folder;
}

}  // namespace

std::optional<LaunchRequest> LaunchFromArguments(int argc, char** argv,
                                                 std::vector<std::string>& qt) {
  qt = {argc > 0 ? argv[0] : "quilo"};
  LaunchRequest launch;
  // A launch from the desktop carries the token that lets it raise a window on Wayland.
  if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN")) launch.token = token;
  std::string here;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (options && name == "--") {
      options = false;
      continue;
    }
    if (options && name == "-session" && i + 1 < argc) {
      qt.insert(qt.end(), {name, argv[++i]});
      continue;
    }
    if (options && name.size() > 1 && name[0] == '-') {
      std::fprintf(stderr, launch_text::kUnknownOption, name.c_str());
      return std::nullopt;
    }
    if (name.empty()) continue;
    if (name[0] != '/') {
      if (here.empty()) here = WorkingFolder();
      if (here.empty()) {
        std::fprintf(stderr, launch_text::kNoWorkingFolder, name.c_str());
        return std::nullopt;
      }
      while (name.rfind("./", 0) == 0) name.erase(0, name.find_first_not_of('/', 1));
      name = (here == "/" ? here : here + "/") + name;
    }
    launch.files.push_back(std::move(name));
  }
  if (launch.files.size() > kMaxLaunchFiles) {
    std::fprintf(stderr, launch_text::kTooManyFiles, launch.files.size(), kMaxLaunchFiles);
    return std::nullopt;
  }
  if (const std::size_t bytes = EncodeLaunch(launch).size(); bytes > RequestListener::kMaxRequest) {
    std::fprintf(stderr, launch_text::kTooLong, bytes, RequestListener::kMaxRequest);
    return std::nullopt;
  }
  return launch;
}

}  // namespace quilo
