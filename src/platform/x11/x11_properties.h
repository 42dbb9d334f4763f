#pragma once
// Reading window properties (lists of numbers and texts) and where a window
// sits in the tree.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace quillon::platform::x11 {

// A 32-bit property of the given type (CARDINAL, WINDOW, ATOM, ...) as its
// list of values; nullopt when the window has no such property.
std::optional<std::vector<unsigned long>> numbers(X11Connection& x, Window window,
                                                  const char* property, Atom type);

// The first value of such a property.
std::optional<unsigned long> number(X11Connection& x, Window window, const char* property,
                                    Atom type);

// A text property in UTF-8, whatever its encoding (UTF8_STRING, STRING in
// Latin-1, COMPOUND_TEXT); nullopt when the window has none.
std::optional<std::string> textUtf8(X11Connection& x, Window window, const char* property);

// The title: _NET_WM_NAME, else WM_NAME; empty when it has neither.
std::string titleUtf8(X11Connection& x, Window window);

// The class part of WM_CLASS; empty when it has none.
std::string classUtf8(X11Connection& x, Window window);

// Whether the window has the property, of any type.
bool hasProperty(X11Connection& x, Window window, const char* property);

// The window's parent; 0 for the root or a window that is gone.
Window parentOf(X11Connection& x, Window window);

// Whether WM_PROTOCOLS lists the protocol.
bool hasProtocol(X11Connection& x, Window window, const char* protocol);

// Whether the bytes are well-formed UTF-8.
bool isUtf8(const std::string& bytes);

// Latin-1 bytes as UTF-8.
std::string latin1ToUtf8(const std::string& latin1);

}  // namespace quillon::platform::x11
