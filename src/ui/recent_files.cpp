#include "ui/recent_files.h"

#include <algorithm>
#include <cctype>

namespace quillon::ui {
namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

RecentFiles::RecentFiles(RecentFilesStore* store) : store_(store) {
  if (!store_) return;
  for (const std::string& path : store_->load()) {
    if (path.empty() || paths_.size() >= kCapacity) continue;
    const bool held = std::any_of(paths_.begin(), paths_.end(),
                                  [&](const std::string& p) { return sameIgnoringCase(p, path); });
    if (!held) paths_.push_back(path);
  }
}

void RecentFiles::add(const std::string& path) {
  if (path.empty()) return;
  std::erase_if(paths_, [&](const std::string& p) { return sameIgnoringCase(p, path); });
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kCapacity) paths_.resize(kCapacity);
  if (store_) store_->save(paths_);
}

std::vector<std::string> RecentFiles::first(int count) const {
  const std::size_t n = std::min<std::size_t>(std::clamp(count, 0, 10), paths_.size());
  return {paths_.begin(), paths_.begin() + static_cast<long>(n)};
}

}  // namespace quillon::ui
