#pragma once
// The parameter and condition dialogs described as data: which inputs each
// shows, how it reads a stored parameter into them and how it writes them
// back. No Qt here; ui/forms/form_dialog builds the windows from these.
//
// Values are CP932 bytes keyed by the input's object name. A bool is "1" or
// "0", a choice is the index of the chosen entry ("0", "1", ...), a list is
// the chosen entry's text, a file list its entries joined by '\n'.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/kind_table.h"

namespace quillon::ui::forms {

using Values = std::map<std::string, std::string>;

enum class FieldKind {
  Text,         // one line
  Memo,         // several lines
  Path,         // a file, with a browse button
  Folder,       // a folder, with a browse button
  FileOrFolder, // either, with two browse buttons
  Choice,       // one of `choices`, as a drop-down list
  Radio,        // one of `choices`, as a group of option buttons
  Tabs,         // one of `choices`, as tabs over the inputs shown for each
  Bool,         // a check box
  Number,       // a spin box from `low` to `high`
  Password,     // hidden text
  List,         // one entry of `choices` (or typed, when editable)
  FileList,     // entries added by a file chooser
  Colour,       // chosen with the colour dialog only
  Weekdays,     // seven toggles 日月火水木金土
  Date,         // "yyyy/mm/dd"
  Time,         // "hh:mm:ss"
  Note,         // a fixed text
};

// "Shown (or enabled) while `field` holds one of `values`"; empty: always.
struct When {
  std::string field;
  std::vector<std::string> values;
  bool always() const { return field.empty(); }
};

struct InsertMenu {
  std::string caption;              // UTF-8
  std::vector<std::string> entries; // UTF-8 templates inserted as they are
};

struct Field {
  std::string name;  // object name
  FieldKind kind = FieldKind::Text;
  std::string label;  // UTF-8; for Bool the box's caption
  std::string initial;  // CP932 value before anything is read
  std::vector<std::string> choices;  // UTF-8
  long long low = 0, high = 0;       // Number
  std::string suffix;                // UTF-8 text after the input ("秒", "ﾊﾞｲﾄ")
  std::string filter;                // UTF-8 "description|patterns|..."
  std::string chooserTitle;          // UTF-8
  bool editable = false;             // List: may be typed
  bool required = false;             // OK needs it while it is shown and enabled
  bool mustExist = false;            // OK needs an existing file
  When shown, enabled;
  std::string altLabel;              // UTF-8 label while `altLabelWhen` holds
  When altLabelWhen;
  std::vector<InsertMenu> menus;     // quick-insert menus beside the input
  std::string note;                  // UTF-8 text under the input
  bool beside = false;               // on the line of the input before it
};

// What the forms need from outside, given when a form is made.
struct FormContext {
  std::string kindTag;                   // the step's kind (TfrmFileIO)
  std::string cipherKey;                 // the key text of stored passwords
  bool changeUserHidden = false;         // Interface.ini hides run-as-another-user
  std::vector<std::string> voices;       // speech engines (CP932)
  std::vector<std::string> programs;     // installed programs (CP932)
  struct Now {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  } now;
  std::function<bool(const std::string& cp932Path)> fileExists;
  std::function<std::optional<std::int64_t>(const std::string& cp932Path)> fileSize;
};

struct Composed {
  std::string text;     // the parameter, when `refusal` is empty
  std::string refusal;  // CP932 message; the dialog stays open
};

struct Form {
  std::string className;  // object name, e.g. "TfrmKidou"
  std::string caption;    // UTF-8
  int width = 420;        // logical pixels
  bool condition = false; // writes the condition parameter
  std::vector<Field> fields;
  // Fills `values` (already holding the initial values) from the stored
  // text; messages (CP932) to show once the dialog is open.
  std::function<void(std::string_view stored, Values& values, std::vector<std::string>& messages)>
      read;
  std::function<Composed(const Values& values)> write;
  // After a browse button filled `field`: presets other inputs from it.
  std::function<void(const std::string& field, Values& values, const FormContext& context)>
      chosen;
};

// The form the parameter button opens for the kind; nullopt for kinds whose
// dialog is built elsewhere or that have none.
std::optional<Form> parameterForm(model::ParameterDialog dialog, const FormContext& context);
// The condition dialogs: "FileSize" or "Time".
enum class ConditionForm { FileSize, Time };
Form conditionForm(ConditionForm which, const FormContext& context);

// True when parameterForm gives a form for the dialog.
bool hasParameterForm(model::ParameterDialog dialog);

// The initial values, then those read from `stored`.
Values readForm(const Form& form, std::string_view stored, std::vector<std::string>* messages);
// Refuses what OK would not allow; otherwise the form's own checks and text.
Composed writeForm(const Form& form, const Values& values, const FormContext& context);

bool holds(const When& when, const Values& values);
bool isShown(const Form& form, const Field& field, const Values& values);
bool isEnabled(const Form& form, const Field& field, const Values& values);
// OK is enabled: every required input shown and enabled is filled.
bool okAllowed(const Form& form, const Values& values, const FormContext& context);

// The comma and destination conventions are targeting/picker_texts.h.
// "r", "n", "x" to the index of "通常のｳｨﾝﾄﾞｳ", "最小化", "最大化" and back.
std::string stateIndex(std::string_view letter);
std::string stateLetter(std::string_view index);

// The message of a stored password that does not decrypt (CP932).
const std::string& undecryptableMessage();
// The message of a composed text longer than the parameter column (CP932).
const std::string& tooLongMessage();

}  // namespace quillon::ui::forms
