#include "ops/file_steps.h"

#include <string>
#include <unordered_map>

#include "model/field_splitter.h"
#include "ops/file_steps_listing.h"
#include "ops/file_steps_shell.h"
#include "ops/substitution.h"
#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/native_path.h"
#include "platform/text_lines.h"

namespace quillon::ops {
namespace {

enum class FileKind { Copy, Move, Delete, Rename, CreateFolder, NewFile, Write, Read, LineCount };

const std::unordered_map<std::string, FileKind>& fileKinds() {
  static const auto kinds = [] {
    std::unordered_map<std::string, FileKind> map;
    const std::pair<const char*, FileKind> rows[] = {
        {"Ｆｺﾋﾟｰ", FileKind::Copy},         {"Ｆ移動", FileKind::Move},
        {"Ｆ削除", FileKind::Delete},       {"Ｆﾘﾈｰﾑ", FileKind::Rename},
        {"Ｆ作成", FileKind::CreateFolder}, {"Ｆ新規", FileKind::NewFile},
        {"Ｆ書込", FileKind::Write},        {"Ｆ読込", FileKind::Read},
        {"Ｆ行数", FileKind::LineCount},
    };
    for (const auto& [tag, kind] : rows) map.emplace(cp932::sj(tag), kind);
    return map;
  }();
  return kinds;
}

void runShellKind(FileKind kind, const model::TArrStr& fields, const std::string& option,
                  FileStepServices& services, PlayerServices& player) {
  ShellOperation operation = ShellOperation::Copy;
  if (kind == FileKind::Move) operation = ShellOperation::Move;
  if (kind == FileKind::Delete) operation = ShellOperation::Delete;
  if (kind == FileKind::Rename) operation = ShellOperation::Rename;
  ShellOperationRequest request{operation, platform::nativePath(fields[0]),
                                fields.size() > 1 ? platform::nativePath(fields[1]) : "", option};
  if (!shellSourceExists(services.files, request)) return;
  // Delete takes its letter from field 1, in either case: the existence test
  // ignores case too, so "D" must not delete the whole folder.
  if (operation == ShellOperation::Delete) {
    request.option = fields.size() > 1 ? platform::foldedName(fields[1]) : std::string();
  }
  ListHold hold(player);
  runShellOperation(services.files, request);
}

// Removes CR LF pairs from the end as long as there is one.
void trimTrailingCrLf(std::string& text) {
  while (text.ends_with("\r\n")) text.resize(text.size() - 2);
}

}  // namespace

void runFileOperation(std::string_view kindTag, std::string_view parameter,
                      FileStepServices& services, PlayerServices& player) {
  const auto found = fileKinds().find(std::string(kindTag));
  if (found == fileKinds().end()) return;
  const FileKind kind = found->second;
  const bool readsValue = kind == FileKind::Read || kind == FileKind::LineCount;
  const model::TDiv splitter(parameter, ',', readsValue ? 1 : model::TDiv::kExpandAll,
                             services.expander);
  const model::TArrStr& fields = splitter.Fields();
  const std::string& p1 = fields.size() > 1 ? fields[1] : std::string();
  const std::string option = platform::foldedName(fields.size() >= 3 ? fields[2] : p1);
  const std::string path = platform::nativePath(fields[0]);
  platform::Files& files = services.files;

  switch (kind) {
    case FileKind::CreateFolder:
      if (!files.exists(path)) files.createFolder(path);
      break;
    case FileKind::NewFile:
      if (!files.exists(path)) files.createEmptyFile(path);
      break;
    case FileKind::Write:
      files.writeExisting(path, p1, option == "add");
      break;
    case FileKind::Read:
    case FileKind::LineCount: {
      const auto info = files.stat(path);
      if (!info || info->directory) break;
      const auto text = files.readAll(path);
      if (!text) break;
      std::string value;
      if (kind == FileKind::LineCount) {
        value = std::to_string(platform::splitLines(*text.value).size());
      } else {
        value = platform::linesWithCrLf(*text.value);
        static const std::string kRemoveLineBreaks = cp932::sj("改行除去");
        if (option == kRemoveLineBreaks) trimTrailingCrLf(value);
      }
      services.sinks.store(value, p1);
      break;
    }
    default:
      runShellKind(kind, fields, option, services, player);
      break;
  }
}

void runFileCount(std::string_view parameter, FileStepServices& services) {
  const model::TDiv splitter(parameter, ',', 2, services.expander);
  const model::TArrStr& fields = splitter.Fields();
  if (fields.size() < 3) return;
  const std::string folder = platform::nativePath(fields[0]);
  const std::string& destination = fields[2];
  const auto info = services.files.stat(folder);
  if (!info || !info->directory) return;
  if (destination != kClipboardDestination && !Substituter::isVariableName(destination)) return;
  const bool recursive = platform::foldedName(fields[1]) == "true";
  const auto found = listFolderFiles(services.files, folder, recursive);
  services.sinks.store(std::to_string(found.size()), destination);
}

void runFileList(std::string_view parameter, FileStepServices& services) {
  const model::TDiv splitter(parameter, ',', 2, services.expander);
  const model::TArrStr& fields = splitter.Fields();
  if (fields.size() < 3) return;
  const bool recursive = platform::foldedName(fields[1]) == "true";
  std::string value;
  for (const std::string& path :
       listFolderFiles(services.files, platform::nativePath(fields[0]), recursive)) {
    value += cp932::fromUtf8(path);
    value += "\r\n";
  }
  services.sinks.store(value, fields[2]);
}

void registerFileSteps(ExecutorRegistry& registry, FileStepServices& services) {
  for (const auto& entry : fileKinds()) {
    registry.add(entry.first, [&services, tag = entry.first](StepContext& context) {
      runFileOperation(tag, context.step.parameter, services, context.player);
      return StepOutcome::Continue;
    });
  }
  registry.add(cp932::sj("ﾌｧｲﾙ数"), [&services](StepContext& context) {
    runFileCount(context.step.parameter, services);
    return StepOutcome::Continue;
  });
  registry.add(cp932::sj("Ｆ列挙"), [&services](StepContext& context) {
    runFileList(context.step.parameter, services);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
