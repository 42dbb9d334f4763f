#pragma once
// What the window, image, colour and capture dialogs share: the desktop they
// read, the messages they show, and getting the program's own windows out of
// the way while the screen is looked at.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/screen.h"
#include "platform/system_devices.h"
#include "platform/windows.h"
#include "platform/x11/x11_withdrawal.h"
#include "recognition/image_search_form.h"

class QComboBox;
class QWidget;

namespace quillon::ui {

struct PickerServices {
  platform::Windows& windows;
  platform::Screen& screen;
  platform::Controls* controls = nullptr;
  platform::DisplayModes* displayModes = nullptr;
  // The folder of new templates (the "DirData" setting, CP932).
  std::function<std::string()> imageFolder = {};
  recognition::PathFolders folders = {};  // CP932
  // The recognition tests of the two image dialogs; the parameter with its
  // path expanded (CP932). None: the test buttons stay disabled.
  std::function<void(const std::string& parameter)> testStep = {};
  std::function<void(const std::string& parameter)> testCondition = {};
  // Windows whose title holds it stay out of the adjust list.
  std::string productName = {};
  // The dialogs' messages (CP932); none: message boxes.
  std::function<void(const std::string& message)> tell = {};
  // How long the windows get to leave the screen before it is looked at.
  int clearanceMs = 300;
};

void tell(const PickerServices& services, QWidget* parent, const std::string& message);

// While it lives, the program's visible windows are off the screen; they
// come back, in place and in their order, when it goes, and the window that
// was active is again. On X they are withdrawn behind the toolkit's back (a
// dialog in its own loop cannot be hidden without ending it, and a window
// moved away keeps a corner on the screen); elsewhere they are moved away.
class ScreenClearance {
 public:
  explicit ScreenClearance(int waitMs);
  ~ScreenClearance();
  ScreenClearance(const ScreenClearance&) = delete;
  ScreenClearance& operator=(const ScreenClearance&) = delete;

 private:
  struct Moved {
    QPointer<QWidget> window;
    QPoint place;
  };
  std::vector<Moved> moved_;  // bottom to top
  std::vector<platform::x11::Withdrawn> withdrawn_;
  QPointer<QWidget> active_;
};

// Lets the event loop run for `ms` milliseconds.
void pause(int ms);

QImage toQImage(const platform::Image& image);

// Combo entries that carry their CP932 bytes.
void fillCp932Combo(QComboBox* combo, const std::vector<std::string>& entries);
void selectCp932(QComboBox* combo, const std::string& entry);
std::string currentCp932(const QComboBox* combo);

}  // namespace quillon::ui
