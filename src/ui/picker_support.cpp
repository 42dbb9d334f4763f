#include "ui/picker_support.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "ui/message_boxes.h"
#include "ui/qt_text.h"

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
  constexpr int kAway = -30000;
  active_ = QApplication::activeWindow();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->isMinimized()) continue;
    moved_.push_back({w, w->pos()});
    w->move(kAway, kAway);
  }
  pause(waitMs);
}

ScreenClearance::~ScreenClearance() {
  for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
    if (!it->window) continue;
    it->window->move(it->place);
    it->window->raise();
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
