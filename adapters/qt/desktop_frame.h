// Whether the desktop puts a frame of its own around a window.
#pragma once

class QWindow;

namespace quilo::qt {

// For a mapped window: on X, whether a window manager has reparented it into a frame, whose
// extents it reports sooner or later. Without a window manager, under one that draws no frames
// (sway's Xwayland) and on Wayland, none is ever reported.
bool FramedByDesktop(const QWindow& window);

}  // namespace quilo::qt
