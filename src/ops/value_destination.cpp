#include "ops/value_destination.h"

#include <string>

#include "ops/substitution.h"

namespace quillon::ops {

ValueTarget storeResultTarget(std::string_view destination) {
  if (destination == kClipboardDestination) return ValueTarget::Clipboard;
  return destination.empty() ? ValueTarget::Nowhere : ValueTarget::Variable;
}

ValueTarget serialNumberTarget(std::string_view destination) {
  return destination.empty() ? ValueTarget::FocusedWindow : storeResultTarget(destination);
}

ValueTarget dateTimeTarget(std::string_view destination) {
  if (destination == kClipboardDestination) return ValueTarget::Clipboard;
  return Substituter::isVariableName(destination) ? ValueTarget::Variable
                                                  : ValueTarget::FocusedWindow;
}

ValueTarget controlReadTarget(std::string_view destination) {
  return Substituter::isVariableName(destination) ? ValueTarget::Variable : ValueTarget::Clipboard;
}

bool ValueSinks::deliver(ValueTarget target, std::string_view value, std::string_view destination,
                         IntoWindow how) {
  switch (target) {
    case ValueTarget::Clipboard:
      return toClipboard(value);
    case ValueTarget::Variable:
      toVariable(destination, value);
      return true;
    case ValueTarget::FocusedWindow:
      if (how == IntoWindow::Paste) return paste(value, 0);
      type(value);
      return true;
    case ValueTarget::Nowhere:
      break;
  }
  return true;
}

bool ValueSinks::store(std::string_view value, std::string_view destination) {
  return deliver(storeResultTarget(destination), value, destination);
}

bool ValueSinks::toClipboard(std::string_view value) {
  return clipboard_.setText(std::string(value));
}

void ValueSinks::type(std::string_view value) {
  if (keys_ && settings_) keys_->send(value, settings_->keyInterval * 100);
}

bool ValueSinks::paste(std::string_view value, int pauseAfterMs) {
  return paste_ ? paste_->paste(value, /*clipboardOnly=*/false, pauseAfterMs) : true;
}

}  // namespace quillon::ops
