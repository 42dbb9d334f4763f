#include "ops/file_steps_listing.h"

namespace quillon::ops {
namespace {

void collect(platform::Files& files, const std::string& folder, bool recursive,
             std::vector<std::string>& found) {
  for (const platform::FolderEntry& entry : files.folderEntries(folder)) {
    switch (entry.kind) {
      case platform::FolderEntry::Kind::File:
        found.push_back(folder + entry.name);
        break;
      case platform::FolderEntry::Kind::Folder:
        if (recursive) collect(files, folder + entry.name + "/", recursive, found);
        break;
      case platform::FolderEntry::Kind::Other:
        break;
    }
  }
}

}  // namespace

std::vector<std::string> listFolderFiles(platform::Files& files, const std::string& folder,
                                         bool recursive) {
  std::vector<std::string> found;
  collect(files, folder.ends_with('/') ? folder : folder + "/", recursive, found);
  return found;
}

}  // namespace quillon::ops
