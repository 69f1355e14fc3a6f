// Preloaded into the player to leave GStreamer unstarted: gst_init_check reports failure, so the
// media device is never created. Start-up with it, against without, is what GStreamer costs.
// Declared without GStreamer's headers; the signature matches gst_init_check's ABI.
extern "C" int gst_init_check(int* /*argc*/, char*** /*argv*/, void** error) {
  if (error) *error = nullptr;
  return 0;
}
