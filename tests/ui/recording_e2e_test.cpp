// A real recording on the test desktop: the X RECORD hooks watch while
// xdotool clicks, double clicks, right clicks, drags and turns the wheel over
// a window and types into a zenity entry; the lines inserted are checked, and
// Stavo plays them back against a fresh entry, which must receive the same text.
// The manual recorder's child window is dragged and double-clicked for real.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <optional>

#include "platform/input_hooks.h"
#include "platform/sim/sim_registry.h"
#include "platform/x11/x11_input_hooks.h"
#include "ui/auto_recorder.h"
#include "ui/manual_recorder.h"
#include "ui_support.h"
// Last: it brings in Xlib, whose macros clash with names in Qt's headers.
#include "platform/x11/x11_input.h"

namespace quillon::ui::testing {
namespace {

bool onTestDesktop() {
  const QByteArray desktop = qgetenv("QUILLON_TEST_DESKTOP");
  return !desktop.isEmpty() && desktop == qgetenv("DISPLAY");
}

// Runs xdotool and keeps the event loop turning meanwhile.
bool xdotool(const QStringList& arguments, QByteArray* output = nullptr) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), arguments);
  if (!p.waitForStarted(5000)) return false;
  QElapsedTimer clock;
  clock.start();
  while (p.state() != QProcess::NotRunning && clock.elapsed() < 15000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    p.waitForFinished(10);
  }
  if (output) *output = p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString n(int v) {
  return QString::number(v);
}

// Whether the X server shows the window: Qt's own exposure flag can miss the
// form's switch to its frameless kind on a loaded machine.
bool viewableSoon(QWidget* widget, int timeoutMs = 15000) {
  const auto x = platform::x11::X11Connection::open();
  if (!x) return false;
  const Window id = widget->window()->winId();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x->display(), id, &attributes) && attributes.map_state == IsViewable)
      return true;
    QTest::qWait(50);
  }
  return false;
}

// What xwininfo tells of a window: its map state and window manager states.
std::string formInfo(WId id) {
  QProcess info;
  info.start(QStringLiteral("xwininfo"), {QStringLiteral("-wm"), QStringLiteral("-stats"),
                                          QStringLiteral("-id"), QString::number(id)});
  info.waitForFinished(5000);
  return info.readAllStandardOutput().toStdString();
}

// A window's rectangle as xdotool reports it; nullopt when xdotool fails.
std::optional<QRect> windowGeometry(const QString& window) {
  QByteArray shell;
  if (!xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &shell))
    return std::nullopt;
  QRect r;
  for (const QByteArray& line : shell.split('\n')) {
    const QList<QByteArray> kv = line.split('=');
    if (kv.size() != 2) continue;
    if (kv[0] == "X") r.moveLeft(kv[1].toInt());
    if (kv[0] == "Y") r.moveTop(kv[1].toInt());
    if (kv[0] == "WIDTH") r.setWidth(kv[1].toInt());
    if (kv[0] == "HEIGHT") r.setHeight(kv[1].toInt());
  }
  return r;
}

// Where the X server has a widget's centre. Qt's own idea of a frameless top
// level's place can lag behind the window manager's placement.
std::optional<QPoint> centreOnScreen(QWidget* widget) {
  QWidget* top = widget->window();
  const QPoint inTop = widget->mapTo(top, widget->rect().center());
  std::optional<QPoint> last;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    const std::optional<QRect> geometry = windowGeometry(QString::number(top->winId()));
    if (!geometry) return std::nullopt;
    const QPoint at = geometry->topLeft();
    if (last && *last == at) return at + inTop;  // settled
    last = at;
    QTest::qWait(100);
  }
  return std::nullopt;
}

// A zenity entry, its window found by title, and what it prints when it ends.
class Entry {
 public:
  explicit Entry(const QString& title) {
    process_.start(QStringLiteral("zenity"),
                   {QStringLiteral("--entry"), QStringLiteral("--title=") + title,
                    QStringLiteral("--text=Type")});
    QByteArray found;
    xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--name"), title},
            &found);
    window_ = found.trimmed().split('\n').value(0);
  }
  ~Entry() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }
  // The window's client rectangle on the screen.
  QRect geometry() const { return windowGeometry(QString(window_)).value_or(QRect()); }
  bool found() const { return !window_.isEmpty(); }
  // What the entry printed once it closed; nullopt when it did not close in time.
  std::optional<QString> text(int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (process_.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      process_.waitForFinished(20);
    }
    if (process_.state() != QProcess::NotRunning) return std::nullopt;
    return QString::fromUtf8(process_.readAllStandardOutput()).trimmed();
  }

 private:
  QProcess process_;
  QByteArray window_;
};

class RecordingDesktopTest : public WindowTest {
 protected:
  void SetUp() override {
    if (!onTestDesktop())
      GTEST_SKIP() << "needs the test desktop: run under tests/e2e/with-desktop";
    if (!platform::X11InputHooks::available()) GTEST_SKIP() << "the server has no RECORD";
    WindowTest::SetUp();
  }
};

TEST_F(RecordingDesktopTest, RecordsTheMouseAndTypingAndStavoPlaysItBackTheSame) {
  // The window the mouse works on.
  QWidget target;
  target.setWindowTitle(QStringLiteral("record target"));
  target.setGeometry(80, 120, 420, 300);
  target.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
  QTest::qWait(300);
  const QPoint o = target.mapToGlobal(QPoint(0, 0));

  Entry entry(QStringLiteral("quillon-record-entry"));
  ASSERT_TRUE(entry.found());
  QTest::qWait(300);
  const QRect e = entry.geometry();

  platform::X11InputHooks hooks;
  platform::sim::SimRegistry registry;
  registry.write(platform::RegistryHive::CurrentUser, "Software\\Quillon Tessaly\\frmRStop", "Left",
                 platform::RegistryValue::string("1100"));
  registry.write(platform::RegistryHive::CurrentUser, "Software\\Quillon Tessaly\\frmRStop", "Top",
                 platform::RegistryValue::string("900"));
  load({});
  window->show();
  TfrmRecStop recorder(*window, {hooks, &registry, platform::steadyMilliseconds, {}});
  recorder.open();
  recorder.fixedButton()->setChecked(true);  // delays 0: the playback is quick
  recorder.startRecording();
  ASSERT_TRUE(recorder.recording());
  if (!viewableSoon(&recorder)) {
    FAIL() << "the recording form is not shown (Qt: visible " << recorder.isVisible()
           << ", exposed " << (recorder.windowHandle() && recorder.windowHandle()->isExposed())
           << ")\n"
           << formInfo(recorder.winId());
  }
  QTest::qWait(300);

  const QPoint p1 = o + QPoint(40, 40), p2 = o + QPoint(140, 40), p3 = o + QPoint(240, 40),
               p4 = o + QPoint(40, 150), p5 = o + QPoint(200, 220), p6 = o + QPoint(300, 150);
  QString entryX = n(e.center().x()), entryY = n(e.top() + e.height() / 2);
  ASSERT_TRUE(xdotool({"mousemove", n(p1.x()), n(p1.y()), "click", "1"}));
  QTest::qWait(600);  // beyond the double-click time
  ASSERT_TRUE(
      xdotool({"mousemove", n(p2.x()), n(p2.y()), "click", "--repeat", "2", "--delay", "80", "1"}));
  QTest::qWait(600);
  ASSERT_TRUE(xdotool({"mousemove", n(p3.x()), n(p3.y()), "click", "3"}));
  QTest::qWait(600);
  ASSERT_TRUE(xdotool({"mousemove", n(p4.x()), n(p4.y()), "mousedown", "1", "mousemove", n(p5.x()),
                       n(p5.y()), "sleep", "0.1", "mouseup", "1"}));
  ASSERT_TRUE(xdotool({"mousemove", n(p6.x()), n(p6.y()), "click", "5", "click", "4"}));
  QTest::qWait(300);
  ASSERT_TRUE(xdotool({"mousemove", entryX, entryY, "click", "1"}));
  QTest::qWait(400);
  ASSERT_TRUE(xdotool({"type", "--delay", "30", "abc"}));
  ASSERT_TRUE(xdotool({"key", "ctrl+a"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "30", "Hello World"}));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  const std::optional<QString> typed = entry.text();
  ASSERT_TRUE(typed);
  EXPECT_EQ(*typed, QStringLiteral("Hello World"));

  // The stop button, clicked for real: its click is not recorded.
  const std::optional<QPoint> stop = centreOnScreen(recorder.stopButton());
  ASSERT_TRUE(stop);
  ASSERT_TRUE(xdotool({"mousemove", n(stop->x()), n(stop->y()), "click", "1"}));
  QElapsedTimer clock;
  clock.start();
  while (recorder.recording() && clock.elapsed() < 5000) QTest::qWait(20);
  if (recorder.recording()) {
    QByteArray pointer;
    xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &pointer);
    const auto form = windowGeometry(QString::number(recorder.winId()));
    FAIL() << "the click at " << stop->x() << "," << stop->y() << " did not stop the recording;"
           << " form " << recorder.winId() << " at " << (form ? form->x() : -1) << ","
           << (form ? form->y() : -1) << " (Qt " << recorder.x() << "," << recorder.y()
           << "), button enabled " << recorder.stopButton()->isEnabled() << "\n"
           << pointer.toStdString() << formInfo(recorder.winId());
  }
  EXPECT_FALSE(hooks.running());

  auto at = [](const char* kind, QPoint p, const char* last = "") {
    char head[32];
    std::snprintf(head, sizeof head, "0000,%.4d,%.4d,", p.x(), p.y());
    return head + sj(kind) + "," + last;
  };
  const std::vector<std::string> expected{
      at("左ｸﾘｯｸ", p1),
      at("Ｗｸﾘｯｸ", p2),
      at("右ｸﾘｯｸ", p3),
      at("ﾄﾞﾗｯｸﾞ", p4),
      at("ﾄﾞﾛｯﾌﾟ", p5),
      at("MWheel", p6, "-120"),
      at("MWheel", p6, "120"),
      at("左ｸﾘｯｸ", QPoint(entryX.toInt(), entryY.toInt())),
      sj("0000,0000,0000,ｷｰOnly,abc^a+hello{SPACE}+world{ENTER}"),
  };
  EXPECT_EQ(window->document().list(ListKind::Begin), expected);

  // Played back by Stavo against a fresh entry in the same place.
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  model::MacroDocument doc;
  doc.begin = window->document().list(ListKind::Begin);
  doc.settings.stepInterval = 0;
  const QString macro = home.filePath(QStringLiteral("recorded.stv"));
  std::ofstream(macro.toStdString(), std::ios::binary) << model::writeMacro(doc);

  Entry fresh(QStringLiteral("quillon-record-entry"));
  ASSERT_TRUE(fresh.found());
  QTest::qWait(300);
  ASSERT_EQ(fresh.geometry(), e);
  QProcess stavo;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* sub : {"home", "data", "config"})
    QDir(home.path()).mkpath(QString::fromLatin1(sub));
  env.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  stavo.setProcessEnvironment(env);
  stavo.start(QStringLiteral(QUILLON_BINARY_DIR "/Stavo"), {QStringLiteral("-t"), macro});
  ASSERT_TRUE(stavo.waitForStarted(5000));
  const std::optional<QString> replayed = fresh.text(60000);
  ASSERT_TRUE(replayed) << "the entry did not close";
  EXPECT_EQ(*replayed, QStringLiteral("Hello World"));
  clock.restart();
  while (stavo.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    stavo.waitForFinished(20);
  }
  if (stavo.state() != QProcess::NotRunning) {
    stavo.kill();
    stavo.waitForFinished(3000);
  }
}

// Stopped with Shift, a key and the left button down: the keys are written,
// the press becomes a click where it was (its release never comes), and
// nothing is left watching or held once the test lets go.
TEST_F(RecordingDesktopTest, StopWhileKeysAndAButtonAreDownLeavesNothingHeld) {
  QWidget target;
  target.setGeometry(500, 300, 300, 200);
  target.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
  QTest::qWait(300);
  const QPoint p = target.mapToGlobal(QPoint(100, 80));
  platform::X11InputHooks hooks;
  load({});
  window->show();
  TfrmRecStop recorder(*window, {hooks, nullptr, platform::steadyMilliseconds, {}});
  recorder.open();
  recorder.startRecording();
  QTest::qWait(200);
  ASSERT_TRUE(xdotool(
      {"keydown", "shift", "keydown", "x", "mousemove", n(p.x()), n(p.y()), "mousedown", "1"}));
  recorder.stopRecording();
  EXPECT_FALSE(hooks.running());
  char click[32];
  std::snprintf(click, sizeof click, "0000,%.4d,%.4d,", p.x(), p.y());
  const std::vector<std::string> expected{sj("0000,0000,0000,ｷｰOnly,+x"), click + sj("S+ｸﾘｯｸ,")};
  EXPECT_EQ(window->document().list(ListKind::Begin), expected);

  ASSERT_TRUE(xdotool({"mouseup", "1", "keyup", "x", "keyup", "shift"}));
  QTest::qWait(200);
  EXPECT_EQ(window->document().list(ListKind::Begin), expected);  // the releases came too late
  const auto x = platform::x11::X11Connection::open();
  ASSERT_TRUE(x);
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(x->display(), x->root(), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
  EXPECT_EQ(mask & (Button1Mask | Button2Mask | Button3Mask | ShiftMask), 0u);
}

TEST_F(RecordingDesktopTest, ChildWindowDraggedAndDoubleClickedGivesALeftClickThere) {
  load({});
  TfrmKoki marker(*window, {});
  marker.showAt(300, 300);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&marker));
  QTest::qWait(300);
  // Drag it by its middle so its top-left lands on (612, 407).
  ASSERT_TRUE(xdotool({"mousemove", "311", "311", "mousedown", "1", "mousemove", "500", "380",
                       "mousemove", "623", "418", "sleep", "0.2", "mouseup", "1"}));
  QTest::qWait(300);
  EXPECT_EQ(marker.pos(), QPoint(612, 407));
  ASSERT_TRUE(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
  QElapsedTimer clock;
  clock.start();
  while (window->document().list(ListKind::Begin).empty() && clock.elapsed() < 3000)
    QTest::qWait(20);
  ASSERT_EQ(window->document().list(ListKind::Begin).size(), 1u);
  EXPECT_TRUE(
      window->document().list(ListKind::Begin)[0].starts_with(sj("0001,0612,0407,左ｸﾘｯｸ,")));
  marker.updatePointWindow();
  EXPECT_EQ(marker.pointWindow()->text(), QStringLiteral("612,407"));

  // Dragged partly off the left edge: X is recorded as 0.
  ASSERT_TRUE(xdotool({"mousemove", "623", "418", "mousedown", "1", "mousemove", "300", "418",
                       "mousemove", "5", "418", "sleep", "0.2", "mouseup", "1"}));
  QTest::qWait(300);
  EXPECT_LT(marker.pos().x(), 0);
  marker.addLeftClick();
  ASSERT_EQ(window->document().list(ListKind::Begin).size(), 2u);
  EXPECT_TRUE(
      window->document().list(ListKind::Begin)[1].starts_with(sj("0001,0000,0407,左ｸﾘｯｸ,")));
  marker.hideMarker();
}

// Counts the presses a widget receives.
class PressCounter : public QObject {
 public:
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    return false;
  }
};

TEST_F(RecordingDesktopTest, ClickingForRealReachesTheWindowUnderTheChildWindow) {
  load({});
  QWidget target;
  target.setGeometry(700, 500, 200, 150);
  target.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
  QTest::qWait(300);
  PressCounter counter;
  target.installEventFilter(&counter);
  const QPoint spot = target.mapToGlobal(QPoint(60, 60));

  const auto input = platform::X11Input::create(platform::x11::X11Connection::open());
  ASSERT_TRUE(input);
  TfrmKoki marker(*window, {input.get(), [] { return true; }, {}, {}});
  marker.showAt(spot.x() - 11, spot.y() - 11);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&marker));
  QTest::qWait(300);
  ASSERT_TRUE(xdotool(
      {"mousemove", n(spot.x()), n(spot.y()), "click", "--repeat", "2", "--delay", "80", "1"}));
  QElapsedTimer clock;
  clock.start();
  while ((counter.presses == 0 || !marker.isVisible()) && clock.elapsed() < 3000) QTest::qWait(20);
  EXPECT_EQ(counter.presses, 1);  // the double click itself went to the child window
  EXPECT_TRUE(marker.isVisible());
  ASSERT_EQ(window->document().list(ListKind::Begin).size(), 1u);
  char head[32];
  std::snprintf(head, sizeof head, "0001,%.4d,%.4d,", spot.x() - 11, spot.y() - 11);
  EXPECT_TRUE(window->document().list(ListKind::Begin)[0].starts_with(head + sj("左ｸﾘｯｸ,")));
  marker.hideMarker();
}

}  // namespace
}  // namespace quillon::ui::testing
