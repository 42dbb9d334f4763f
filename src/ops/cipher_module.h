#pragma once
// Blowfish and Base64 (libnettle) are the cipher module, loaded by the first
// encrypted text: most macros have none.
#include "ops/text_cipher.h"

#define QUILLON_CIPHER_MODULE_ENTRY quillon_cipher_module

namespace quillon::ops {

inline constexpr const char* kCipherModuleFile = "libquillon_cipher.so";

struct CipherFunctions {
  CipherResult (*encryptText)(std::string_view plain, std::string_view key);
  CipherResult (*decryptText)(std::string_view encoded, std::string_view key);
  std::optional<std::string> (*blowfishEcb)(std::string_view data, std::string_view key,
                                            bool encrypt);
};

using CipherModuleEntry = const CipherFunctions* (*)();

}  // namespace quillon::ops
