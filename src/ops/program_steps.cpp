#include "ops/program_steps.h"

#include <string.h>

#include <vector>

#include "model/field_splitter.h"
#include "ops/text_cipher.h"
#include "platform/command_words.h"
#include "platform/cp932.h"
#include "platform/native_path.h"

namespace quillon::ops {
namespace {

using namespace std::chrono_literals;

// Overwritten with zeros when it goes.
struct Secret {
  std::string text;
  ~Secret() { ::explicit_bzero(text.data(), text.size()); }
};

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerLetter(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerAscii(c);
  return lower;
}

std::vector<std::string> utf8Words(std::string_view commandLine) {
  std::vector<std::string> words = platform::splitCommandWords(commandLine);
  for (std::string& word : words) word = cp932::toUtf8(word);
  return words;
}

// The program word as a native path, the arguments as written.
std::vector<std::string> nativeWords(std::string_view commandLine) {
  std::vector<std::string> words = platform::splitCommandWords(commandLine);
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = i == 0 ? platform::nativePath(words[i]) : cp932::toUtf8(words[i]);
  }
  return words;
}

// A command line naming one file: its quotes do not belong to the name.
std::string unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return std::string(text.substr(1, text.size() - 2));
  }
  return std::string(text);
}

// "http://...", "mailto:...": a scheme of two characters or more, so that a
// drive letter ("C:") is no scheme.
bool isUrl(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && !(i > 0 && other)) return false;
  }
  return true;
}

// The folder part of a native path, "" when it has none.
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

ShowSize showSizeOf(std::string_view letter) {
  const std::string lower = lowerLetter(letter);
  if (lower == "x") return ShowSize::Maximized;
  if (lower == "n") return ShowSize::Minimized;
  return ShowSize::Normal;
}

void ProgramSteps::showFirstWindow(int pid, ShowSize size) {
  if (size == ShowSize::Normal || pid <= 0) return;
  const platform::ShowCommand command = size == ShowSize::Maximized
                                            ? platform::ShowCommand::Maximize
                                            : platform::ShowCommand::Minimize;
  const auto deadline = s_.timers.monotonicNow() + s_.windowWait;
  for (;;) {
    for (const platform::WindowInfo& w : s_.windows.topLevelWindows()) {
      if (w.visible && w.pid > 0 && s_.processes.startedBy(w.pid, pid)) {
        s_.windows.setShowState(w.id, command);
        return;
      }
    }
    // A program that ended shows nothing any more.
    if (!s_.processes.running(pid) || s_.timers.monotonicNow() >= deadline) return;
    s_.timers.sleepFor(100ms);
  }
}

std::string ProgramSteps::existingFolderOf(const std::string& commandLine) {
  const std::string folder = folderOf(platform::nativePath(unquoted(commandLine)));
  const auto stat = folder.empty() ? std::nullopt : s_.files.stat(folder);
  return stat && stat->directory ? folder : std::string();
}

bool ProgramSteps::runWords(const std::string& commandLine, ShowSize size,
                            const std::string& folder) {
  const std::vector<std::string> words = nativeWords(commandLine);
  if (words.empty()) return false;
  const platform::Started started = s_.processes.launch(words, folder);
  if (started) showFirstWindow(started.pid, size);
  return static_cast<bool>(started);
}

bool ProgramSteps::runAsFile(const std::string& commandLine, ShowSize size,
                             const std::string& folder) {
  const std::string target = platform::nativePath(unquoted(commandLine));
  if (target.empty()) return false;
  int pid = 0;
  if (isUrl(target) || s_.files.exists(target)) {
    const platform::Opened opened = s_.processes.open(target, {}, folder);
    if (!opened.started) return false;
    pid = opened.pid;
  } else {
    // Not a path: a program's name, looked up as the whole text.
    const platform::Started started = s_.processes.launch({target}, folder);
    if (!started) return false;
    pid = started.pid;
  }
  showFirstWindow(pid, size);
  return true;
}

void ProgramSteps::runPlain(const std::string& commandLine) {
  if (runWords(commandLine, ShowSize::Normal, {})) return;
  runAsFile(commandLine, ShowSize::Normal, existingFolderOf(commandLine));
}

void ProgramSteps::runAsUser(const model::TArrStr& fields, ShowSize size) {
  const std::string key = s_.cipherKey ? s_.cipherKey() : std::string(kDefaultCipherKey);
  CipherResult decrypted = decryptText(fields[4], key);
  const Secret cp932Password{decrypted.text};
  ::explicit_bzero(decrypted.text.data(), decrypted.text.size());
  if (!decrypted.ok) {
    // The command as ourselves.
    runPlain(fields[0]);
    return;
  }
  Secret password{cp932::toUtf8(cp932Password.text)};
  // Local accounts only: the domain names no one else here.
  const std::string folder = fields[2].empty() ? std::string() : platform::nativePath(fields[2]);
  const platform::Started started = s_.processes.launchAsUser(
      nativeWords(fields[0]), folder, cp932::toUtf8(fields[3]), password.text);
  if (started) showFirstWindow(started.pid, size);
}

void ProgramSteps::launch(std::string_view parameter, PlayerServices& player) {
  const model::TDiv div(parameter, ',', model::TDiv::kExpandAll, s_.expander);
  const model::TArrStr& f = div.Fields();
  const ListHold hold(player);
  if (div.Count() == 1) return runPlain(f[0]);
  const std::string letter = lowerLetter(f[1]);
  const ShowSize size = showSizeOf(letter);
  if (div.Count() > 4 && !f[3].empty() && !f[4].empty()) return runAsUser(f, size);

  const bool known = letter == "x" || letter == "n" || letter == "r";
  const std::string folder = div.Count() > 2 ? f[2] : std::string();
  if (!folder.empty()) {
    // The working folder holds for both ways of starting: a command with
    // arguments is no file, so the second way is the one that runs it.
    const std::string native = platform::nativePath(folder);
    if (known) {
      if (!runAsFile(f[0], size, native)) runWords(f[0], size, native);
    } else if (letter == "e") {
      runWords(f[0], ShowSize::Normal, native);
    } else {
      runPlain(f[0]);
    }
    return;
  }
  if (known) {
    if (!runWords(f[0], size, {})) runAsFile(f[0], size, existingFolderOf(f[0]));
  } else if (letter == "e") {
    runAsFile(f[0], ShowSize::Normal, existingFolderOf(f[0]));
  } else {
    runPlain(f[0]);
  }
}

void ProgramSteps::open(std::string_view parameter, PlayerServices& player) {
  const model::TDiv div(parameter, ',', model::TDiv::kExpandAll, s_.expander);
  const model::TArrStr& f = div.Fields();
  const std::string target = platform::nativePath(f[0]);
  if (target.empty() || (!isUrl(target) && !s_.files.exists(target))) {
    s_.variables.setErrorCode(kHirakuExists);
    return;
  }
  const ListHold hold(player);
  const std::vector<std::string> arguments =
      div.Count() > 1 ? utf8Words(f[1]) : std::vector<std::string>();
  const platform::Opened opened = s_.processes.open(target, arguments, {});
  if (opened.started) {
    s_.variables.setErrorCode(kHirakuSuccess);
    showFirstWindow(opened.pid, div.Count() > 2 ? showSizeOf(f[2]) : ShowSize::Normal);
  } else {
    s_.variables.setErrorCode(kHirakuExecute);
  }
}

void registerProgramSteps(ExecutorRegistry& registry, ProgramSteps& steps) {
  registry.add(cp932::sj("起　動"), [&steps](StepContext& context) {
    steps.launch(context.step.parameter, context.player);
    return StepOutcome::Continue;
  });
  registry.add(cp932::sj("開　く"), [&steps](StepContext& context) {
    steps.open(context.step.parameter, context.player);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
