#pragma once
#include <string>

#include "model/macro_document.h"

namespace quillon::player {

// The document commands the player needs. The main window implements them
// with its dialogs and messages.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  virtual model::MacroDocument& document() = 0;
  // Save: writes the current document (for an untitled one the save dialog
  // comes first); false when nothing was written.
  virtual bool save() = 0;
  // Open by path, as links and returns do: the save question when modified,
  // then the load. On failure the host has shown the link warning and replaced
  // the document as New does, and returns false.
  virtual bool openByPath(const std::string& path) = 0;
  // The New command (with its save question).
  virtual void newDocument() = 0;
};

}  // namespace quillon::player
