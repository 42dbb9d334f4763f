#include "ui/item_editor_keys.h"

namespace quillon::ui {

const std::vector<std::vector<KeyButton>>& keyButtonRows() {
  static const std::vector<std::vector<KeyButton>> rows = {
      {{"btnF1", "F1", "{F1}"},
       {"btnF2", "F2", "{F2}"},
       {"btnF3", "F3", "{F3}"},
       {"btnF4", "F4", "{F4}"},
       {"btnF5", "F5", "{F5}"},
       {"btnF6", "F6", "{F6}"},
       {"btnF7", "F7", "{F7}"},
       {"btnF8", "F8", "{F8}"},
       {"btnF9", "F9", "{F9}"},
       {"btnF10", "F10", "{F10}"},
       {"btnF11", "F11", "{F11}"},
       {"btnF12", "F12", "{F12}"},
       {"btnPlus", "+", "{+}"},
       {"btnCaret", "^", "{^}"}},
      {{"btnPercent", "%", "{%}"},
       {"btnGrave", "`", "{`}"},
       {"btnTilde", "~", "{~}"},
       {"btnParenOpen", "(", "{(}"},
       {"btnParenClose", ")", "{)}"},
       {"btnBraceOpen", "{", "{{}"},
       {"btnBraceClose", "}", "{}}"},
       {"btnShiftPlus", "Shift+", "+"},
       {"btnCtrlPlus", "Ctrl+", "^"},
       {"btnAltPlus", "Alt+", "%"},
       {"btnWinPlus", "Win+", "`"},
       {"btnTab", "Tab", "{TAB}"},
       {"btnBack", "Back", "{BS}"},
       {"btnEsc", "Esc", "{ESC}"}},
      {{"btnWin", "Win", "{WIN}"},
       {"btnPageUp", "PageUp", "{PGUP}"},
       {"btnPageDn", "PageDn", "{PGDN}"},
       {"btnCaps", "Caps", "{CAPSLOCK}"},
       {"btnEnter", "Enter", "{ENTER}"},
       {"btnInsert", "Insert", "{INSERT}"},
       {"btnHome", "Home", "{HOME}"},
       {"btnAlt", "Alt", "{ALT}"},
       {"btnMenu", "Menu", "{MENU}"},
       {"btnDelete", "Delete", "{DELETE}"},
       {"btnEnd", "End", "{END}"},
       {"btnUp", "↑", "{UP}"},
       {"btnDown", "↓", "{DOWN}"},
       {"btnLeft", "←", "{LEFT}"},
       {"btnRight", "→", "{RIGHT}"}},
      {{"btnSpace", "Space", "{SPACE}"},
       {"btnComma", ",", "{,}"},
       {"btnPrtSc", "PrtSc", "{PRINTSCREEN}"},
       {"btnNumLk", "NumLk", "{NUMLOCK}"},
       {"btnIME", "IME", "{IME}"},
       {"btnShift", "Shift", "{SHIFT}"},
       {"btnCtrl", "Ctrl", "{CTRL}"},
       {"btnClip", "Clip", "{CLIP}"},
       {"btnClear", "Clear", "{CLEAR}"},
       {"btnWait", "Wait", "{WAIT}"}},
  };
  return rows;
}

const std::vector<std::vector<std::string_view>>& otherKeyTokens() {
  static const std::vector<std::vector<std::string_view>> groups = {
      {"{Num0}", "{Num1}", "{Num2}", "{Num3}", "{Num4}", "{Num5}", "{Num6}", "{Num7}", "{Num8}",
       "{Num9}", "{Num*}", "{Num+}", "{Num-}", "{Num.}", "{Num/}", "{ENTER!}"},
      {"{SHIFT}", "{SHIFTDOWN}", "{SHIFTUP}", "{RSHIFT}", "{RSHIFTDOWN}", "{RSHIFTUP}"},
      {"{CTRL}", "{CTRLDOWN}", "{CTRLUP}", "{RCTRL}", "{RCTRLDOWN}", "{RCTRLUP}"},
      {"{ALTDOWN}", "{ALTUP}", "{RALTDOWN}", "{RALTUP}"},
      {"{WINDOWN}", "{WINUP}", "{RWINDOWN}", "{RWINUP}"},
      {"{ENDDOWN}", "{ENDUP}"},
      {"{IMEON}", "{IMEOFF}", "{NUMLOCKON}", "{NUMLOCKOFF}", "{CAPSLOCKON}", "{CAPSLOCKOFF}",
       "{NAME}", "{CLIP2}"},
  };
  return groups;
}

}  // namespace quillon::ui
