// PlayerTest: a player window on the scripted platform with its settings in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/sim/sim_platform.h"
#include "platform/ports/message_box.h"
#include "res/ids.h"
#include "res/texts.h"
#include "tests/riff_builder.h"
#include "tests/temp_dir.h"
#include "ui/player_dlg.h"

namespace quilo::test {

// A player window on the scripted platform, its executable in a fresh folder where the settings
// file and playlists are real files.
class PlayerTest : public ::testing::Test {
 protected:
  TempDir dir;
  sim::SimPlatform sim;
  CPlayerDlg dlg{sim.Ports(dir / "quilo")};

  void SetUp() override {
    sim.window.Attach(dlg, sim.boxes);
    dlg.AddTrayIcon();
  }

  // Runs a handler as the window delivers messages: a file error leaving it is reported.
  void Deliver(const std::function<void(CPlayerDlg&)>& handler) {
    sim.window.Deliver([&](WindowHandler&) { handler(dlg); });
  }

  void AddEntries(const std::vector<std::string>& paths) {
    for (const auto& path : paths) dlg.AppendEntry(path);
  }
  std::vector<std::string> Paths() const { return sim.list.Paths(); }

  // A bare MPEG-1 Layer III file that lasts the given seconds, added to the list.
  void AddTrack(const std::string& path, std::uint32_t seconds, std::uint8_t rateByte = 0x90,
                std::uint32_t kbps = 128) {
    sim.files.Add(path, FrameHeader(rateByte)).reportedSize =
        static_cast<std::uint64_t>(seconds) * kbps * 125;
    dlg.AppendEntry(path);
  }

  void Play(int position) {
    sim.list.Select(position);
    dlg.OnPlay();
  }

  // One tick of the progress timer, the given seconds after the start.
  void TickAt(std::int32_t elapsed) {
    sim.clock.now = dlg.m_startTime + elapsed;
    dlg.OnTimer(1);
  }
};

// A pop-up's items, one line each: "id text", " ✓" after a marked one, "-" for a separator.
inline std::vector<std::string> PopupLines(const sim::ShownPopup& popup) {
  std::vector<std::string> lines;
  for (const PopupItem& item : popup.items) {
    if (item.flags & MF_SEPARATOR) {
      lines.push_back(item.id == ID_SEPARATOR && item.text.empty() ? "-" : "bad separator");
    } else {
      lines.push_back(std::to_string(item.id) + " " + item.text +
                      (item.flags & MF_CHECKED ? " ✓" : ""));
    }
  }
  return lines;
}

// The player's own start on the scripted window: its tray icon and pop-up menu come with the
// initialisation.
class StartedPlayerTest : public PlayerTest {
 protected:
  void SetUp() override {
    sim.window.Attach(dlg, sim.boxes);
    sim.window.Start();
  }
  // The items of the pop-up shown last, none when no pop-up was shown.
  std::vector<std::string> LastPopup() const {
    return sim.window.popups.empty() ? std::vector<std::string>{}
                                     : PopupLines(sim.window.popups.back());
  }
};

// The text of the error box that offers to remove the entry.
inline std::string Prompt(const std::string& message) {
  return message + text::kRemoveFromListSuffix;
}

}  // namespace quilo::test
