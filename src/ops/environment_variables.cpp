#include "ops/environment_variables.h"

#include "platform/cp932.h"

namespace quillon::ops {

void defineEnvironmentVariables(VariableTable& table, platform::System& system) {
  for (const auto& [name, value] : system.environment()) {
    if (name.empty()) continue;
    table.set("%" + cp932::fromUtf8(name) + "%", cp932::fromUtf8(value));
  }
}

}  // namespace quillon::ops
