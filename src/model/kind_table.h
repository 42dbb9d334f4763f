#pragma once
// The kind tag (bytes 16-21 of an operation line) names what a step does.
// Tags are CP932 and compare byte for byte, trailing half-width spaces
// included: "ﾘﾓｰﾄ" is not "ﾘﾓｰﾄ  ".
//
// The kind table is the one place that says, for each kind, how the program
// offers, edits, dispatches, expands and runs it. Adding a kind is one row in
// kind_table.cpp plus its executor.

#include <string>
#include <string_view>
#include <vector>

namespace quillon::model {

// Which group of executors a kind belongs to.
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

// Which way the player hands a step of the kind to its executor.
enum class DispatchRule {
  Link,           // links to another macro: flow control; the tick ends
  Jump,           // flow control; the tick ends
  Nothing,        // labels, remote, "複合化": no action
  KeyOnly,        // no action; its parameter is key text
  MessageBox,     // the player's own box
  WithParameter,  // executed only when the parameter is not empty
  Volume,         // only an integer 0-20
  Recogniser,     // colour search, image recognition: may have jumped
  DataColumn,     // "CSV   ", "Column": pass-dependent; elsewhere the mouse executor
  PassValue,      // "連　番", "変　数": pass-dependent; elsewhere nothing
  Executor,       // its executor, always
  Mouse,          // every other tag, "相　対" included
};

// How the player's pass treats the parameter column before the step runs.
enum class Expansion {
  Whole,     // the full expansion over the whole column
  PerField,  // left to the field splitter: each field is expanded after the
             // split, so a comma inside a value makes no extra field
};

// What runs a step of the kind.
enum class Executor {
  Player,            // the player itself: links, jumps, the message box
  None,              // nothing: labels, remote, key-only (its key text is typed after)
  Mouse,             // the mouse executor
  TextPaste,         // ops/text_paste_step
  WindowFinder,      // targeting/window_finder: close and activate
  Capture,           // recognition/capture_step
  ValueSteps,        // ops/value_steps
  FileSteps,         // ops/file_steps
  DataFiles,         // ops/data_file_steps
  TextProcessing,    // ops/text_processing
  IniRegistry,       // ops/ini_registry_steps
  Excel,             // ops/excel_step
  Expression,        // ops/expression/expression_step
  ImageRecognition,  // recognition/image_step
  ColourSteps,       // recognition/colour_search
  AdvancedStep,      // targeting/advanced_step
  SystemSteps,       // ops/system_steps
  Programs,          // ops/program_steps: launch and open
  WindowAdjust,      // targeting/window_adjust_step: adjust, text under the pointer
  WebSteps,          // ops/web_steps: pages and forms in the kept browser
  DialUpSteps,       // ops/dial_up_steps: dialling and hanging up
  NotBuilt,          // not built yet: playing it writes one run-log line
};

// What the item editor's parameter button opens for the kind.
enum class ParameterDialog {
  None,
  RelativeMenu,   // the item editor's own pop-up menu at the mouse cursor
  SoundFile,      // file chooser, sound filter
  TextFile,       // file chooser, text filter
  MacroFile,      // file chooser, macro filter
  Launch,         // TfrmKidou
  Open,           // TfrmHiraku
  WindowList,     // TfrmTitle
  MessageBox,     // TfrmMsgBox
  Speech,         // TfrmSpeech
  Wallpaper,      // TfrmWallPaper
  Standby,        // TfrmStandby
  Remote,         // TfrmRemote
  Uninstall,      // TfrmUninstall
  Controls,       // TfrmMenuID
  FileOperation,  // TfrmFileIO
  FileCount,      // TfrmFilesCount
  FileList,       // TfrmFRekkyo
  TextOperation,  // TfrmTextOp
  Form,           // TfrmForm
  ScreenCapture,  // TfrmScrCap
  ImageSearch,    // TfrmImageSearch
  ColourSearch,   // TfrmColorSerch
  ColourGet,      // TfrmColorGet
  RandomNumber,   // TfrmRansu
  Definition,     // TfrmTeigi
  SerialNumber,   // TfrmRenban
  DateTime,       // TfrmNitiji
  Jump,           // TfrmJump
  Function,       // TfrmKansu
  Excel,          // TfrmExcel
  Ini,            // TfrmIni
  Registry,       // TfrmRegistry
};

struct KindInfo {
  std::string tag;      // CP932, exactly 6 bytes
  std::string caption;  // CP932 caption of the insert command; empty when not offered
  ExecutorFamily family;
  // False for the kinds inserted as they are, without opening the editor.
  bool opensEditorOnInsert;
  ParameterDialog dialog;
  DispatchRule dispatch;
  Expansion expansion;
  Executor executor;

  bool insertable() const { return !caption.empty(); }
};

// Every kind the player knows, the insertable ones first in menu order.
const std::vector<KindInfo>& allKinds();
const KindInfo* findKind(std::string_view tag);

// The kinds offered by the insert commands, in menu order.
const std::vector<KindInfo>& insertableKinds();
const KindInfo* findInsertableKind(std::string_view tag);

// The mouse actions written by the recorders and offered by the item editor,
// in the editor's order.
const std::vector<std::string>& mouseActionTags();
bool isMouseActionTag(std::string_view tag);

// A kind of the table; every other tag goes to the mouse executor.
bool isKnownToPlayer(std::string_view tag);

// The rule for `tag`: the table's, or Mouse for a tag it does not know.
DispatchRule dispatchRuleOf(std::string_view tag);

// The parameter of this kind is typed as key text after the step: "ｷｰOnly"
// and every tag the player does not know as a kind (the mouse actions).
bool parameterIsKeyText(std::string_view tag);

// Kinds whose value depends on the pass of the Repeat list: "連　番",
// "CSV   ", "Column" and "変　数".
bool isPassDependentKind(std::string_view tag);

// True when the player's pass leaves the parameter's expansion to the field
// splitter.
bool expandsPerField(std::string_view tag);

}  // namespace quillon::model
