#pragma once
#include <string>
#include <vector>

#include "model/macro_settings.h"
#include "model/operation_line.h"

namespace quillon::model {

// The document of the main window: three step lists of operation lines, the
// repeat count as typed, the per-file settings and where it is stored.
struct MacroDocument {
  std::string path;  // native UTF-8 path; empty = untitled
  std::vector<std::string> begin;
  std::vector<std::string> repeat;
  std::vector<std::string> end;
  std::string repeatCount = "1";
  MacroSettings settings;
  bool modified = false;

  std::vector<std::string>& list(ListKind kind) {
    switch (kind) {
      case ListKind::Begin:
        return begin;
      case ListKind::Repeat:
        return repeat;
      case ListKind::End:
        break;
    }
    return end;
  }
  const std::vector<std::string>& list(ListKind kind) const {
    return const_cast<MacroDocument*>(this)->list(kind);
  }
  bool untitled() const { return path.empty(); }
};

}  // namespace quillon::model
