#pragma once
// The recent-files list kept in the per-user registry, where the menus of
// every instance find it.
#include "platform/registry.h"
#include "shell/history_registry.h"
#include "ui/recent_files.h"

namespace quillon::ui {

class RegistryRecentFiles : public RecentFilesStore {
 public:
  explicit RegistryRecentFiles(platform::Registry& registry) : registry_(registry) {}
  std::vector<std::string> load() override { return shell::readRecentFiles(registry_); }
  void save(const std::vector<std::string>& paths) override {
    shell::writeRecentFiles(registry_, paths);
  }

 private:
  platform::Registry& registry_;
};

}  // namespace quillon::ui
