#pragma once
// The INI step ("Ini   ") and the registry step ("Reg   "): values kept
// outside the macro, read into a destination or (INI only) written.
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/value_destination.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/registry.h"

namespace quillon::ops {

struct IniRegistryServices {
  platform::Files& files;
  platform::Registry& registry;
  ValueSinks& sinks;  // where "read" puts what it found
  model::FieldExpander* expander = nullptr;
};

// Nothing is reported: a missing file, key or field, or a failed write, makes
// the step do nothing (or store the default), and the macro goes on.
class IniRegistrySteps {
 public:
  explicit IniRegistrySteps(IniRegistryServices services);

  // "read,file,section,key,default[,destination]" stores the key's value, or
  // the default when the key is missing; "write,file,section,key,value"
  // writes it (the operation in any case; any other word reads). A file that
  // does not exist is neither read nor created.
  void ini(std::string_view parameter);
  // "root,key,value name,default,destination": the value as text (a DWORD in
  // signed decimal, binary data as "%.02x " per byte), the default when it is
  // missing or empty.
  void registry(std::string_view parameter);

  // The registry value as the step's text; empty when it is missing.
  static std::string valueText(const platform::RegistryValue& value);

 private:
  IniRegistryServices s_;
  platform::Profile profile_;
};

// Gives "Ini   " and "Reg   " their executors; `steps` must outlive the registry.
void registerIniRegistrySteps(ExecutorRegistry& registry, IniRegistrySteps& steps);

}  // namespace quillon::ops
