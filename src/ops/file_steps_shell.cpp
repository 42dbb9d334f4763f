#include "ops/file_steps_shell.h"

#include <vector>

namespace quillon::ops {
namespace {

using Kind = platform::FolderEntry::Kind;

// Joins a folder and a name with exactly one "/".
std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string baseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Windows reads "*.*" as every name, with or without a dot.
std::string unixPattern(const std::string& pattern) {
  const std::string base = baseName(pattern);
  if (base != "*.*") return pattern;
  return pattern.substr(0, pattern.size() - base.size()) + "*";
}

bool hasWildcard(const std::string& path) {
  return baseName(path).find_first_of("*?") != std::string::npos;
}

bool isFolder(platform::Files& files, const std::string& path) {
  const auto info = files.stat(path);
  return info && info->directory;
}

// Linux allows "*" and "?" in names: a name that exists as given names that
// one file or folder, never a pattern that would take its neighbours too.
bool isPattern(platform::Files& files, const std::string& path) {
  return hasWildcard(path) && !files.stat(path);
}

// The files the source names, for the steps without a folder option.
std::vector<std::string> sourceFiles(platform::Files& files, const std::string& source) {
  if (isPattern(files, source)) return files.matchingFiles(unixPattern(source));
  if (!hasWildcard(source)) return files.matchingFiles(source);
  // matchingFiles would read the wildcard characters of the name itself.
  if (isFolder(files, source)) return {};
  return {source};
}

bool isFolderOption(const std::string& option) {
  return option == "a" || option == "d" || option == "f";
}

// Copies or moves what the source names: into the destination folder when
// it is one (or when the source is a wildcard), else to that very path.
void transferFiles(platform::Files& files, const ShellOperationRequest& request) {
  if (request.destination.empty()) return;
  const bool move = request.operation == ShellOperation::Move;
  const bool intoFolder = isPattern(files, request.source) || isFolder(files, request.destination);
  for (const std::string& source : sourceFiles(files, request.source)) {
    const std::string target =
        intoFolder ? joinPath(request.destination, baseName(source)) : request.destination;
    move ? files.movePath(source, target) : files.copyPath(source, target);
  }
}

// Copies or moves the contents of the source folder into the destination
// folder, created when missing; with `filesOnly` the top folder's files.
void transferContents(platform::Files& files, const ShellOperationRequest& request,
                      bool filesOnly) {
  if (request.destination.empty()) return;
  if (!files.exists(request.destination)) files.createFolder(request.destination);
  const bool move = request.operation == ShellOperation::Move;
  for (const platform::FolderEntry& entry : files.folderEntries(request.source)) {
    if (filesOnly && entry.kind != Kind::File) continue;
    const std::string from = joinPath(request.source, entry.name);
    const std::string to = joinPath(request.destination, entry.name);
    move ? files.movePath(from, to) : files.copyPath(from, to);
  }
}

void deleteContents(platform::Files& files, const std::string& folder, bool filesOnly) {
  for (const platform::FolderEntry& entry : files.folderEntries(folder)) {
    if (filesOnly && entry.kind != Kind::File) continue;
    files.removePath(joinPath(folder, entry.name));
  }
}

// The destination text holds the source text: the folder would be copied
// into itself.
bool copiesIntoItself(const ShellOperationRequest& request) {
  return request.destination.find(request.source) != std::string::npos;
}

}  // namespace

bool shellSourceExists(platform::Files& files, const ShellOperationRequest& request) {
  if (isFolderOption(request.option)) return isFolder(files, request.source);
  return !sourceFiles(files, request.source).empty();
}

void runShellOperation(platform::Files& files, const ShellOperationRequest& request) {
  const std::string& option = request.option;
  switch (request.operation) {
    case ShellOperation::Copy:
      if (option == "d") {
        if (!copiesIntoItself(request)) transferContents(files, request, /*filesOnly=*/false);
      } else if (option == "f") {
        transferContents(files, request, /*filesOnly=*/true);
      } else {
        transferFiles(files, request);
      }
      break;
    case ShellOperation::Move:
      if (option == "d") {
        if (request.source != request.destination) {
          transferContents(files, request, /*filesOnly=*/false);
        }
      } else if (option == "f") {
        transferContents(files, request, /*filesOnly=*/true);
      } else {
        transferFiles(files, request);
      }
      break;
    case ShellOperation::Delete:
      if (option == "a") {
        deleteContents(files, request.source, /*filesOnly=*/false);
        // Like removing a folder: only once it is empty.
        if (files.folderEntries(request.source).empty()) files.removePath(request.source);
      } else if (option == "d" || option == "f") {
        deleteContents(files, request.source, /*filesOnly=*/option == "f");
      } else {
        for (const std::string& path : sourceFiles(files, request.source)) {
          files.removePath(path);
        }
      }
      break;
    case ShellOperation::Rename:
      if (!request.destination.empty()) files.renameNoReplace(request.source, request.destination);
      break;
  }
}

}  // namespace quillon::ops
