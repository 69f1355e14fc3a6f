// Deliver: the one place a handler's file error is caught and reported.
#include "platform/base/dispatch.h"

#include "platform/base/file_error.h"

namespace quilo {

void Deliver(MessageBoxes& boxes, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const FileError& error) {
    ShowFileError(boxes, error);
  }
}

}  // namespace quilo
