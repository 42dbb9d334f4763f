// Stavo: the recorder, editor and player in one window.
#include <QApplication>
#include <QFont>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/data_folders.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_timers.h"
#include "ui/main_window.h"
#include "ui/player_assembly.h"
#include "ui/x11_desktop.h"

namespace {

using namespace quillon;

struct Arguments {
  std::string macro;
  bool playAndExit = false;  // "-t": play unattended, close at the end
};

Arguments readArguments(const QStringList& arguments) {
  Arguments read;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument.compare(QLatin1String("-t"), Qt::CaseInsensitive) == 0) {
      read.playAndExit = true;
    } else if (!argument.startsWith(QLatin1Char('-')) && read.macro.empty()) {
      read.macro = argument.toStdString();
    }
  }
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Stavo"));
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("sans-serif")});
  font.setPixelSize(13);
  QApplication::setFont(font);

  std::unique_ptr<ui::X11Desktop> desktop = ui::X11Desktop::open();
  if (!desktop) {
    std::fprintf(stderr, "Stavo: cannot open the X display (or it lacks XTest and XKB)\n");
    return 1;
  }
  platform::PosixFiles files;
  platform::PosixSystem system;
  platform::QtClipboard clipboard;
  platform::QtTimers timers;
  const platform::DataFolders folders = platform::resolveDataFolders(system);

  ui::TfrmStav window({files, system, clipboard});
  player::LogSettings log;
  log.logFolder = folders.logFolder();
  log.resultFolder = platform::defaultQuillonFolder();
  platform::makeFolder(log.logFolder);
  ui::PlayerAssembly parts(window, {files, system, clipboard, timers, desktop->input(),
                                    desktop->windows(), desktop->screen(), log});

  const Arguments arguments = readArguments(QApplication::arguments());
  window.show();
  if (!arguments.macro.empty()) window.loadAtStartup(arguments.macro);
  if (arguments.playAndExit) {
    window.document().settings.closeAtEnd = true;
    parts.player().armStartAtLaunch();
  }
  return QApplication::exec();
}
