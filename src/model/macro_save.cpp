#include "model/macro_save.h"

#include "model/macro_file.h"
#include "platform/cp932.h"

namespace quillon::model {
namespace {

bool isUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string backupPathFor(const std::string& path) {
  // Characters, not bytes, so a multi-byte name is never cut in half.
  std::size_t cut = path.size();
  for (int removed = 0; removed < 4 && cut > 0; ++removed) {
    do {
      --cut;
    } while (cut > 0 && isUtf8Continuation(path[cut]));
  }
  return path.substr(0, cut) + ".bak";
}

SaveOutcome saveMacro(platform::Files& files, MacroDocument& document, bool makeBackup) {
  SaveOutcome outcome;
  if (document.path.empty()) {
    outcome.reason = "the document has no file name";
    return outcome;
  }
  const std::string content = writeMacro(document);

  if (makeBackup) {
    const std::string backup = backupPathFor(document.path);
    // Never replaces an older backup; without one the save still goes on.
    if (files.renameNoReplace(document.path, backup)) {
      outcome.backupMade = true;
      outcome.backupPath = backup;
    }
  }

  if (const std::optional<platform::FileError> error =
          files.writeAtomically(document.path, content)) {
    outcome.reason = error->reason;
    // The file was moved aside for the backup and nothing replaced it: put it
    // back so the user's macro does not vanish with the failed save.
    if (outcome.backupMade) {
      if (files.renameNoReplace(outcome.backupPath, document.path)) {
        outcome.backupMade = false;
        outcome.backupPath.clear();
      } else {
        outcome.reason += "; the previous file is kept as " + outcome.backupPath;
      }
    }
    return outcome;
  }

  outcome.saved = true;
  document.modified = false;
  return outcome;
}

LoadOutcome loadMacroFile(platform::Files& files, const std::string& path,
                          const MacroSettings& previous) {
  LoadOutcome outcome;
  const std::string fullPath = files.absolutePath(path);
  auto fail = [&](std::string reason) {
    static const std::string kNotRead = cp932::sj("は正常に読み込めませんでした。");
    outcome.document.path.clear();
    outcome.reason = std::move(reason);
    outcome.message = cp932::fromUtf8(fullPath) + kNotRead + "\r\n";
    return outcome;
  };

  platform::FileResult<std::string> bytes = files.readAll(fullPath);
  if (!bytes) {
    outcome.document.settings = previous;
    return fail(bytes.error.reason);
  }
  LoadResult read = readMacro(*bytes.value, previous);
  outcome.document = std::move(read.document);
  if (read.failed) return fail(std::move(read.reason));

  outcome.document.path = fullPath;
  outcome.document.modified = false;
  outcome.loaded = true;
  return outcome;
}

}  // namespace quillon::model
