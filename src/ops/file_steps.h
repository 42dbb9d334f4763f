#pragma once
// The file steps: copy, move, delete and rename files and folders, create
// folders and empty files, write, read and count the lines of text files,
// count and list the files of a folder.
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/step_executors.h"
#include "ops/value_destination.h"
#include "platform/files.h"

namespace quillon::ops {

struct FileStepServices {
  platform::Files& files;
  ValueSinks& sinks;  // store result: "!CLIP!", a variable, or nothing
  model::FieldExpander* expander = nullptr;
};

// "Ｆｺﾋﾟｰ", "Ｆ移動", "Ｆ削除", "Ｆﾘﾈｰﾑ", "Ｆ作成", "Ｆ新規", "Ｆ書込", "Ｆ読込"
// and "Ｆ行数" with their parameter. Copy, move, delete and rename hold the
// running list through `player` while they work. Failures do nothing.
void runFileOperation(std::string_view kindTag, std::string_view parameter,
                      FileStepServices& services, PlayerServices& player);
// "ﾌｧｲﾙ数": folder, "True" for subfolders, destination ("!CLIP!" or "$name$").
void runFileCount(std::string_view parameter, FileStepServices& services);
// "Ｆ列挙": the same fields; stores the paths, each followed by CR LF.
void runFileList(std::string_view parameter, FileStepServices& services);

// Registers all of the above. `services` must outlive the registry's use.
void registerFileSteps(ExecutorRegistry& registry, FileStepServices& services);

}  // namespace quillon::ops
