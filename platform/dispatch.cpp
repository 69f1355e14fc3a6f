#include "platform/dispatch.h"

#include "platform/file_error.h"

namespace quilo {

void Deliver(MessageBoxes& boxes, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const FileError& error) {
    ShowFileError(boxes, error);
  }
}

}  // namespace quilo
