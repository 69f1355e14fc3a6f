// PlayerPorts: every port the main window stands on, as the program or the doubles give them.
#pragma once

#include <string>

namespace quilo {

class Clock;
class Dialogs;
class FileDialogs;
class Files;
class ListControl;
class MediaDevice;
class MenuBar;
class MessageBoxes;
class NowPlaying;
class TextFiles;
class TrayIcon;
class Waiter;
class Window;

// What the main window stands on: one reference per port, the running executable's path, the
// user's configuration folder (empty when there is none) and whether the program runs from an
// installed layout rather than as a portable copy.
struct PlayerPorts {
  Window& window;
  ListControl& list;
  MenuBar& menuBar;
  MessageBoxes& boxes;
  FileDialogs& fileDialogs;
  Dialogs& dialogs;
  Clock& clock;
  TrayIcon& tray;
  MediaDevice& device;
  Files& files;
  TextFiles& textFiles;  // called on a worker, awaited through the waiter
  Waiter& waiter;
  NowPlaying& nowPlaying;
  std::string executablePath;
  std::string configHome;
  bool installed = false;
};

}  // namespace quilo
