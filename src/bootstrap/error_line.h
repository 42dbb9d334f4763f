#pragma once
#include <exception>
#include <string>

namespace quillon::bootstrap {

// "<class>: <message>" for the exception: the class is the exception's C++
// type as written in source ("std::filesystem::__cxx11::filesystem_error",
// "quillon::bootstrap::SettingsFileError"); line breaks in the message become
// blanks, so the report is one line.
std::string errorLine(const std::exception_ptr& error);

}  // namespace quillon::bootstrap
