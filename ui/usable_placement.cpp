// Brings an unusable window placement from the settings file back onto the desktop.
#include "ui/usable_placement.h"

#include <algorithm>
#include <cstdint>

namespace quilo {
namespace {

// Wide enough for any sum of two settings values.
using Wide = std::int64_t;

bool Overlaps(const Placement& p, const Rect& area) {
  return Wide{p.left} < area.right && Wide{p.left} + p.width > area.left &&
         Wide{p.top} < area.bottom && Wide{p.top} + p.height > area.top;
}

// start, moved as little as possible so that length fits between low and high (at low when it
// cannot).
int Fit(int start, int length, int low, int high) {
  return static_cast<int>(std::max<Wide>(low, std::min<Wide>(start, Wide{high} - length)));
}

}  // namespace

Placement UsablePlacement(const Placement& wanted, const PlacementLimits& limits) {
  Placement p = wanted;
  const std::vector<Rect>& areas = limits.workAreas;
  if (!areas.empty()) {
    Rect box = areas.front();
    for (const Rect& area : areas) {
      box = {std::min(box.left, area.left), std::min(box.top, area.top),
             std::max(box.right, area.right), std::max(box.bottom, area.bottom)};
    }
    p.width = std::min(p.width, box.right - box.left);
    p.height = std::min(p.height, box.bottom - box.top);
  }
  // The window accepts no smaller frame, however small the screens are.
  p.width = std::max(p.width, limits.minWidth);
  p.height = std::max(p.height, limits.minHeight);
  if (areas.empty() || std::any_of(areas.begin(), areas.end(),
                                   [&](const Rect& area) { return Overlaps(p, area); })) {
    return p;
  }
  const Rect& primary = areas.front();
  p.left = Fit(p.left, p.width, primary.left, primary.right);
  p.top = Fit(p.top, p.height, primary.top, primary.bottom);
  return p;
}

}  // namespace quilo
