#pragma once
// The encrypted texts of steps (the advanced step's sent text, the launch
// step's stored password): Blowfish in ECB mode over the CP932 bytes, filled
// to whole blocks, written as Base64 so that it fits a parameter field.
#include <optional>
#include <string>
#include <string_view>

namespace quillon::ops {

// The key text a site has not changed.
inline constexpr std::string_view kDefaultCipherKey = "Zephyr lantern 4417 quarry!!";

inline constexpr std::string_view kCipherKeyLengthError =
    "Blowfish: Key must be between 1 and 56 bytes";
inline constexpr std::string_view kCipherTooShortError = "Blowfish: Input not valid - too short";
// Not Base64, or not whole blocks.
inline constexpr std::string_view kCipherMalformedError = "Blowfish: Input not valid - malformed";

struct CipherResult {
  bool ok = false;
  std::string text;   // the result when ok
  std::string error;  // one of the texts above otherwise
};

// Fills the text with n bytes of value n (1-8, a whole block when it fills
// whole blocks already), encrypts each block and writes the result in Base64
// (standard alphabet, "=" at the tail).
CipherResult encryptText(std::string_view plain, std::string_view key);

// Reverses encryptText: the Base64 must decode to at least one whole block
// and nothing else; the fill is dropped as its last byte says (1-8 bytes),
// or one byte when that byte is no fill count.
CipherResult decryptText(std::string_view encoded, std::string_view key);

// Blowfish over whole 8-byte blocks, each on its own; nullopt for a key
// outside 1-56 bytes or data that are not whole blocks.
std::optional<std::string> blowfishEcb(std::string_view data, std::string_view key, bool encrypt);

}  // namespace quillon::ops
