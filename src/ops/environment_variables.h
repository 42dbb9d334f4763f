#pragma once
#include "ops/variable_table.h"
#include "platform/system.h"

namespace quillon::ops {

// Defines one variable per environment variable of the process, named
// "%NAME%", its value converted to CP932. Entries without a name are skipped.
void defineEnvironmentVariables(VariableTable& table, platform::System& system);

}  // namespace quillon::ops
