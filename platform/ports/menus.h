// The MenuBar port: gray and check marks by command id.
#pragma once

namespace quilo {

// The menu bar's items, by command id.
class MenuBar {
 public:
  virtual ~MenuBar() = default;
  virtual void EnableItem(unsigned id, bool enabled) = 0;
  virtual void CheckItem(unsigned id, bool checked) = 0;
};

}  // namespace quilo
