// PlaybinDevice, the media device on GStreamer's playbin.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/ports/media_device.h"

// Declared as GStreamer declares them, so that users of the device need no GStreamer headers.
typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;
typedef struct _GstPad GstPad;
typedef struct _GstPadProbeInfo GstPadProbeInfo;

namespace quilo {

// The media device on GStreamer's playbin. Every request is answered on the caller's thread by
// changing the pipeline's state; no main loop and no thread of the device's own is involved. The
// end of the stream and its errors are noted as the pipeline posts them, and the audio that
// reaches the sink is counted as it passes: Poll reads the notes and asks the pipeline nothing,
// so it never blocks.
class PlaybinDevice final : public MediaDevice {
 public:
  // audioSink is a gst-launch style description of the audio sink ("fakesink sync=true");
  // empty means the desktop's default sink.
  explicit PlaybinDevice(std::string audioSink = {});
  // Plays into the given sink element; the device takes its floating reference (or adds one).
  explicit PlaybinDevice(GstElement* audioSink);
  ~PlaybinDevice() override;
  PlaybinDevice(const PlaybinDevice&) = delete;
  PlaybinDevice& operator=(const PlaybinDevice&) = delete;

  void Create() override;
  void Destroy() override;
  int Open(const std::string& path) override;
  int Play() override;
  void Stop() override;
  void Close() override;
  StreamState Poll() override;
  bool PollNeverBlocks() const override { return true; }

 private:
  static int OnBusMessage(GstBus* bus, GstMessage* message, void* device);
  static int OnSinkData(GstPad* pad, GstPadProbeInfo* info, void* device);
  bool Build();
  bool Preroll();
  bool SeekToStart();

  std::string sinkDescription_;
  GstElement* sinkElement_ = nullptr;
  GstElement* playbin_ = nullptr;
  GstBus* bus_ = nullptr;
  GstPad* sinkPad_ = nullptr;  // where the audio enters the sink, watched while the pipeline lives
  unsigned long sinkProbe_ = 0;
  bool created_ = false;  // between Create and Destroy; the pipeline is built at the first open
  bool open_ = false;
  // Whether the open file is still at its beginning, so a play need not seek first.
  bool atStart_ = false;
  // While an open waits for its answer the bus keeps what is posted; at any other time the
  // pipeline's threads only note the stream's end or failure, and nothing piles up on the bus.
  std::atomic<bool> prerolling_{false};
  std::atomic<StreamState> stream_{StreamState::kPlaying};
  // The buffers and lists of them that have reached the sink, counted on the streaming thread;
  // the count Poll last saw change, and when that was.
  std::atomic<std::uint64_t> arrived_{0};
  std::uint64_t lastArrived_ = 0;
  std::chrono::steady_clock::time_point lastMove_;
};

}  // namespace quilo
