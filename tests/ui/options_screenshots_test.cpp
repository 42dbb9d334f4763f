// Pictures of the option dialogs for docs/screenshots, made only when
// QUILLON_SCREENSHOTS names the folder to write them to:
//   QUILLON_SCREENSHOTS=docs/screenshots tests/e2e/with-desktop
//     build/ui_tests --gtest_filter='OptionScreenshots.*'
// (and again with QT_SCALE_FACTOR=2 for the "-2x" pictures).
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

#include "platform/sim/sim_registry.h"
#include "ui/advanced_options_dialog.h"
#include "ui/options_dialog.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

void save(QWidget& dialog, const QString& folder, const char* name) {
  dialog.adjustSize();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::qWait(200);
  const QPixmap picture = dialog.grab();
  const QString suffix =
      picture.devicePixelRatio() > 1.5 ? QStringLiteral("-2x.png") : QStringLiteral(".png");
  ASSERT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name) + suffix)));
}

TEST(OptionScreenshots, TheThreePages) {
  const QString folder = qEnvironmentVariable("QUILLON_SCREENSHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "QUILLON_SCREENSHOTS names no folder";
  ensureApplication();

  model::MacroDocument document;
  document.settings.playStopHotKey = *model::textToShortcut("Ctrl+Shift+F9");
  document.settings.pauseHotKey = *model::textToShortcut("Ctrl+P");
  document.settings.showMessage = true;
  document.settings.messageText = sj("自動処理を実行中です。操作しないで下さい。");
  document.settings.startTimer = true;
  document.settings.startHour = 9;
  document.settings.clickLength = 2;
  document.settings.randomInterval = true;
  document.settings.randomIntervalLow = 1;
  document.settings.randomIntervalHigh = 3;
  shell::GlobalSettings settings;
  settings.machine = shell::defaultMachineSettings(
      "/home/user/.local/share/Tessalyquorden/Data/", "/home/user/.local/share/Tessalyquorden/Log/",
      "/home/user/quillon/");
  settings.user.form.readFile = true;
  settings.user.form.readFileName = "/home/user/quillon/daily.stv";
  settings.user.form.backup = true;

  OptionsDialog options(document, settings, {});
  save(options, folder, "options-file");
  options.pages()->setCurrentIndex(1);
  save(options, folder, "options-global");
  options.hide();
  AdvancedOptionsDialog advanced(document, {});
  save(advanced, folder, "options-advanced");
}

}  // namespace
}  // namespace quillon::ui::testing
