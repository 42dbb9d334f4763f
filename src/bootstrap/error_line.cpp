#include "bootstrap/error_line.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace quillon::bootstrap {
namespace {

std::string readableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string oneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

}  // namespace

std::string errorLine(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return readableTypeName(typeid(e)) + ": " + oneLine(e.what());
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return (type ? readableTypeName(*type) : std::string("unknown")) +
           ": an error of a type without a message";
  }
}

}  // namespace quillon::bootstrap
