// The region grabber on the real desktop: a template dragged out of a real
// window is saved, written into the step, and the step's recognition finds
// it where the window shows it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ops/variable_table.h"
#include "platform/posix/posix_files.h"
#include "platform/sim/sim_prompter.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_withdrawal.h"
#include "recognition/image_preview.h"
#include "recognition/image_step.h"
#include "ui/image_search_dialog.h"
#include "ui/picker_support.h"
#include "ui/region_grabber.h"
#include "ui_support.h"
// Xlib's macros after every Qt header.
#include "platform/x11/x11_screen_marker.h"

namespace quillon::ui::testing {
namespace {

// A picture that occurs once on the screen: 8 x 8 cells of 10 pixels.
QImage pattern() {
  QImage image(80, 80, QImage::Format_RGB32);
  QPainter p(&image);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      p.fillRect(x * 10, y * 10, 10, 10,
                 QColor((x * 37 + y * 11) % 256, (x * 91 + y * 53) % 256, (x * y * 29) % 256));
    }
  }
  return image;
}

// Where the picture's top-left pixel is on the screen: its second cell has
// a colour found nowhere else.
std::optional<QPoint> findPattern(platform::Screen& screen) {
  const auto shot = screen.captureScreen();
  if (!shot) return std::nullopt;
  const QImage image = toQImage(*shot);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 10; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == QColor(37, 91, 0)) return QPoint(x - 10, y);
    }
  }
  return std::nullopt;
}

// Where two screen pictures differ outside `skip`: the bounding box of the
// differing pixels, empty when none do.
QRect differences(const QImage& a, const QImage& b, const QRect& skip) {
  if (a.size() != b.size()) return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
  QRect box;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!skip.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

_XDisplay* qtDisplay() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// Our windows, front to back, as the window manager stacks them.
std::vector<platform::WindowId> stackOf(platform::Windows& windows,
                                        const std::vector<const QWidget*>& ours) {
  std::vector<platform::WindowId> out;
  for (const platform::WindowInfo& info : windows.topLevelWindows()) {
    for (const QWidget* w : ours) {
      if (info.visible && info.id == static_cast<platform::WindowId>(w->winId())) {
        out.push_back(info.id);
      }
    }
  }
  return out;
}

QRect frameOf(platform::Windows& windows, const QWidget& w) {
  const auto info = windows.window(static_cast<platform::WindowId>(w.winId()));
  return info ? QRect(info->left, info->top, info->width, info->height) : QRect();
}

// The player around one step: it only takes jumps and log lines.
class NoPlayer : public ops::PlayerServices {
 public:
  void jump(const std::string&) override {}
  void setJumpTaken() override {}
  void endRepeatListEarly() override {}
  void stop() override {}
  void writeLog(const std::string&) override {}
  void holdForDialog() override {}
  void releaseAfterDialog() override {}
};

TEST(ImageGrabberDesktop, GrabbedTemplateIsFoundByTheStep) {
  ensureApplication();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  }
  auto desktop = platform::X11Desktop::open();
  ASSERT_TRUE(desktop);
  QTemporaryDir folder;
  // Another program shows the picture, so that it stays where it is while
  // the program's own windows leave the screen.
  const QString picture = QDir(folder.path()).filePath(QStringLiteral("pattern.png"));
  ASSERT_TRUE(pattern().save(picture));
  QProcess viewer;
  viewer.start(QStringLiteral("display"),
               {QStringLiteral("-geometry"), QStringLiteral("+420+300"), picture});
  ASSERT_TRUE(viewer.waitForStarted());
  std::optional<QPoint> origin;
  for (int i = 0; i < 100 && !origin; ++i) {
    QTest::qWait(100);
    origin = findPattern(desktop->screen());
  }
  ASSERT_TRUE(origin) << "the picture did not show";
  const QPoint from = *origin + QPoint(10, 10);
  const QPoint to = from + QPoint(60, 60);
  // The screen before any window of ours shows, and the viewer's frame,
  // whose looks follow the focus.
  const auto bareShot = desktop->screen().captureScreen();
  ASSERT_TRUE(bareShot);
  const QImage bare = toQImage(*bareShot);
  QRect viewerFrame;
  for (const platform::WindowInfo& info : desktop->windows().topLevelWindows()) {
    const QRect r(info.left, info.top, info.width, info.height);
    if (info.visible && r.contains(*origin)) viewerFrame = r.adjusted(-4, -4, 4, 4);
  }
  ASSERT_FALSE(viewerFrame.isEmpty());

  platform::PosixFiles files;
  ops::VariableTable variables;
  std::vector<QPoint> acted;
  recognition::ImageRecogniser recogniser(
      {desktop->screen(), desktop->windows(), files, variables, nullptr,
       [&](std::string_view, int x, int y) { acted.emplace_back(x, y); }});
  platform::sim::SimPrompter prompter;
  platform::X11ScreenMarker marker(platform::x11::X11Connection::open());
  recognition::ImagePreview preview({recogniser, prompter, marker});
  std::optional<platform::Rgb> outline;
  prompter.whileOpen = [&] { outline = desktop->screen().pixel(from.x(), from.y()); };

  PickerServices services{desktop->windows(), desktop->screen()};
  services.testStep = [&](const std::string& p) { preview.testStep(p); };
  services.imageFolder = [&] { return cp932::fromUtf8(folder.path().toStdString()); };
  std::vector<std::string> told;
  services.tell = [&](const std::string& m) { told.push_back(m); };
  // Another window of ours behind the dialog, where a window moved off the
  // screen would keep a corner on it.
  QWidget behind;
  behind.setWindowTitle(QStringLiteral("behind"));
  behind.resize(300, 200);
  behind.move(0, 0);
  behind.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));
  TfrmImageSearch dialog(services, "");
  std::optional<std::string> written;
  QTimer::singleShot(0, &dialog, [&] {
    if (!QTest::qWaitForWindowExposed(&dialog)) return;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const std::vector<const QWidget*> ours{&dialog, &behind};
    const auto stackBefore = stackOf(desktop->windows(), ours);
    ASSERT_EQ(stackBefore.size(), 2u);
    EXPECT_EQ(stackBefore[0], static_cast<platform::WindowId>(dialog.winId()));
    const QPoint dialogPlace = dialog.pos(), behindPlace = behind.pos();
    const QRect dialogFrame = frameOf(desktop->windows(), dialog);
    const QRect behindFrame = frameOf(desktop->windows(), behind);
    // The grabber shows once the windows are out of the way.
    QTimer::singleShot(600, &dialog, [&] {
      TfrmToumei* grabber = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* g = qobject_cast<TfrmToumei*>(w); g && g->isVisible()) grabber = g;
      }
      ASSERT_NE(grabber, nullptr);
      ASSERT_FALSE(grabber->picture().isNull());
      // None of our windows was on the screen when it was frozen, while the
      // dialog's loop still runs.
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_FALSE(platform::x11::isViewable(qtDisplay(), dialog.winId()));
      EXPECT_FALSE(platform::x11::isViewable(qtDisplay(), behind.winId()));
      const QRect shown = differences(grabber->picture(), bare, viewerFrame);
      EXPECT_TRUE(shown.isEmpty())
          << "our windows show in the frozen picture at (" << shown.x() << "," << shown.y() << ") "
          << shown.width() << "x" << shown.height();
      // The screen's pixels are the device's; the widget's points are Qt's.
      const auto at = [&](QPoint p) {
        return grabber->mapFromGlobal((QPointF(p) / grabber->devicePixelRatioF()).toPoint());
      };
      QTest::mousePress(grabber, Qt::LeftButton, {}, at(from));
      QTest::mouseMove(grabber, at(to));
      // The grabber with a region dragged out, for docs/screenshots.
      if (const QString out = qEnvironmentVariable("QUILLON_SCREENSHOTS"); !out.isEmpty()) {
        QTest::qWait(150);
        const QPixmap shot = grabber->grab();
        const QString suffix =
            shot.devicePixelRatio() > 1.5 ? QStringLiteral("-2x.png") : QStringLiteral(".png");
        EXPECT_TRUE(shot.save(QDir(out).filePath(QStringLiteral("TfrmToumei") + suffix)));
      }
      QTest::mouseRelease(grabber, Qt::LeftButton, {}, at(to));
    });
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    // Everything is back: in place, in its order, the dialog active.
    EXPECT_TRUE(platform::x11::isViewable(qtDisplay(), dialog.winId()));
    EXPECT_TRUE(platform::x11::isViewable(qtDisplay(), behind.winId()));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(desktop->windows().activeWindow(),
              std::optional(static_cast<platform::WindowId>(dialog.winId())));
    EXPECT_EQ(stackOf(desktop->windows(), ours), stackBefore);
    EXPECT_EQ(dialog.pos(), dialogPlace);
    EXPECT_EQ(behind.pos(), behindPlace);
    EXPECT_EQ(frameOf(desktop->windows(), dialog), dialogFrame);
    EXPECT_EQ(frameOf(desktop->windows(), behind), behindFrame);
    const QString saved = QDir(folder.path()).filePath(QStringLiteral("Image1.png"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtFName")->text(), saved);
    EXPECT_TRUE(QFile::exists(saved));
    const QImage grabbedImage(saved);
    EXPECT_EQ(grabbedImage.size(), QSize(60, 60));
    EXPECT_EQ(grabbedImage, pattern().copy(10, 10, 60, 60));
    // The test outlines what it found while its message is open.
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnTest"), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              cp932::sj("横=" + std::to_string(from.x()) + ", 縦=" + std::to_string(from.y()) +
                        " にこの画像を見つけました。\r\n\r\n認識判定結果： ○(認識あり)"));
    EXPECT_EQ(outline, (platform::Rgb{255, 0, 0}));
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  });
  written = dialog.run();
  ASSERT_TRUE(written);
  EXPECT_TRUE(told.empty());
  QTest::qWait(300);

  const auto fields = recogniser.fieldsOf(*written, recognition::ImageRecogniser::kStepFields);
  ASSERT_TRUE(fields);
  const recognition::Recognition found = recogniser.recognise(*fields);
  EXPECT_TRUE(found.recognised) << "captured " << found.captured << " template "
                                << found.templateFound << " score " << found.match.score << " in "
                                << *written;
  EXPECT_EQ(found.match.x, from.x());
  EXPECT_EQ(found.match.y, from.y());
  // Played, the step acts at the template's centre, as the dialog proposed.
  NoPlayer player;
  recogniser.runStep(*written, player);
  EXPECT_EQ(acted, std::vector<QPoint>{from + QPoint(30, 30)});
  viewer.kill();
  viewer.waitForFinished();
}

}  // namespace
}  // namespace quillon::ui::testing
