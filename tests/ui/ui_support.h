#pragma once
// The main window on a simulated file system and clipboard, with scripted
// answers for its dialogs. Runs on the desktop of tests/e2e/with-desktop, or
// off screen when there is no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/macro_file.h"
#include "model/operation_line.h"
#include "platform/cp932.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_system.h"
#include "ui/document_dialogs.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/step_list_view.h"

namespace quillon::ui::testing {

using cp932::sj;
using model::ListKind;

inline void ensureApplication() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    auto* application = new QApplication(argc, argv);
    // The program's own look (src/app/stavo_main.cpp).
    QApplication::setFont(windowFont());
    installQtTranslations(*application);
    return application;
  }();
  (void)app;
}

class ScriptedDialogs : public DocumentDialogs {
 public:
  SaveAnswer askSave(bool withCancel) override {
    ++saveQuestions;
    lastQuestionHadCancel = withCancel;
    return saveAnswer;
  }
  std::optional<std::string> chooseOpenPath(const std::string&) override {
    ++openDialogs;
    return openPath;
  }
  std::optional<std::string> chooseSavePath(const std::string&,
                                            const std::string& proposed) override {
    proposedNames.push_back(proposed);
    return savePath;
  }
  void warn(const std::string& message) override { warnings.push_back(message); }
  bool askYesNo(const std::string& message) override {
    questions.push_back(message);
    return yes;
  }

  SaveAnswer saveAnswer = SaveAnswer::No;
  std::optional<std::string> openPath, savePath;
  bool yes = true;
  int saveQuestions = 0, openDialogs = 0;
  bool lastQuestionHadCancel = false;
  std::vector<std::string> proposedNames, warnings, questions;
};

// A new step whose delay tells it apart from the others.
inline std::string step(int delay, const char* tag = "起　動") {
  return model::newStepLine(sj(tag), delay);
}

inline std::vector<std::string> steps(std::initializer_list<int> delays) {
  std::vector<std::string> lines;
  for (const int d : delays) lines.push_back(step(d));
  return lines;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    window = std::make_unique<MainWindow>(MainWindowServices{files, system, clipboard, &dialogs});
    MainWindowHooks hooks;
    hooks.editStep = [this](const StepEditRequest& request) -> std::optional<StepEditResult> {
      edits.push_back({request.list, request.index});
      if (!editResult) return std::nullopt;
      std::vector<std::string> lines = request.lines;
      lines.at(request.index) = *editResult;
      return StepEditResult{std::move(lines), request.index};
    };
    window->setHooks(hooks);
  }

  // Loads a macro with these lists from the simulated disk.
  void load(std::vector<std::string> begin, std::vector<std::string> repeat = {},
            std::vector<std::string> end = {}, const std::string& path = "/m/a.stv") {
    model::MacroDocument doc;
    doc.begin = std::move(begin);
    doc.repeat = std::move(repeat);
    doc.end = std::move(end);
    files.content[path] = model::writeMacro(doc);
    ASSERT_TRUE(window->loadAtStartup(path));
  }

  // The delays of a list's steps, which name them in these tests.
  std::vector<int> delays(ListKind kind) {
    std::vector<int> found;
    for (const std::string& line : window->document().list(kind)) {
      found.push_back(model::readStep(line, kind).step->delay);
    }
    return found;
  }

  void show(ListKind kind) { window->tabs()->setCurrentIndex(static_cast<int>(kind)); }

  void select(ListKind kind, const std::vector<int>& rows) {
    show(kind);
    window->listView(kind)->selectRows(rows, rows.empty() ? -1 : rows.back());
  }

  std::vector<int> selected(ListKind kind) { return window->listView(kind)->selectedRows(); }

  platform::sim::SimFiles files;
  platform::sim::SimSystem system;
  platform::sim::SimClipboard clipboard;
  ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> window;
  struct Edit {
    ListKind list;
    int index;
    bool operator==(const Edit&) const = default;
  };
  std::vector<Edit> edits;
  std::optional<std::string> editResult;
};

}  // namespace quillon::ui::testing
