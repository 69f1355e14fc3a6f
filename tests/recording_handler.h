// RecordingHandler: a window handler that writes every message down as a short line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ports/window_handler.h"

namespace quilo::test {

// Records every message as a short line ("size 0 300 200") and runs an optional reaction.
class RecordingHandler final : public WindowHandler {
 public:
  std::vector<std::string> log;
  std::function<void(const std::string&)> react;

  void OnInitDialog() override { Record("init"); }
  void OnShowWindow(bool show) override { Record(show ? "show 1" : "show 0"); }
  void OnSize(unsigned type, int cx, int cy) override {
    Record("size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
  }
  void OnMove() override { Record("move"); }
  void OnClose() override { Record("close"); }
  void OnOK() override { Record("ok"); }
  void OnCancel() override { Record("cancel"); }
  void OnKeyUp(unsigned key) override { Record("keyup " + std::to_string(key)); }
  void OnTimer(unsigned id) override { Record("timer " + std::to_string(id)); }
  void OnCommand(unsigned id) override { Record("command " + std::to_string(id)); }
  bool OnAccelerator(unsigned id) override {
    Record("accelerator " + std::to_string(id));
    return true;  // every key is taken
  }
  void OnRemoteCommand(unsigned id) override { Record("remote " + std::to_string(id)); }
  void OnListClick() override { Record("click"); }
  void OnListDblClk() override { Record("dblclk"); }
  void OnHeaderEndTrack() override { Record("endtrack"); }
  void OnTrayNotify(unsigned iconId, unsigned mouseMessage) override {
    Record("tray " + std::to_string(iconId) + " " + std::to_string(mouseMessage));
  }
  void OnContextMenu(int control, Point point) override {
    Record("context " + std::to_string(control) + " " + std::to_string(point.x) + " " +
           std::to_string(point.y));
  }
  void OnOpenFiles(const std::vector<std::string>& names) override {
    std::string line = "open";
    for (const std::string& name : names) line += " " + name;
    Record(line);
  }
  void OnDropFiles(const std::vector<std::string>& names) override {
    std::string line = "drop";
    for (const std::string& name : names) line += " " + name;
    Record(line);
  }

  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : log) n += l == line;
    return n;
  }
  // The lines starting with prefix, in order.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& l : log) {
      if (l.rfind(prefix, 0) == 0) found.push_back(l);
    }
    return found;
  }

 private:
  void Record(std::string line) {
    log.push_back(line);
    if (react) react(line);
  }
};

}  // namespace quilo::test
