// Pictures of the recorders' windows for docs/screenshots, made only when
// QUILLON_SCREENSHOTS names the folder to write them to:
//   QUILLON_SCREENSHOTS=docs/screenshots tests/e2e/with-desktop
//     build/ui_tests --gtest_filter='RecorderScreenshots.*'
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "platform/sim/sim_input_hooks.h"
#include "ui/auto_recorder.h"
#include "ui/manual_recorder.h"
#include "ui_support.h"

namespace quillon::ui::testing {
namespace {

void save(const QPixmap& picture, const QString& folder, const char* name) {
  ASSERT_FALSE(picture.isNull());
  ASSERT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name) + ".png")));
}

// The screen around a rectangle, so that frameless windows show in place.
QPixmap screenAround(const QRect& area, int margin) {
  return QGuiApplication::primaryScreen()->grabWindow(0, area.x() - margin, area.y() - margin,
                                                      area.width() + 2 * margin,
                                                      area.height() + 2 * margin);
}

class RecorderScreenshots : public WindowTest {};

TEST_F(RecorderScreenshots, ControlAndChildWindows) {
  const QString folder = qEnvironmentVariable("QUILLON_SCREENSHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "QUILLON_SCREENSHOTS names no folder";
  platform::sim::SimInputHooks hooks;
  TfrmRecStop recorder(*window, {hooks, nullptr, [] { return std::int64_t{0}; }, {}});
  recorder.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&recorder));
  QTest::qWait(300);
  save(recorder.grab(), folder, "recorder-control-options");
  recorder.startRecording();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&recorder));
  QTest::qWait(300);
  save(screenAround(recorder.frameGeometry(), 12), folder, "recorder-control-recording");
  recorder.stopRecording();

  TfrmKoki marker(*window, {});
  marker.setCaption(3);
  marker.showAt(400, 300);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&marker));
  QTest::qWait(400);
  save(marker.grab(), folder, "manual-recorder-child");
  save(marker.pointWindow()->grab(), folder, "manual-recorder-position");
  const QRect both = marker.frameGeometry().united(marker.pointWindow()->frameGeometry());
  const QPixmap inPlace = screenAround(both, 16);
  save(inPlace, folder, "manual-recorder-in-place");
  // Three times as large, pixel for pixel, to show the red mark.
  save(inPlace.scaled(inPlace.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation), folder,
       "manual-recorder-in-place-3x");
  marker.hideMarker();
}

}  // namespace
}  // namespace quillon::ui::testing
