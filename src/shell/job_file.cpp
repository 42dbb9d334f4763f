#include "shell/job_file.h"

#include "model/four_digit.h"
#include "platform/ini_document.h"
#include "platform/native_path.h"

namespace quillon::shell {
namespace {

bool flag(const platform::IniDocument& ini, std::string_view section, std::string_view key,
          bool fallback) {
  const auto number = model::parseDecimal(ini.value(section, key).value_or(""));
  return number ? *number != 0 : fallback;
}

}  // namespace

JobFile parseJobFile(std::string_view text, const std::string& folder) {
  const auto ini = platform::IniDocument::parse(text);
  JobFile job;
  const std::string name = ini.value("File", "name").value_or("");
  if (!name.empty()) {
    job.macroPath = platform::nativePath(name);
    if (!job.macroPath.starts_with('/')) job.macroPath = folder + job.macroPath;
  }
  job.repeatCount = model::parseDecimal(ini.value("Repeat", "value").value_or("")).value_or(0);
  job.autoPlay = flag(ini, "Internal", "AutoPlay", true);
  job.autoExit = flag(ini, "Internal", "AutoExit", true);
  for (int i = 1;; ++i) {
    const std::string n = std::to_string(i);
    std::string varName = ini.value("Var", "name" + n).value_or("");
    if (varName.empty()) break;
    job.variables.push_back({std::move(varName), ini.value("Var", "value" + n).value_or("")});
  }
  return job;
}

}  // namespace quillon::shell
