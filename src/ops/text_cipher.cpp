// The program's cipher goes through the cipher module.
#include "ops/cipher_module.h"
#include "platform/modules.h"

namespace quillon::ops {
namespace {

const CipherFunctions* module(std::string& why) {
  static std::string error;
  static const CipherFunctions* const functions = [] {
    const auto entry = platform::moduleFunction<CipherModuleEntry>(
        kCipherModuleFile, QUILLON_STRINGIFY(QUILLON_CIPHER_MODULE_ENTRY), error);
    return entry ? entry() : nullptr;
  }();
  if (!functions) why = "the cipher module cannot be loaded: " + error;
  return functions;
}

}  // namespace

CipherResult encryptText(std::string_view plain, std::string_view key) {
  std::string why;
  const CipherFunctions* functions = module(why);
  return functions ? functions->encryptText(plain, key) : CipherResult{false, {}, why};
}

CipherResult decryptText(std::string_view encoded, std::string_view key) {
  std::string why;
  const CipherFunctions* functions = module(why);
  return functions ? functions->decryptText(encoded, key) : CipherResult{false, {}, why};
}

std::optional<std::string> blowfishEcb(std::string_view data, std::string_view key, bool encrypt) {
  std::string why;
  const CipherFunctions* functions = module(why);
  return functions ? functions->blowfishEcb(data, key, encrypt) : std::nullopt;
}

}  // namespace quillon::ops
