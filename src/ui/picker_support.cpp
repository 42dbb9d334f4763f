#include "ui/picker_support.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "ui/message_boxes.h"
#include "ui/qt_text.h"
#include "ui/window_class.h"

namespace quillon::ui {

void tell(const PickerServices& services, QWidget* parent, const std::string& message) {
  if (services.tell) {
    services.tell(message);
    return;
  }
  askOrTell(parent, QMessageBox::Information, fromCp932(message), QMessageBox::Ok);
}

void pause(int ms) {
  if (ms <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

ScreenClearance::ScreenClearance(int waitMs) {
  active_ = QApplication::activeWindow();
  std::vector<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && !w->isMinimized() && w->windowHandle()) shown.push_back(w);
  }
  if (_XDisplay* display = x11Display()) {
    std::vector<std::uint64_t> ids;
    for (QWidget* w : shown) ids.push_back(w->winId());
    ids = platform::x11::bottomToTop(display, ids);
    for (std::uint64_t id : ids) {
      for (QWidget* w : shown) {
        if (w->winId() == id) moved_.push_back({w, w->pos()});
      }
    }
    withdrawn_ = platform::x11::withdrawWindows(display, ids, kWindowManagerMs);
  } else {
    constexpr int kAway = -30000;
    for (QWidget* w : shown) {
      moved_.push_back({w, w->pos()});
      w->move(kAway, kAway);
    }
  }
  pause(waitMs);
}

ScreenClearance::~ScreenClearance() {
  if (_XDisplay* display = x11Display(); display && !withdrawn_.empty()) {
    // Only the windows that still exist come back.
    std::vector<platform::x11::Withdrawn> back;
    for (std::size_t i = 0; i < moved_.size() && i < withdrawn_.size(); ++i) {
      if (moved_[i].window && moved_[i].window->isVisible()) back.push_back(withdrawn_[i]);
    }
    platform::x11::remapWindows(display, back, kWindowManagerMs);
    // The toolkit learns the new frames from the events just sent.
    QCoreApplication::processEvents();
    for (const Moved& m : moved_) {
      if (m.window && m.window->isVisible() && m.window->pos() != m.place) m.window->move(m.place);
    }
  } else {
    for (const Moved& m : moved_) {
      if (!m.window) continue;
      m.window->move(m.place);
      m.window->raise();
    }
  }
  if (active_) active_->activateWindow();
}

QImage toQImage(const platform::Image& image) {
  if (image.empty()) return {};
  QImage out(reinterpret_cast<const uchar*>(image.bgra.data()), image.width, image.height,
             image.width * 4, QImage::Format_RGB32);
  return out.copy();
}

void fillCp932Combo(QComboBox* combo, const std::vector<std::string>& entries) {
  combo->clear();
  for (const std::string& entry : entries) {
    combo->addItem(fromCp932(entry),
                   QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
  }
}

void selectCp932(QComboBox* combo, const std::string& entry) {
  const int index = combo->findData(QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
  if (index >= 0) {
    combo->setCurrentIndex(index);
  } else if (combo->isEditable()) {
    combo->setEditText(fromCp932(entry));
  }
}

std::string currentCp932(const QComboBox* combo) {
  const int index = combo->currentIndex();
  if (index >= 0 && combo->itemText(index) == combo->currentText()) {
    return combo->itemData(index).toByteArray().toStdString();
  }
  return toCp932(combo->currentText());
}

}  // namespace quillon::ui
