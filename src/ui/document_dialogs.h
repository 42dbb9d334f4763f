#pragma once
// The dialogs the document commands show. The window gives Qt dialogs; tests
// give scripted answers.
#include <optional>
#include <string>

namespace quillon::ui {

enum class SaveAnswer { Yes, No, Cancel };

class DocumentDialogs {
 public:
  virtual ~DocumentDialogs() = default;
  // "ﾌｧｲﾙや設定が更新されています。ｾｰﾌﾞしますか?" with Yes, No and, when
  // `withCancel`, Cancel.
  virtual SaveAnswer askSave(bool withCancel) = 0;
  // The open and save dialogs with the macro filter; native paths, nullopt
  // when cancelled. `proposedName` is a file name or a full path.
  virtual std::optional<std::string> chooseOpenPath(const std::string& initialFolder) = 0;
  virtual std::optional<std::string> chooseSavePath(const std::string& initialFolder,
                                                    const std::string& proposedName) = 0;
  // A warning box with a CP932 text.
  virtual void warn(const std::string& message) = 0;
  // A Yes/No question with a CP932 text; true for Yes.
  virtual bool askYesNo(const std::string& message) = 0;
};

}  // namespace quillon::ui
