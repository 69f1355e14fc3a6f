// A media module built against another interface than the player's: refused at load, so its
// device factory must never run.
#include <cstdlib>

#include "adapters/gst/module_device.h"

extern "C" [[gnu::visibility("default")]] int quilo_media_module_interface() {
  return quilo::kMediaModuleInterface + 1;
}

extern "C" [[gnu::visibility("default")]] quilo::MediaDevice* quilo_new_playbin_device() {
  std::abort();
}
