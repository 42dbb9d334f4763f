// The texts of encrypted steps through libnettle, as the cipher module.
#include <nettle/base64.h>
#include <nettle/blowfish.h>

#include <algorithm>
#include <cstdint>

#include "ops/cipher_module.h"

namespace quillon::ops {
namespace {

constexpr std::size_t kBlock = BLOWFISH_BLOCK_SIZE;
constexpr std::size_t kMaxKeyBytes = 56;

bool keyFits(std::string_view key) {
  return !key.empty() && key.size() <= kMaxKeyBytes;
}

const std::uint8_t* bytes(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

std::uint8_t* bytes(std::string& text) {
  return reinterpret_cast<std::uint8_t*>(text.data());
}

CipherResult failure(std::string_view error) {
  return {false, {}, std::string(error)};
}

std::optional<std::string> fromBase64(std::string_view encoded) {
  std::string decoded(BASE64_DECODE_LENGTH(encoded.size()), '\0');
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::size_t length = decoded.size();
  if (!base64_decode_update(&ctx, &length, bytes(decoded), encoded.size(), encoded.data()) ||
      !base64_decode_final(&ctx)) {
    return std::nullopt;
  }
  decoded.resize(length);
  return decoded;
}

std::string toBase64(std::string_view data) {
  std::string encoded(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  base64_encode_raw(encoded.data(), data.size(), bytes(data));
  return encoded;
}

}  // namespace

std::optional<std::string> blowfishEcb(std::string_view data, std::string_view key, bool encrypt) {
  if (!keyFits(key) || data.size() % kBlock != 0) return std::nullopt;
  blowfish_ctx ctx;
  // A weak key (one in a few billion) only makes the return value 0; the
  // schedule is complete, and a site's key text must work whatever it is.
  static_cast<void>(blowfish_set_key(&ctx, key.size(), bytes(key)));
  std::string out(data.size(), '\0');
  // ECB: each block on its own, so one call over all of them.
  if (encrypt) {
    blowfish_encrypt(&ctx, data.size(), bytes(out), bytes(data));
  } else {
    blowfish_decrypt(&ctx, data.size(), bytes(out), bytes(data));
  }
  return out;
}

CipherResult encryptText(std::string_view plain, std::string_view key) {
  if (!keyFits(key)) return failure(kCipherKeyLengthError);
  const std::size_t fill = kBlock - plain.size() % kBlock;
  std::string padded(plain);
  padded.append(fill, static_cast<char>(fill));
  const auto encrypted = blowfishEcb(padded, key, true);
  std::fill(padded.begin(), padded.end(), '\0');
  return {true, toBase64(*encrypted), {}};
}

CipherResult decryptText(std::string_view encoded, std::string_view key) {
  if (!keyFits(key)) return failure(kCipherKeyLengthError);
  const auto data = fromBase64(encoded);
  if (data && data->size() < kBlock) return failure(kCipherTooShortError);
  if (!data || data->size() % kBlock != 0) return failure(kCipherMalformedError);
  auto plain = blowfishEcb(*data, key, false);
  const auto last = static_cast<unsigned char>(plain->back());
  plain->resize(plain->size() - (last >= 1 && last <= kBlock ? last : 1));
  return {true, std::move(*plain), {}};
}

}  // namespace quillon::ops

extern "C" __attribute__((visibility("default"))) const quillon::ops::CipherFunctions*
QUILLON_CIPHER_MODULE_ENTRY() {
  static const quillon::ops::CipherFunctions functions{
      quillon::ops::encryptText, quillon::ops::decryptText, quillon::ops::blowfishEcb};
  return &functions;
}
