#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_line.h"

namespace quillon::shell {

// A job file ("-m"): an INI text naming the macro to run and how.
struct JobFile {
  std::string macroPath;  // [File] name as a native path, made absolute against the job's folder
  int repeatCount = 0;    // [Repeat] value; used when greater than 0
  bool autoPlay = true;   // [Internal] AutoPlay: force play at launch
  bool autoExit = true;   // [Internal] AutoExit: force close at the end of play
  std::vector<VariablePair> variables;  // [Var] name1/value1, ... up to the first empty nameN
};

// `text` is the file's CP932 content, `folder` the job file's folder (native,
// ending with "/"). Missing or malformed keys give the defaults above.
JobFile parseJobFile(std::string_view text, const std::string& folder);

}  // namespace quillon::shell
