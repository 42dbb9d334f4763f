#include "ui/hot_key_edit.h"

#include <QKeyEvent>
#include <array>

namespace quillon::ui {
namespace {

struct KeyPair {
  Qt::Key qt;
  int vk;
};

// Keys whose Qt code is not their virtual-key code.
constexpr std::array<KeyPair, 16> kNamedKeys = {{
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, 0x09},
    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
}};

constexpr std::array<KeyPair, 5> kKeypadSigns = {{
    {Qt::Key_Asterisk, 0x6A},
    {Qt::Key_Plus, 0x6B},
    {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},
    {Qt::Key_Slash, 0x6F},
}};

// No Shift, Ctrl, Alt or Meta held (the keypad flag does not count).
bool plainKey(const QKeyEvent& event) {
  return !(event.modifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

int virtualKeyOf(Qt::Key key, bool keypad) {
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + (key - Qt::Key_0);
    for (const KeyPair& p : kKeypadSigns) {
      if (p.qt == key) return p.vk;
    }
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
    return static_cast<int>(key);
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  for (const KeyPair& p : kNamedKeys) {
    if (p.qt == key) return p.vk;
  }
  return 0;
}

}  // namespace

std::optional<model::Shortcut> shortcutOfKey(QKeyCombination combination) {
  const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
  model::Shortcut shortcut;
  shortcut.shift = mods.testFlag(Qt::ShiftModifier);
  shortcut.ctrl = mods.testFlag(Qt::ControlModifier);
  shortcut.alt = mods.testFlag(Qt::AltModifier);
  shortcut.key = virtualKeyOf(combination.key(), mods.testFlag(Qt::KeypadModifier));
  // Only keys the stored text can name survive a save.
  if (shortcut.key == 0 || model::shortcutToText(shortcut).empty()) return std::nullopt;
  return shortcut;
}

QKeySequence keySequenceOf(const model::Shortcut& shortcut) {
  if (shortcut.none()) return {};
  Qt::KeyboardModifiers mods;
  if (shortcut.shift) mods |= Qt::ShiftModifier;
  if (shortcut.ctrl) mods |= Qt::ControlModifier;
  if (shortcut.alt) mods |= Qt::AltModifier;
  const int vk = shortcut.key;
  Qt::Key key = Qt::Key_unknown;
  if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A)) {
    key = static_cast<Qt::Key>(vk);
  } else if (vk >= 0x60 && vk <= 0x69) {
    key = static_cast<Qt::Key>(Qt::Key_0 + (vk - 0x60));
    mods |= Qt::KeypadModifier;
  } else if (vk >= 0x70 && vk <= 0x87) {
    key = static_cast<Qt::Key>(Qt::Key_F1 + (vk - 0x70));
  } else {
    for (const KeyPair& p : kNamedKeys) {
      if (p.vk == vk) key = p.qt;
    }
    for (const KeyPair& p : kKeypadSigns) {
      if (p.vk == vk) {
        key = p.qt;
        mods |= Qt::KeypadModifier;
      }
    }
  }
  if (key == Qt::Key_unknown) return {};
  return QKeySequence(QKeyCombination(mods, key));
}

HotKeyEdit::HotKeyEdit(QWidget* parent) : QKeySequenceEdit(parent) {}

void HotKeyEdit::setShortcut(const model::Shortcut& shortcut) {
  shortcut_ = shortcut;
  setKeySequence(keySequenceOf(shortcut));
}

bool HotKeyEdit::event(QEvent* event) {
  // Plain Tab, Enter and Escape keep their meaning in the dialog.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = plainKey(*key);
    const int k = key->key();
    if ((plain && (k == Qt::Key_Tab || k == Qt::Key_Return || k == Qt::Key_Enter ||
                   k == Qt::Key_Escape)) ||
        k == Qt::Key_Backtab) {
      if (event->type() == QEvent::ShortcutOverride) return false;
      if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return QWidget::event(event);
      event->ignore();
      return false;
    }
  }
  return QKeySequenceEdit::event(event);
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
  if (plainKey(*event) && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
    setShortcut({});
    return;
  }
  QKeySequenceEdit::keyPressEvent(event);
  const QKeySequence typed = keySequence();
  if (typed.isEmpty()) return;
  // One combination only: the first one ends the recording.
  const std::optional<model::Shortcut> taken = shortcutOfKey(typed[0]);
  setShortcut(taken ? *taken : shortcut_);
}

}  // namespace quillon::ui
