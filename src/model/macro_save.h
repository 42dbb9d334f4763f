#pragma once
#include <string>

#include "model/macro_document.h"
#include "model/macro_settings.h"
#include "platform/files.h"

namespace quillon::model {

struct SaveOutcome {
  bool saved = false;
  // The file as it was before this save now sits at backupPath.
  bool backupMade = false;
  std::string backupPath;
  std::string reason;  // why the save failed (English, for logs); empty on success
};

// Where the backup of `path` goes: the path less its last four characters,
// then ".bak" (a.stv -> a.bak).
std::string backupPathFor(const std::string& path);

// Writes the document to document.path, atomically. With `makeBackup` the
// existing file is first moved to its backup path unless a backup already
// exists there (then the save goes on without one). When the write fails the
// moved file is put back, so the user's file is never lost. Success clears the
// modified flag; failure leaves it set.
SaveOutcome saveMacro(platform::Files& files, MacroDocument& document, bool makeBackup);

struct LoadOutcome {
  // On success the document read, with the absolute path; on failure what was
  // read so far, without a path, so a later save cannot overwrite the file.
  MacroDocument document;
  bool loaded = false;
  std::string message;  // CP932 warning for the user on failure
  std::string reason;   // why it failed (English, for logs)
};

// Reads and parses the file at `path` (made absolute first).
LoadOutcome loadMacroFile(platform::Files& files, const std::string& path,
                          const MacroSettings& previous);

}  // namespace quillon::model
