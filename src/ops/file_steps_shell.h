#pragma once
// Copy, move, delete and rename as the file steps do them: single paths or
// wildcards, or with the options "d" and "f" the contents of a folder.
#include <string>

#include "platform/files.h"

namespace quillon::ops {

enum class ShellOperation { Copy, Move, Delete, Rename };

struct ShellOperationRequest {
  ShellOperation operation;
  // Native path; may end in wildcards ("*", "?", "*.*"), except where a file
  // or folder exists under that very name.
  std::string source;
  std::string destination;  // native path
  // "a", "d", "f" or anything else (lower case): for copy and move the
  // option, for delete the letter.
  std::string option;
};

// True when the request names something to work on: an existing folder for
// the options "a", "d" and "f", otherwise an existing file or a wildcard that
// matches at least one file.
bool shellSourceExists(platform::Files& files, const ShellOperationRequest& request);

// Carries the operation out. Touches only the files it names: a wildcard
// only what matches, the folder options only the folder's own contents.
void runShellOperation(platform::Files& files, const ShellOperationRequest& request);

}  // namespace quillon::ops
