#pragma once
// Where windows and screens are.
#include <X11/Xlib.h>

#include <optional>

#include "platform/screen.h"
#include "platform/x11/x11_connection.h"

namespace quillon::platform::x11 {

// The outer rectangle of a top-level client window in root coordinates: the
// window, its border and the window manager's frame (_NET_FRAME_EXTENTS).
// nullopt when the window does not exist.
std::optional<Rect> outerRect(X11Connection& x, Window window);

// The size of the root window (all screens together).
Size rootSize(X11Connection& x);

// The primary screen's size: the primary RandR output, else the first
// active one, else the root window's size.
Size primaryScreenSize(X11Connection& x);

// The part of `area` inside `bounds`; empty (zero size) when they do not meet.
Rect intersect(const Rect& area, const Rect& bounds);

}  // namespace quillon::platform::x11
