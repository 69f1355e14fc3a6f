// PlaybinDevice: open, play, stop and close on a playbin pipeline, answered on the caller's thread.
#include "adapters/gst/playbin_device.h"

#include <gst/gst.h>
#include <sys/stat.h>

#include <chrono>
#include <utility>

GST_DEBUG_CATEGORY_STATIC(quilo_device_debug);
#define GST_CAT_DEFAULT quilo_device_debug

namespace quilo {
namespace {

constexpr int kFailed = 1;
// Preroll of a local file takes milliseconds; the limit only keeps a stuck source from holding
// the player's answer back for longer than a few seconds.
constexpr GstClockTime kPrerollLimit = 2 * GST_SECOND;
// How long a playing stream may stand still before it counts as broken off.
constexpr std::chrono::milliseconds kStallLimit{3000};

bool InitGStreamer() {
  static const bool ready = [] {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      g_printerr("quilo: GStreamer cannot start: %s\n", error ? error->message : "?");
      g_clear_error(&error);
      return false;
    }
    GST_DEBUG_CATEGORY_INIT(quilo_device_debug, "quilo-device", 0, "Quilo's media device");
    return true;
  }();
  return ready;
}

// filesrc opens a FIFO blocking, which would hold the answer back for ever; folders and device
// nodes are no tracks either, so only regular files go to GStreamer.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

PlaybinDevice::PlaybinDevice(std::string audioSink) : sinkDescription_(std::move(audioSink)) {}

PlaybinDevice::PlaybinDevice(GstElement* audioSink)
    : sinkElement_(audioSink ? GST_ELEMENT(gst_object_ref_sink(audioSink)) : nullptr) {}

PlaybinDevice::~PlaybinDevice() {
  Destroy();
  if (sinkElement_) gst_object_unref(sinkElement_);
}

// Starts GStreamer (about 10 ms and 4 MiB; longer on a fresh registry), so that the first open
// only builds the pipeline. The player creates its device at the first open, and not before,
// so that GStreamer never holds back the window's first appearance.
void PlaybinDevice::Create() {
  created_ = true;
  InitGStreamer();
}

bool PlaybinDevice::Build() {
  if (!InitGStreamer()) return false;
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  if (!playbin) {
    GST_ERROR("no playbin: is gstreamer1.0-plugins-base installed?");
    return false;
  }
  gst_object_ref_sink(playbin);
  // Audio only: no video or subtitle branch is ever built, and no volume element is needed.
  gst_util_set_object_arg(G_OBJECT(playbin), "flags", "audio");

  GstElement* sink = sinkElement_;
  if (!sink && !sinkDescription_.empty()) {
    GError* error = nullptr;
    sink = gst_parse_bin_from_description_full(sinkDescription_.c_str(), TRUE, nullptr,
                                               GST_PARSE_FLAG_FATAL_ERRORS, &error);
    if (!sink) {
      GST_ERROR("audio sink \"%s\": %s", sinkDescription_.c_str(), error ? error->message : "?");
      g_clear_error(&error);
      gst_object_unref(playbin);
      return false;
    }
  }
  // The desktop's sink, as playbin would choose it, but made here so that its pad can be watched.
  if (!sink) sink = gst_element_factory_make("autoaudiosink", nullptr);
  GstPad* pad = sink ? gst_element_get_static_pad(sink, "sink") : nullptr;
  if (!pad) {
    GST_ERROR("no audio sink to play into: is gstreamer1.0-plugins-good installed?");
    if (sink && sink != sinkElement_) gst_object_unref(gst_object_ref_sink(sink));
    gst_object_unref(playbin);
    return false;
  }
  g_object_set(playbin, "audio-sink", sink, nullptr);
  // A count, not a position query: a query crosses the pipeline's bins and the sound server's
  // lock at every tick, and can wait on a sink that hangs.
  sinkPad_ = pad;
  sinkProbe_ = gst_pad_add_probe(
      pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
      reinterpret_cast<GstPadProbeCallback>(&OnSinkData), this, nullptr);

  playbin_ = playbin;
  bus_ = gst_element_get_bus(playbin_);
  gst_bus_set_sync_handler(bus_, reinterpret_cast<GstBusSyncHandler>(&OnBusMessage), this, nullptr);
  return true;
}

// Runs on whichever thread posts. The bus only collects while an open waits for its answer:
// nobody reads it at any other time, and a file plays for minutes posting tags and state changes.
int PlaybinDevice::OnBusMessage(GstBus*, GstMessage* message, void* device) {
  auto& self = *static_cast<PlaybinDevice*>(device);
  if (self.prerolling_) return GST_BUS_PASS;
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      self.stream_ = StreamState::kEnded;
      break;
    case GST_MESSAGE_ERROR: {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      GST_INFO_OBJECT(GST_MESSAGE_SRC(message), "stream failed: %s", error ? error->message : "?");
      g_clear_error(&error);
      self.stream_ = StreamState::kFailed;
      break;
    }
    default:
      break;
  }
  return GST_BUS_DROP;
}

// Runs on the streaming thread for every buffer, or list of them, on its way into the sink.
int PlaybinDevice::OnSinkData(GstPad*, GstPadProbeInfo*, void* device) {
  static_cast<PlaybinDevice*>(device)->arrived_.fetch_add(1, std::memory_order_relaxed);
  return GST_PAD_PROBE_OK;
}

void PlaybinDevice::Destroy() {
  created_ = false;
  Close();
  if (sinkPad_) {
    gst_pad_remove_probe(sinkPad_, sinkProbe_);
    gst_object_unref(std::exchange(sinkPad_, nullptr));
  }
  if (bus_) {
    gst_bus_set_sync_handler(bus_, nullptr, nullptr, nullptr);
    gst_object_unref(std::exchange(bus_, nullptr));
  }
  if (playbin_) gst_object_unref(std::exchange(playbin_, nullptr));
}

int PlaybinDevice::Open(const std::string& path) {
  Close();
  if (!created_ || (!playbin_ && !Build())) return kFailed;
  if (!IsRegularFile(path)) {
    GST_INFO("not a regular file: %s", path.c_str());
    return kFailed;
  }
  // gst_filename_to_uri escapes what a URI cannot hold as is ('#', '%', spaces, non-ASCII).
  GError* error = nullptr;
  gchar* uri = gst_filename_to_uri(path.c_str(), &error);
  if (!uri) {
    GST_INFO("no URI for %s: %s", path.c_str(), error ? error->message : "?");
    g_clear_error(&error);
    return kFailed;
  }
  g_object_set(playbin_, "uri", uri, nullptr);
  g_free(uri);

  prerolling_ = true;
  const bool prerolled = Preroll();
  // Drops what the wait left on the bus, an error too, which the next open would otherwise take
  // for its own.
  gst_bus_set_flushing(bus_, TRUE);
  gst_bus_set_flushing(bus_, FALSE);
  prerolling_ = false;
  stream_ = StreamState::kPlaying;
  if (!prerolled) {
    gst_element_set_state(playbin_, GST_STATE_NULL);
    return kFailed;
  }
  open_ = true;
  atStart_ = true;
  return 0;
}

bool PlaybinDevice::Preroll() {
  switch (gst_element_set_state(playbin_, GST_STATE_PAUSED)) {
    case GST_STATE_CHANGE_FAILURE:
      GST_INFO_OBJECT(playbin_, "cannot pause");
      return false;
    case GST_STATE_CHANGE_SUCCESS:
    case GST_STATE_CHANGE_NO_PREROLL:
      return true;
    case GST_STATE_CHANGE_ASYNC:
      break;
  }
  // The filtered pop discards every other message, so one call sees the first answer.
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus_, kPrerollLimit, static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
  if (!message) {
    GST_WARNING_OBJECT(playbin_, "no preroll within %" GST_TIME_FORMAT,
                       GST_TIME_ARGS(kPrerollLimit));
    return false;
  }
  const bool prerolled = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE;
  if (!prerolled) {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    GST_INFO_OBJECT(playbin_, "cannot open: %s", error ? error->message : "?");
    g_clear_error(&error);
  }
  gst_message_unref(message);
  return prerolled;
}

int PlaybinDevice::Play() {
  if (!open_) return kFailed;
  // Played before without a stop in between, or played to its end: it starts over.
  if (!atStart_ && !SeekToStart()) return kFailed;
  stream_ = StreamState::kPlaying;
  lastArrived_ = arrived_.load(std::memory_order_relaxed);
  lastMove_ = std::chrono::steady_clock::now();
  if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    return kFailed;
  }
  atStart_ = false;
  return 0;
}

// A stream that stops moving is as good as broken off: a sink whose sound server froze, a
// source whose file system hangs in a read, post nothing, and the track would count on in
// silence. It moves while audio reaches the sink, which takes it as fast as it plays it.
StreamState PlaybinDevice::Poll() {
  if (stream_ != StreamState::kPlaying || !open_) return stream_;
  const auto now = std::chrono::steady_clock::now();
  const std::uint64_t arrived = arrived_.load(std::memory_order_relaxed);
  if (arrived != lastArrived_) {
    lastArrived_ = arrived;
    lastMove_ = now;
  } else if (now - lastMove_ > kStallLimit) {
    GST_WARNING_OBJECT(playbin_, "the stream has not moved for %lld ms",
                       static_cast<long long>(kStallLimit.count()));
    stream_ = StreamState::kFailed;
  }
  return stream_;
}

void PlaybinDevice::Stop() {
  if (!open_) return;
  gst_element_set_state(playbin_, GST_STATE_PAUSED);
  atStart_ = SeekToStart();
}

void PlaybinDevice::Close() {
  if (playbin_) gst_element_set_state(playbin_, GST_STATE_NULL);
  open_ = false;
  atStart_ = false;
}

bool PlaybinDevice::SeekToStart() {
  return gst_element_seek_simple(playbin_, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
}

}  // namespace quilo
