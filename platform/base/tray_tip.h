// The tray record's tip, written from a text.
#pragma once

#include <string_view>

#include "platform/ports/tray_icon.h"

namespace quilo {

// Writes text into the record's tip field, cut to 63 bytes at a character boundary.
void SetTrayTip(NotifyIconRecord& record, std::string_view text);

}  // namespace quilo
