// The MediaDevice port: the hidden playback device's requests and what it tells of its stream.
#pragma once

#include <string>

namespace quilo {

// What the device knows of the stream it plays.
enum class StreamState {
  kUnknown,  // the device cannot tell: the player's own clock decides when the track is over
  kPlaying,  // still sounding
  kEnded,    // the whole stream has been played
  kFailed,   // the stream broke off: the output went away, or the file could not be read
};

// The hidden playback device.
class MediaDevice {
 public:
  virtual ~MediaDevice() = default;

  // Called once while the main window initialises. It reports nothing: a device that could not
  // be created answers every later open with a failure.
  virtual void Create() = 0;
  // Called by the close sequence; afterwards no request comes.
  virtual void Destroy() = 0;

  // Opens the file at path (any file it had open is closed first). 0 when the file is ready to
  // play; any other value is a failure and leaves nothing open. Answers within a few seconds.
  virtual int Open(const std::string& path) = 0;
  // Starts the open file from its beginning. 0 when playing; returns at once.
  virtual int Play() = 0;
  // Silences the open file; a failure goes unreported, as nothing could be done about it.
  virtual void Stop() = 0;
  // Releases the open file; a failure goes unreported.
  virtual void Close() = 0;
  // What became of the stream since the last Play; asked at every progress tick, so it answers
  // at once. kEnded and kFailed stay until the next Open or Play.
  virtual StreamState Poll() = 0;
  // Whether Poll only reads what the device notes of its stream itself, so that it can never
  // wait on the system, on a thread of the device's or on a lock one of them holds. Such a Poll
  // may be asked on another thread than the other requests, though never during one of them.
  virtual bool PollNeverBlocks() const = 0;
};

}  // namespace quilo
