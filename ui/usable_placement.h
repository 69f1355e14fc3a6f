// The check that makes a window placement read from the settings file safe to apply.
#pragma once

#include "platform/ports/window.h"

namespace quilo {

// A frame as the settings file stores it.
struct Placement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The placement as given wherever it can be used. Only what cannot is changed: a size below the
// window's minimum or beyond the box around the screens' work areas is brought into that range,
// and a frame that reaches no work area at all is moved onto the primary screen's.
Placement UsablePlacement(const Placement& wanted, const PlacementLimits& limits);

}  // namespace quilo
