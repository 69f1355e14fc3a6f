// SimFileDialogs: file dialogs answered from a script.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ports/file_dialogs.h"
#include "platform/sim/sim_window.h"

namespace quilo::sim {

// File dialogs answered from a script: the chosen path (its name is the part after the last
// '/'), or nothing for Cancel; an answer may first act while the dialog is open.
class SimFileDialogs final : public FileDialogs {
 public:
  std::optional<ChosenFile> Show(const FileDialogRequest& request) override;
  void Choose(std::optional<std::string> path, std::function<void()> whileOpen = {});

  const SimWindow* owner = nullptr;
  std::vector<FileDialogRequest> shown;
  std::deque<std::pair<std::optional<std::string>, std::function<void()>>> answers;
};

}  // namespace quilo::sim
