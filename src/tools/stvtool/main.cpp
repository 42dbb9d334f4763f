// stvtool: show, check and re-save macro files from the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "macro_check.h"
#include "macro_listing.h"
#include "model/macro_file.h"
#include "model/macro_save.h"
#include "platform/cp932.h"
#include "platform/posix/posix_files.h"

namespace {

using namespace quillon;

constexpr const char* kUsage =
    "usage: stvtool show FILE           print the settings and the steps (UTF-8)\n"
    "       stvtool check FILE          validate every line; non-zero exit on errors\n"
    "       stvtool resave FILE [OUT]   load as the program does and write back\n";

// The settings a document would replace right after start-up.
model::MacroSettings startupSettings() { return model::MacroSettings{}; }

// Loads FILE as the program does; prints the program's message on failure.
bool load(platform::Files& files, const std::string& path, model::MacroDocument& document) {
  model::LoadOutcome outcome = model::loadMacroFile(files, path, startupSettings());
  if (!outcome.loaded) {
    std::fprintf(stderr, "stvtool: %s", cp932::toUtf8(outcome.message).c_str());
    if (!outcome.reason.empty()) std::fprintf(stderr, "stvtool: %s\n", outcome.reason.c_str());
    return false;
  }
  document = std::move(outcome.document);
  return true;
}

int show(const std::string& path) {
  platform::PosixFiles files;
  model::MacroDocument document;
  if (!load(files, path, document)) return 1;
  std::string out = "file: " + path + "\n" + stvtool::listSettings(document.settings) +
                    "repeat count: " + cp932::toUtf8(document.repeatCount) + "\n" +
                    stvtool::listSteps(document);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int check(const std::string& path) {
  platform::PosixFiles files;
  auto bytes = files.readAll(path);
  if (!bytes) {
    std::fprintf(stderr, "stvtool: %s\n", bytes.error.reason.c_str());
    return 1;
  }
  const stvtool::CheckReport report = stvtool::checkMacroBytes(*bytes.value);
  for (const auto& line : report.messages) std::printf("%s: %s\n", path.c_str(), line.c_str());
  std::printf("%s: %d error(s), %d warning(s)\n", path.c_str(), report.errors, report.warnings);
  return report.errors == 0 ? 0 : 1;
}

int resave(const std::string& path, const std::string& out) {
  platform::PosixFiles files;
  model::MacroDocument document;
  if (!load(files, path, document)) return 1;
  document.path = files.absolutePath(out);
  model::SaveOutcome saved = model::saveMacro(files, document, /*makeBackup=*/false);
  if (!saved.saved) {
    std::fprintf(stderr, "stvtool: cannot write %s: %s\n", out.c_str(), saved.reason.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string_view command = argv[1];
  const std::string file = argv[2];
  try {
    if (command == "show" && argc == 3) return show(file);
    if (command == "check" && argc == 3) return check(file);
    if (command == "resave" && (argc == 3 || argc == 4)) return resave(file, argc == 4 ? argv[3] : file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stvtool: %s\n", e.what());
    return 1;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
