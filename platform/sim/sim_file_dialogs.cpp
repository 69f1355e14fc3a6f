// Scripted file dialogs.
#include "platform/sim/sim_file_dialogs.h"

namespace quilo::sim {

std::optional<ChosenFile> SimFileDialogs::Show(const FileDialogRequest& request) {
  if (Leaving(owner)) return std::nullopt;
  shown.push_back(request);
  if (answers.empty()) return std::nullopt;
  auto [path, whileOpen] = std::move(answers.front());
  answers.pop_front();
  if (whileOpen) whileOpen();
  if (!path || Leaving(owner)) return std::nullopt;
  return ChosenFile{*path, path->substr(path->rfind('/') + 1)};
}

void SimFileDialogs::Choose(std::optional<std::string> path, std::function<void()> whileOpen) {
  answers.emplace_back(std::move(path), std::move(whileOpen));
}

}  // namespace quilo::sim
