// SimMenuBar: the menu bar's gray and check marks by command id.
#pragma once

#include <map>

#include "platform/ports/menus.h"

namespace quilo::sim {

class SimMenuBar final : public MenuBar {
 public:
  void EnableItem(unsigned id, bool enabled) override { this->enabled[id] = enabled; }
  void CheckItem(unsigned id, bool checked) override { this->checked[id] = checked; }

  std::map<unsigned, bool> enabled;
  std::map<unsigned, bool> checked;
};

}  // namespace quilo::sim
