// What quilo prints for its command-line options: its usage, and its version from the version box.
#pragma once

#include "res/dialogs.h"

namespace quilo::command_line_text {

inline constexpr char kUsage[] = R"(usage: quilo [--] [FILE...]
       quilo --help
       quilo --version

Starts the player, or hands the files to the one already running and brings its window to
the front. Each FILE, an MPEG audio Layer-3 file or a playlist, is added to the list as a
dropped file is, and the first one added plays.

Leaving: the close box, Esc, the Exit command and the media controls' Quit ask whether to
save a modified list, then stop playback, write the settings and end the player; Cancel keeps
it running, and settings that cannot be written are reported before it ends. The end of the
session (SIGTERM, SIGHUP or the session manager) ends it the same way without a question,
dismissing open boxes and dialogs; a second signal ends it at once.

  -h, --help     print this usage and exit
      --version  print the version and exit
  --             end the options: every argument after it is a FILE
)";

// The version box's text, as its three lines.
inline constexpr const char* kVersion = dialog::kVersionText;

}  // namespace quilo::command_line_text
