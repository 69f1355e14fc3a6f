// Deliver, the boundary every message to the main window passes through.
#pragma once

#include <functional>

namespace quilo {

class MessageBoxes;

// Runs the handler of one message. A file error that leaves it is reported here, in a box
// owned by the main window; the handler has ended where the error arose.
void Deliver(MessageBoxes& boxes, const std::function<void()>& handler);

}  // namespace quilo
