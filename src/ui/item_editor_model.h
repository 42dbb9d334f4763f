#pragma once
// The item editor without its widgets: a working copy of one list, the step
// being edited as field values, the rules that open and close fields, the
// checks before a line is stored, and the walk through the list. Only
// `accept` produces the list to write back. Texts are CP932.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/operation_line.h"
#include "ui/item_editor_kinds.h"

namespace quillon::ui {

// The values the controls show. Numbers are kept inside their boxes' ranges
// and texts within 200 bytes without line breaks, so a built line never
// shifts or splits.
struct ItemFields {
  std::string kindTag;
  int delay = 0;
  int x = 0;
  int y = 0;
  std::string parameter;
  bool repeatKey = false;
  int xStep = 0;
  int yStep = 0;
  std::string comment;
  bool condition = false;
  char conditionCode = '0';
  std::string conditionParameter;
  int timeout = 0;
  int commentOut = 0;  // written back as loaded
  bool responseTime = false;
  std::string pointName;
};

// Which controls are open for the current kind, list and condition.
struct FieldStates {
  bool position = false;
  bool repeatKey = false;
  bool perPassSteps = false;
  bool keyButtons = false;
  bool parameter = true;
  bool option = false;     // btnIntelli, as the kind's table row says
  bool condition = false;  // the condition box, its parameter row and time-out row
  bool conditionParameter = false;
  bool timeout = false;
  bool picker = false;  // btnMini, as the code's rule says
  bool responseTime = false;
  bool pointName = false;
};

// What the condition's "..." button opens.
enum class ConditionPicker { None, WindowList, File, FileSize, Time, Colour, Button, Image };

// The outcome of OK, previous and next: messages to show in order, and
// whether the editor went on (stored the line; for previous/next perhaps
// moved) or stays as it is.
struct EditorOutcome {
  bool stored = false;
  bool moved = false;
  std::vector<std::string> messages;
};

inline constexpr int kMaxDelay = 9999;
inline constexpr int kMinCoordinate = -999;
inline constexpr int kMaxCoordinate = 9999;

class ItemEditorModel {
 public:
  ItemEditorModel(model::ListKind list, std::vector<std::string> lines, int index,
                  KindOffered offered = {});

  model::ListKind list() const { return list_; }
  int index() const { return index_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // "最初の処理の", "繰り返し処理の" or "最後の処理の".
  std::string listName() const;
  // "項目の編集 - " + list name + line number + "行目".
  std::string caption() const;

  const ItemFields& fields() const { return fields_; }
  // The kind box's entries; a kind the step carries that the box does not
  // offer is added at the end, so that it is kept.
  const std::vector<std::string>& kindChoices() const { return kinds_; }
  // The condition box's entries (descriptions); "#" or another code the
  // step carries and the box does not offer is added at the end.
  const std::vector<std::string>& conditionChoices() const { return conditions_; }
  std::string conditionDescription() const;
  std::string conditionLabel() const;
  KindPresentation presentation() const { return presentationOf(fields_.kindTag); }
  FieldStates states() const;
  ConditionPicker picker() const;

  // Setters. Each refuses (returns false, changes nothing) a value the
  // control could not hold; texts are cut at 200 bytes on a character
  // boundary and lose CR, LF and NUL.
  bool setKind(std::string_view tag);
  bool setDelay(int delay);
  bool setX(int x);
  bool setY(int y);
  bool setXStep(int step);
  bool setYStep(int step);
  bool setTimeout(int seconds);
  void setParameter(std::string_view text);
  void setRepeatKey(bool on) { fields_.repeatKey = on; }
  void setComment(std::string_view text);
  // Switching the condition on applies the rules of its code.
  void setCondition(bool on);
  // The code of `description` ("0" for a text that is none), then its rules.
  void setConditionDescription(std::string_view description);
  void setConditionParameter(std::string_view text);
  // Refused with the returned message while the delay is above 0.
  std::optional<std::string> setResponseTime(bool on);
  void setPointName(std::string_view text);

  // OK: the checks, then the line into the working list; `lines()` is then
  // the list to write back.
  EditorOutcome accept();
  // The checks, the line into the working list, then one step back or on.
  EditorOutcome previous();
  EditorOutcome next();

  // The 850-byte line of the current fields.
  std::string buildLine() const;

  // The same cut as the setters: at most 200 bytes, whole characters, no
  // CR, LF or NUL.
  static std::string fitText(std::string_view text);

 private:
  void load();
  void applyConditionRules();
  EditorOutcome validateAndStore();
  EditorOutcome move(int step);

  model::ListKind list_;
  std::vector<std::string> lines_;
  int index_;
  KindOffered offered_;
  ItemFields fields_;
  std::vector<std::string> kinds_;
  std::vector<std::string> conditions_;
};

// The condition box's codes in their order; "A" in the Repeat list only.
std::vector<char> offeredConditionCodes(model::ListKind list);

}  // namespace quillon::ui
