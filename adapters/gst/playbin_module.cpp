// The GStreamer module's entry (see module_device.h).
#include "adapters/gst/module_device.h"
#include "adapters/gst/playbin_device.h"

extern "C" [[gnu::visibility("default")]] int quilo_media_module_interface() {
  return quilo::kMediaModuleInterface;
}

extern "C" [[gnu::visibility("default")]] quilo::MediaDevice* quilo_new_playbin_device() {
  return new quilo::PlaybinDevice();
}
