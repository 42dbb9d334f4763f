#pragma once
// Texts between the windows and the rest of the program: captions are UTF-8
// literals here, step texts are CP932 bytes everywhere else.
#include <QString>
#include <string>
#include <string_view>

#include "platform/cp932.h"

namespace quillon::ui {

inline QString text(const char* utf8) { return QString::fromUtf8(utf8); }

inline QString fromCp932(std::string_view bytes) {
  return QString::fromStdString(cp932::toUtf8(bytes));
}

inline std::string toCp932(const QString& value) { return cp932::fromUtf8(value.toStdString()); }

}  // namespace quillon::ui
