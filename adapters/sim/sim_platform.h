// Scripted, headless stand-ins for every port, on which the behaviour tests run, and the
// platform that holds one of each.
#pragma once

// They record what the player shows and asks for, answer from a script, and run on a virtual
// clock with timers fired by hand.

#include <string>

#include "adapters/sim/sim_boxes.h"
#include "adapters/sim/sim_clock.h"
#include "adapters/sim/sim_device.h"
#include "adapters/sim/sim_dialogs.h"
#include "adapters/sim/sim_file_dialogs.h"
#include "adapters/sim/sim_files.h"
#include "adapters/sim/sim_list.h"
#include "adapters/sim/sim_menu_bar.h"
#include "adapters/sim/sim_now_playing.h"
#include "adapters/sim/sim_text_files.h"
#include "adapters/sim/sim_tray.h"
#include "adapters/sim/sim_waiter.h"
#include "adapters/sim/sim_window.h"
#include "platform/base/bounded_files.h"
#include "platform/base/player_ports.h"

namespace quilo::sim {

// Every port, and a player window standing on them.
struct SimPlatform {
  SimPlatform() { boxes.owner = fileDialogs.owner = dialogs.owner = waiter.owner = &window; }
  SimPlatform(const SimPlatform&) = delete;
  SimPlatform& operator=(const SimPlatform&) = delete;

  SimWindow window;
  SimList list;
  SimMenuBar menuBar;
  SimBoxes boxes;
  SimFileDialogs fileDialogs;
  SimDialogs dialogs;
  SimClock clock;
  SimTray tray{window};
  SimDevice device{clock};
  SimFiles files;
  SimWaiter waiter;
  BoundedFiles boundedFiles{files, waiter};  // what the player reads files through
  SimTextFiles textFiles;
  SimNowPlaying nowPlaying;

  // exe names the running program; its settings file lies beside it, or in config_home when it
  // cannot or the program is installed.
  PlayerPorts Ports(const std::string& exe = "/nonexistent/quilo",
                    const std::string& config_home = "", bool installed = false) {
    return {window, list,         menuBar,   boxes,  fileDialogs, dialogs, clock,       tray,
            device, boundedFiles, textFiles, waiter, nowPlaying,  exe,     config_home, installed};
  }
};

}  // namespace quilo::sim
