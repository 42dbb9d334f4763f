#include "platform/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace quillon::platform {
namespace {

std::mutex& lock() {
  static std::mutex mutex;
  return mutex;
}

std::string& chosenFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string moduleFolder() {
  std::lock_guard guard(lock());
  if (!chosenFolder().empty()) return chosenFolder();
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

void setModuleFolder(std::string folder) {
  std::lock_guard guard(lock());
  chosenFolder() = std::move(folder);
}

void* moduleEntry(const char* file, const char* entry, std::string& error) {
  const std::string path = (std::filesystem::path(moduleFolder()) / file).string();
  std::lock_guard guard(lock());
  static std::map<std::string, void*> loaded;
  void*& handle = loaded[path];
  if (!handle) handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : path + ": cannot be loaded";
    loaded.erase(path);
    return nullptr;
  }
  void* address = dlsym(handle, entry);
  if (!address) error = path + ": no " + entry;
  return address;
}

}  // namespace quillon::platform
