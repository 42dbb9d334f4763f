#include "ops/placeholders.h"

#include "platform/cp932.h"

namespace quillon::ops {
namespace {

using platform::SpecialFolder;

// Splits the native path at its last '/': the folder (without the trailing
// separator) and the file name.
std::pair<std::string_view, std::string_view> splitPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view(), path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string_view withoutExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  // A leading dot names a hidden file; it is not an extension.
  if (dot == std::string_view::npos || dot == 0) return fileName;
  return fileName.substr(0, dot);
}

}  // namespace

Placeholders::Placeholders(platform::System& system, std::string macroPath)
    : system_(system), macroPath_(std::move(macroPath)) {}

std::string_view Placeholders::token(Placeholder placeholder) {
  switch (placeholder) {
    case Placeholder::Desktop:
      return "!DESKTOP!";
    case Placeholder::PubDoc:
      return "!PUBDOC!";
    case Placeholder::AppData:
      return "!APPDATA!";
    case Placeholder::Temp:
      return "!TEMP!";
    case Placeholder::MyName:
      return "!MY_NAME!";
    case Placeholder::MyPath:
      return "!MY_PATH!";
    case Placeholder::ComputerName:
      return "!COMPUTER_NAME!";
    case Placeholder::UserName:
      return "!USER_NAME!";
    case Placeholder::DomainName:
      return "!DOMAIN_NAME!";
    case Placeholder::MyDocuments:
      return "!MY_DOCUMENTS!";
    case Placeholder::Self:
      return "!SELF!";
  }
  return {};
}

std::string Placeholders::value(Placeholder placeholder) {
  switch (placeholder) {
    case Placeholder::Desktop:
      return cp932::fromUtf8(system_.specialFolder(SpecialFolder::Desktop));
    case Placeholder::PubDoc:
      return cp932::fromUtf8(system_.specialFolder(SpecialFolder::CommonDocuments));
    case Placeholder::AppData:
      return cp932::fromUtf8(system_.specialFolder(SpecialFolder::AppData));
    case Placeholder::Temp:
      return cp932::fromUtf8(system_.tempFolder());
    case Placeholder::MyName: {
      static const std::string untitled = cp932::sj("無題");
      if (macroPath_.empty()) return untitled;
      return cp932::fromUtf8(withoutExtension(splitPath(macroPath_).second));
    }
    case Placeholder::MyPath:
      return cp932::fromUtf8(splitPath(macroPath_).first);
    case Placeholder::ComputerName:
      return cp932::fromUtf8(system_.computerName());
    case Placeholder::UserName:
      return cp932::fromUtf8(system_.userName());
    case Placeholder::DomainName:
      return cp932::fromUtf8(system_.domainName());
    case Placeholder::MyDocuments:
      return cp932::fromUtf8(system_.specialFolder(SpecialFolder::Documents));
    case Placeholder::Self:
      return cp932::fromUtf8(system_.programFolder());
  }
  return {};
}

}  // namespace quillon::ops
