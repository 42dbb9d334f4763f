#include "platform/x11/x11_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <memory>

namespace quillon::platform::x11 {
namespace {

// Properties longer than this are cut (titles of a few kilobytes at most).
constexpr long kMaxLongs = 1 << 16;

struct XFreeDeleter {
  void operator()(void* p) const {
    if (p) XFree(p);
  }
};

}  // namespace

std::optional<std::vector<unsigned long>> numbers(X11Connection& x, Window window,
                                                  const char* property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  const int status = XGetWindowProperty(x.display(), window, x.atom(property), 0, kMaxLongs, False,
                                        type, &actualType, &format, &count, &after, &raw);
  std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
  if (status != Success || actualType != type || format != 32) return std::nullopt;
  // Xlib hands 32-bit items as longs.
  const auto* longs = reinterpret_cast<const unsigned long*>(data.get());
  return std::vector<unsigned long>(longs, longs + count);
}

std::optional<unsigned long> number(X11Connection& x, Window window, const char* property,
                                    Atom type) {
  const auto values = numbers(x, window, property, type);
  if (!values || values->empty()) return std::nullopt;
  return values->front();
}

bool isUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const int trail = c < 0x80           ? 0
                      : (c >> 5) == 0x06 ? 1
                      : (c >> 4) == 0x0E ? 2
                      : (c >> 3) == 0x1E ? 3
                                         : -1;
    if (trail < 0 || i + trail >= bytes.size()) return false;
    for (int k = 1; k <= trail; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += trail + 1;
  }
  return true;
}

std::string latin1ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> textUtf8(X11Connection& x, Window window, const char* property) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  const int status =
      XGetWindowProperty(x.display(), window, x.atom(property), 0, kMaxLongs, False,
                         AnyPropertyType, &actualType, &format, &count, &after, &raw);
  std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
  if (status != Success || actualType == None || format != 8) return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(data.get()), count);
  if (actualType == x.atom("UTF8_STRING")) return bytes;
  if (actualType == XA_STRING) return latin1ToUtf8(bytes);
  // COMPOUND_TEXT and other encodings: let Xlib convert.
  XTextProperty text{data.get(), actualType, format, count};
  char** list = nullptr;
  int items = 0;
  if (Xutf8TextPropertyToTextList(x.display(), &text, &list, &items) < Success || !list) {
    return bytes;
  }
  std::string joined;
  for (int i = 0; i < items; ++i) joined += list[i];
  XFreeStringList(list);
  return joined;
}

std::string titleUtf8(X11Connection& x, Window window) {
  if (auto name = textUtf8(x, window, "_NET_WM_NAME")) return *name;
  return textUtf8(x, window, "WM_NAME").value_or(std::string());
}

std::string classUtf8(X11Connection& x, Window window) {
  XClassHint hint{nullptr, nullptr};
  if (!XGetClassHint(x.display(), window, &hint)) return {};
  std::string className = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  // Latin-1 by the rules, but toolkits write UTF-8 names as they are.
  return isUtf8(className) ? className : latin1ToUtf8(className);
}

bool hasProperty(X11Connection& x, Window window, const char* property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.display(), window, x.atom(property), 0, 0, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success) {
    return false;
  }
  if (data) XFree(data);
  return type != 0;
}

Window parentOf(X11Connection& x, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x.display(), window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return window == root ? 0 : parent;
}

bool hasProtocol(X11Connection& x, Window window, const char* protocol) {
  Atom* protocols = nullptr;
  int count = 0;
  if (!XGetWMProtocols(x.display(), window, &protocols, &count)) return false;
  const Atom wanted = x.atom(protocol);
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == wanted;
  XFree(protocols);
  return found;
}

}  // namespace quillon::platform::x11
