#pragma once
// The files of a folder as the count and list steps see them.
#include <string>
#include <vector>

#include "platform/files.h"

namespace quillon::ops {

// Full paths of the files in `folder` (a native path), by name; with
// `recursive` the files of each subfolder follow at the point where the
// subfolder comes. Folders themselves are never listed, and links to folders
// are not followed.
std::vector<std::string> listFolderFiles(platform::Files& files, const std::string& folder,
                                         bool recursive);

}  // namespace quillon::ops
