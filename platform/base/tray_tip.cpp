// The tray record's tip, cut to its field at a character boundary.
#include "platform/base/tray_tip.h"

#include <algorithm>

#include "platform/base/text.h"

namespace quilo {

void SetTrayTip(NotifyIconRecord& record, std::string_view text) {
  const std::string_view kept = Utf8Prefix(text, record.szTip.size() - 1);
  std::fill(record.szTip.begin(), record.szTip.end(), '\0');
  std::copy(kept.begin(), kept.end(), record.szTip.begin());
}

}  // namespace quilo
