#pragma once
// What the image dialogs `TfrmImageSearch` (a "画認識" step) and
// `TfrmImageSearchMini` (the conditions "!" and "#") show and write, without
// widgets; and the naming of the templates the region grabber makes.
// Texts are CP932.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon::recognition {

// What a recognised (or not recognised) template leads to.
struct ImageActionGroup {
  // A mouse action name, kJumpAction or kNothingAction.
  std::string action;
  int list = 0;  // 0 "最初の処理" .. 2 "最後の処理", 3 "ﾗﾍﾞﾙ指定"
  int line = 1;
  std::string label;
  int offsetX = 0, offsetY = 0;
};

// The captions of the action boxes that are not mouse actions.
extern const std::string kJumpAction;     // "指定行にｼﾞｬﾝﾌﾟ"
extern const std::string kNothingAction;  // "何もしない"

// The mouse actions the recognised group offers, in its order.
const std::vector<std::string>& imageMouseActions();
// The jump lists, in the order of the list boxes.
const std::vector<std::string>& jumpListCaptions();

inline ImageActionGroup actionGroup(std::string action) {
  ImageActionGroup group;
  group.action = std::move(action);
  return group;
}

// A composed parameter, or why it cannot be written.
struct ComposedText {
  std::optional<std::string> text;
  std::string message;
};

inline constexpr std::size_t kMaxParameterBytes = 200;
inline constexpr int kMinOffset = -999, kMaxOffset = 9999;
inline constexpr int kMaxLevel = 30;

class ImageSearchForm {
 public:
  // `condition`: the five-field condition dialog instead of the step's.
  explicit ImageSearchForm(bool condition);

  bool condition() const { return condition_; }

  // Fills the fields from a stored parameter of the dialog's field count;
  // any other text leaves the defaults.
  void load(std::string_view stored);

  std::string path;  // as shown: commas plain, placeholders kept
  bool windowTarget = false;
  std::string targetText;  // "T,title", "C,class" or "TC,title;class"
  ImageActionGroup found = actionGroup(imageMouseActions().front());
  ImageActionGroup notFound = actionGroup(kNothingAction);
  int method = 2;  // 1..3
  int level = kMaxLevel;

  // Both buttons need a template.
  bool canConfirm() const { return !path.empty(); }
  // The parameter as "設定(&O)" writes it; refused over 200 bytes or without
  // a window while "指定ｳｨﾝﾄﾞｳ内から検索(&W)" is chosen.
  ComposedText compose() const;
  // The parameter the test runs: no length limit, the path's placeholder
  // expanded by `expandPath`.
  ComposedText composeForTest(const std::function<std::string(std::string_view)>& expandPath) const;

  // A new template's size sets every offset to its centre (ties to even);
  // clearing the path sets them to 0.
  void centreOffsets(int templateWidth, int templateHeight);
  // A click on the template at (x, y) points both groups' offsets there.
  void pointAt(int x, int y);

 private:
  std::string composeWith(std::string_view path) const;
  bool condition_;
};

// Folders that stand behind "!APPDATA!" and "!PUBDOC!" in template paths.
struct PathFolders {
  std::string appData;
  std::string publicDocuments;
};

// A browsed path with the first folder it contains (application data first)
// replaced by its placeholder, every occurrence, case ignored.
std::string withPlaceholder(std::string_view path, const PathFolders& folders);
// A grabbed template's path: both replacements in turn.
std::string withPlaceholders(std::string_view path, const PathFolders& folders);
// The first placeholder the path holds, expanded back.
std::string expandPlaceholder(std::string_view path, const PathFolders& folders);

// The grabber's new template: folder + "Image" + n + ".png" with the
// smallest n from 1 whose file does not exist yet.
std::string nextTemplatePath(std::string_view folder,
                             const std::function<bool(const std::string&)>& exists);

// The dialogs' messages.
std::string messageNoWindow();
std::string messageTooLong();
std::string messageNoImageFolder(std::string_view folder);

// The region grabber's caption: before the button is pressed only the
// pointer, while dragging the start, the pointer and the size.
std::string grabberCaption(const std::optional<std::pair<int, int>>& start, int x, int y);

}  // namespace quillon::recognition
