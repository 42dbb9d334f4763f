#include "ui/window_shell_host.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <string>

#include "platform/cp932.h"
#include "shell/history_registry.h"
#include "ui/message_boxes.h"
#include "ui/options_model.h"

namespace quillon::ui {

void WindowShellHost::warn(const std::string& message) {
  askOrTell(&window_, QMessageBox::Warning, QString::fromStdString(cp932::toUtf8(message)),
            QMessageBox::Ok);
}

bool WindowShellHost::askYesNo(const std::string& message) {
  return askOrTell(&window_, QMessageBox::Question, QString::fromStdString(cp932::toUtf8(message)),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool WindowShellHost::askQuitBrowser(const std::string& message) {
  MessageBox box(&window_, QMessageBox::Question, programTitle(),
                 QString::fromStdString(cp932::toUtf8(message)),
                 QMessageBox::Yes | QMessageBox::No);
  QTimer::singleShot(browserQuestionTime_, &box, [&box] { box.done(QMessageBox::No); });
  return box.exec() == QMessageBox::Yes;
}

void WindowShellHost::useFolders(const shell::StartupFolders& folders) {
  folders_ = folders;
}

void WindowShellHost::applyInterface(const shell::InterfaceSettings& settings) {
  interface_ = settings;
  window_.hideInsertCommands(
      [&settings](std::string_view caption) { return settings.hidesMenuEntry(caption); });
}

void WindowShellHost::applySettings(const shell::GlobalSettings& settings) {
  settings_ = settings;
  const shell::UserSettings::Form& form = settings.user.form;
  window_.setBeepOnInsert(form.wav);
  window_.setRecentFilesShown(form.his1);
  window_.documentCommands().setMakeBackups(form.backup);
  window_.setMacroFolder(settings.machine.dirStv);
  // A size stored under a smaller font would clip the lists and toolbars;
  // never shrink below the size at which nothing is clipped.
  window_.resize(std::max(form.width, window_.width()), std::max(form.height, window_.height()));
  if (form.left && form.top) window_.move(*form.left, *form.top);
}

void WindowShellHost::applyOptions(const shell::GlobalSettings& settings) {
  copyGlobalPage(settings, settings_);
  const shell::UserSettings::Form& form = settings_.user.form;
  window_.setBeepOnInsert(form.wav);
  window_.setRecentFilesShown(form.his1);
  window_.documentCommands().setMakeBackups(form.backup);
  window_.setMacroFolder(settings_.machine.dirStv);
}

void WindowShellHost::restoreToolbars(const std::string& layout) {
  if (!layout.empty()) {
    window_.restoreState(QByteArray(layout.data(), static_cast<qsizetype>(layout.size())));
  }
}

void WindowShellHost::resetPerFileValues() {
  model::MacroSettings& settings = window_.document().settings;
  settings.speedRate = 100;
  settings.pasteMethod = 1;
  settings.messageText.clear();
  window_.document().path.clear();
  window_.showDocument();
}

void WindowShellHost::setLoadForces(const shell::LoadForces& forces) {
  forces_ = forces;
  window_.documentCommands().setSettingsRead(
      [this](model::MacroSettings& settings) { forces_.applyTo(settings); });
}

bool WindowShellHost::loadMacro(const std::string& path) {
  return window_.documentCommands().loadSilently(path);
}

bool WindowShellHost::loadTemplate(const std::string& path) {
  return window_.documentCommands().loadTemplateSilently(path);
}

void WindowShellHost::setRepeatCount(int count) {
  window_.document().repeatCount = std::to_string(count);
  window_.showDocument();
}

void WindowShellHost::settleDocument() {
  window_.document().modified = false;
  window_.showDocument();
}

// Without the notification-area icon of its own the window only minimises,
// so the user can always get it back.
void WindowShellHost::hideInTray() {
  if (trayHide_) {
    trayHide_();
    return;
  }
  window_.showMinimized();
}

bool WindowShellHost::confirmDiscard() {
  shell::writeToolbarLayout(registry_, window_.saveState().toStdString());
  return window_.documentCommands().confirmDiscard();
}

shell::GlobalSettings WindowShellHost::currentSettings() {
  shell::GlobalSettings current = settings_;
  shell::UserSettings::Form& form = current.user.form;
  const QRect frame = window_.normalGeometry();
  form.left = frame.left();
  form.top = frame.top();
  form.width = frame.width();
  form.height = frame.height();
  if (markerSettings_) current.user.recorder = markerSettings_();
  if (shortcutKeys_) current.user.shortcutKeys = shortcutKeys_();
  if (cpuMonitorPlace_) current.user.cpuMonitor = cpuMonitorPlace_();
  return current;
}

}  // namespace quillon::ui
