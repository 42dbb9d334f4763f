#include "shell/startup_sequence.h"

#include <filesystem>

#include "ops/environment_variables.h"
#include "platform/cp932.h"
#include "platform/profile.h"
#include "shell/history_registry.h"
#include "shell/job_file.h"
#include "shell/registry_settings.h"
#include "shell/settings_file.h"
#include "shell/variables_file.h"

namespace quillon::shell {
namespace {

std::string notReadMessage(const std::string& path) {
  static const std::string kNotRead = cp932::sj("は正常に読み込めませんでした。");
  return cp932::fromUtf8(path) + kNotRead + "\r\n";
}

std::string folderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string() + "/";
}

}  // namespace

StartupSequence::StartupSequence(StartupDeps deps) : d_(std::move(deps)) {
  if (!d_.makeFolder) d_.makeFolder = platform::makeFolder;
  if (d_.quillonFolder.empty()) d_.quillonFolder = platform::defaultQuillonFolder();
}

void StartupSequence::run(const platform::DataFolders& folders,
                          const std::variant<CommandLine, CommandLineError>& commandLine) {
  resolveFolders(folders);
  d_.host.useFolders(folders_);

  platform::Profile profile(d_.files);
  d_.host.applyInterface(interfaceSettingsFrom(
      profile.readString(folders_.interfaceFile, "Hide_Menu", "Item", ""),
      profile.readString(folders_.interfaceFile, "Hide_ChangeUser", "Item", "")));

  readSettings();
  d_.host.applySettings(settings_);
  if (settings_.user.trayLauncher.on) d_.host.startTrayLauncher(settings_.user.trayLauncher);
  d_.host.restoreToolbars(readToolbarLayout(d_.registry));
  d_.host.resetPerFileValues();

  const auto* line = std::get_if<CommandLine>(&commandLine);
  const bool startOnly = line && line->form == StartForm::Edit;
  d_.host.setStartOnly(startOnly);
  if (line) {
    openDocument(*line);
  } else {
    // A command line that cannot be followed loads nothing: running some
    // other macro unattended would be worse than an empty window.
    d_.host.warn(commandLineErrorMessage(std::get<CommandLineError>(commandLine)));
  }
  d_.host.settleDocument();

  if (settings_.user.form.tuneTray && !startOnly) d_.host.hideInTray();
  // A file that failed to load may have left part of its steps behind; those
  // are never played unattended.
  const bool playRequested =
      d_.host.document().settings.playAtLaunch || (line && line->form == StartForm::Play);
  if (playRequested && !startOnly && !loadFailed_) d_.host.armPlayAtLaunch(kPlayAtLaunchDelay);

  ops::defineEnvironmentVariables(d_.variables, d_.system);
  d_.host.setStartOnly(false);
}

void StartupSequence::resolveFolders(const platform::DataFolders& folders) {
  folders_.programFolder = folders.toolFolder;
  folders_.dataRoot = folders.dataRoot;
  folders_.commonFolder = folders.commonFolder();
  folders_.logFolder = folders.logFolder();
  folders_.settingsFile = folders.settingsFile();
  folders_.interfaceFile = folders.toolFolder + "Interface.ini";
  folders_.templateFile = folders.toolFolder + "Template.stv";
  folders_.helpFile = folders.toolFolder + "STAVO.chm";

  if (!d_.makeFolder(folders_.commonFolder)) {
    static const std::string kCannotCreate = cp932::sj(" が作成できません。");
    d_.host.warn(cp932::fromUtf8(folders_.commonFolder) + kCannotCreate);
  }
  d_.makeFolder(folders_.logFolder);
  const std::string dataFolder = folders.dataFolder();
  folders_.imageFolder = d_.makeFolder(dataFolder) ? dataFolder : folders.toolFolder;
}

void StartupSequence::readSettings() {
  settings_.user = readUserSettings(d_.registry);
  platform::Profile profile(d_.files);
  settings_.machine = readMachineSettings(
      profile, folders_.settingsFile,
      defaultMachineSettings(folders_.imageFolder, folders_.logFolder, d_.quillonFolder));
  for (const std::string* folder :
       {&settings_.machine.dirData, &settings_.machine.dirStv, &settings_.machine.dirQuillon,
        &settings_.machine.dirLogPicture}) {
    d_.makeFolder(*folder);
  }
}

void StartupSequence::openDocument(const CommandLine& line) {
  for (const VariablePair& pair : line.variables) d_.variables.set(pair.name, pair.value);
  switch (line.form) {
    case StartForm::Default:
      openDefault();
      return;
    case StartForm::Open:
    case StartForm::Edit:
    case StartForm::Play:
      openFile(line.file);
      return;
    case StartForm::Variables:
      defineVariables(line.variablesFile);
      openFile(line.file);
      return;
    case StartForm::Repeat:
      if (openFile(line.file) && line.repeatCount > 0) d_.host.setRepeatCount(line.repeatCount);
      return;
    case StartForm::AutoRun:
      d_.host.setLoadForces({.playAtLaunch = true, .closeAtEnd = true});
      openFile(line.file);
      return;
    case StartForm::Job:
      openJob(line.jobFile);
      return;
  }
}

void StartupSequence::openDefault() {
  if (settings_.user.form.readFile) {
    static const std::string kMissing = cp932::sj("設定した初期ﾌｧｲﾙが存在しません。\r\n");
    static const std::string kUnreadable = cp932::sj("設定した初期ﾌｧｲﾙが読み込めません。\r\n");
    const std::string& name = settings_.user.form.readFileName;
    const std::string path = name.empty() ? std::string() : d_.files.absolutePath(name);
    if (path.empty() || !d_.files.exists(path)) {
      d_.host.warn(kMissing);
    } else if (!d_.host.loadMacro(path)) {
      loadFailed_ = true;
      d_.host.warn(kUnreadable);
    }
    return;
  }
  if (!d_.files.exists(folders_.templateFile)) return;
  if (!d_.host.loadTemplate(folders_.templateFile)) {
    static const std::string kTemplate = cp932::sj("ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙが正常に読み込めませんでした。");
    loadFailed_ = true;
    d_.host.warn(kTemplate);
  }
}

void StartupSequence::openJob(const std::string& jobFile) {
  const std::string path = d_.files.absolutePath(jobFile);
  const auto text = d_.files.readAll(path);
  if (!text) {
    // Without its file a job would still force play and exit onto whatever
    // is opened later; nothing of it is taken.
    loadFailed_ = true;
    d_.host.warn(notReadMessage(path));
    return;
  }
  const std::string folder = folderOf(path);
  d_.files.setCurrentFolder(folder);
  const JobFile job = parseJobFile(*text.value, folder);
  const LoadForces forces{.playAtLaunch = job.autoPlay, .closeAtEnd = job.autoExit};
  if (forces.any()) d_.host.setLoadForces(forces);
  for (const VariablePair& pair : job.variables) d_.variables.set(pair.name, pair.value);
  if (job.macroPath.empty()) return;
  if (openFile(job.macroPath) && job.repeatCount > 0) d_.host.setRepeatCount(job.repeatCount);
}

void StartupSequence::defineVariables(const std::string& variablesFile) {
  const auto text = d_.files.readAll(d_.files.absolutePath(variablesFile));
  if (!text) return;
  applyVariablesFile(*text.value, d_.variables, d_.clipboard, d_.expander);
}

bool StartupSequence::openFile(const std::string& path) {
  // Linux has no short names to lengthen: the long form is the absolute
  // path, relative ones taken against the working folder at start.
  const std::string full = d_.files.absolutePath(path);
  if (!d_.files.exists(full)) return false;
  if (d_.host.loadMacro(full)) return true;
  loadFailed_ = true;
  d_.host.warn(notReadMessage(full));
  return false;
}

}  // namespace quillon::shell
