#pragma once
// The kind tag (bytes 16-21 of an operation line) names what a step does.
// Tags are CP932 and compare byte for byte, trailing half-width spaces
// included: "ﾘﾓｰﾄ" is not "ﾘﾓｰﾄ  ".

#include <string>
#include <string_view>
#include <vector>

namespace quillon::model {

// Which executor runs a kind; one family per group of executors.
enum class ExecutorFamily {
  Mouse,                       // clicks, drags, wheel, relative mouse action
  KeyString,                   // key text and text paste
  WindowSystem,                // programs, windows, message box, system actions
  FileText,                    // files, folders, text processing, data files
  Web,                         // browser pages and dial-up
  IniRegistryExcelExpression,  // INI, registry, spreadsheet, expression
  Value,                       // variables, serial and random numbers, date, input box
  Flow,                        // jumps, labels, links to other macros
  Controls,                    // controls and menus of other programs
  Recognition,                 // image recognition
  Colour,                      // colour search and colour get
  Capture,                     // screen capture
};

struct KindInfo {
  std::string tag;      // CP932, exactly 6 bytes
  std::string caption;  // CP932 caption of the insert command
  ExecutorFamily family;
  // False for the kinds inserted as they are, without opening the editor.
  bool opensEditorOnInsert;
};

// The kinds offered by the insert commands, in menu order.
const std::vector<KindInfo>& insertableKinds();
const KindInfo* findInsertableKind(std::string_view tag);

// The mouse actions written by the recorders and offered by the item editor,
// in the editor's order.
const std::vector<std::string>& mouseActionTags();
bool isMouseActionTag(std::string_view tag);

// Insertable kinds plus "変　数" and "複合化"; every other tag goes to the
// mouse executor.
bool isKnownToPlayer(std::string_view tag);

// Kinds whose value depends on the pass of the Repeat list: "連　番",
// "CSV   ", "Column" and "変　数".
bool isPassDependentKind(std::string_view tag);

}  // namespace quillon::model
