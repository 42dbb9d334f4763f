#pragma once
// The recent-files list that the File menu and the tray menu show.
#include <string>
#include <vector>

namespace quillon::ui {

// Where the list is kept between runs.
class RecentFilesStore {
 public:
  virtual ~RecentFilesStore() = default;
  virtual std::vector<std::string> load() = 0;
  virtual void save(const std::vector<std::string>& paths) = 0;
};

// Most recent first, at most 32 native paths.
class RecentFiles {
 public:
  static constexpr std::size_t kCapacity = 32;

  explicit RecentFiles(RecentFilesStore* store = nullptr);

  // Moves `path` to the top; a path already held (compared without regard to
  // case) is not held twice. Saved to the store at once.
  void add(const std::string& path);
  // The first `count` paths (a menu shows at most 10).
  std::vector<std::string> first(int count) const;
  const std::vector<std::string>& all() const { return paths_; }

 private:
  RecentFilesStore* store_;
  std::vector<std::string> paths_;
};

}  // namespace quillon::ui
