#include "ops/text_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"

namespace quillon::ops {
namespace {

std::string fromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

// Eric Young's published Blowfish test vectors: key, clear text, cipher text.
TEST(Blowfish, PublishedEcbVectors) {
  struct Vector {
    const char* key;
    const char* clear;
    const char* cipher;
  };
  const std::vector<Vector> vectors = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
      {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
      {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
      // The key lengths 1, 2, 3, 8 and 24 bytes of the set_key data.
      {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
      {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
      {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
      {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
      {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(blowfishEcb(fromHex(v.clear), fromHex(v.key), true), fromHex(v.cipher)) << v.key;
    EXPECT_EQ(blowfishEcb(fromHex(v.cipher), fromHex(v.key), false), fromHex(v.clear)) << v.key;
  }
  // ECB: equal blocks encrypt alike.
  const std::string twice = fromHex("FEDCBA9876543210FEDCBA9876543210");
  EXPECT_EQ(blowfishEcb(twice, fromHex("F0"), true), fromHex("F9AD597C49DB005EF9AD597C49DB005E"));
  EXPECT_FALSE(blowfishEcb("1234567", "key", true));
  EXPECT_FALSE(blowfishEcb("12345678", "", true));
  EXPECT_FALSE(blowfishEcb("12345678", std::string(57, 'k'), true));
  EXPECT_TRUE(blowfishEcb("12345678", std::string(56, 'k'), true));
}

TEST(TextCipher, RoundTripsEveryLengthWithAFillOfOneToEightBytes) {
  const std::string key(kDefaultCipherKey);
  const std::string text = cp932::sj("ﾊﾟｽﾜｰﾄﾞは秘密, 1234!$x$");
  for (std::size_t length = 0; length <= text.size(); ++length) {
    const std::string plain = text.substr(0, length);
    const CipherResult encrypted = encryptText(plain, key);
    ASSERT_TRUE(encrypted.ok);
    // Whole blocks, a whole block of fill when the text fills whole blocks.
    const std::size_t blocks = length / 8 + 1;
    EXPECT_EQ(encrypted.text.size(), (blocks * 8 + 2) / 3 * 4) << length;
    EXPECT_EQ(encrypted.text.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const CipherResult decrypted = decryptText(encrypted.text, key);
    ASSERT_TRUE(decrypted.ok) << decrypted.error;
    EXPECT_EQ(decrypted.text, plain);
    EXPECT_NE(decryptText(encrypted.text, "another key").text, plain);
  }
}

std::string base64(std::string_view data) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    unsigned bits = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) bits |= static_cast<unsigned char>(data[i + 1]) << 8;
    if (i + 2 < data.size()) bits |= static_cast<unsigned char>(data[i + 2]);
    for (std::size_t k = 0; k < 4; ++k) {
      out += i + k <= data.size() ? kAlphabet[(bits >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return out;
}

TEST(TextCipher, AByteThatIsNoFillCountIsDroppedAlone) {
  const std::string key = "k";
  struct Case {
    std::string block;
    std::string plain;
  };
  const std::vector<Case> cases = {
      {std::string("abcdefg\x03", 8), "abcde"},   {std::string("abcdefg\x08", 8), ""},
      {std::string("abcdefg\x00", 8), "abcdefg"}, {std::string("abcdefg\x09", 8), "abcdefg"},
      {std::string("abcdefgh", 8), "abcdefg"},
  };
  for (const Case& c : cases) {
    const CipherResult decrypted = decryptText(base64(*blowfishEcb(c.block, key, true)), key);
    ASSERT_TRUE(decrypted.ok) << decrypted.error;
    EXPECT_EQ(decrypted.text, c.plain);
  }
  // The encoding is the standard one.
  EXPECT_EQ(encryptText("abc", key).text,
            base64(*blowfishEcb("abc\x05\x05\x05\x05\x05", key, true)));
}

TEST(TextCipher, RefusesWhatItCannotDecrypt) {
  const std::string key(kDefaultCipherKey);
  struct Case {
    std::string encoded;
    std::string key;
    std::string_view error;
  };
  const std::string good = encryptText("secret", key).text;
  const std::vector<Case> cases = {
      {"", key, kCipherTooShortError},
      {"QUJDREVGRw==", key, kCipherTooShortError},   // 7 bytes
      {"QUJDREVGR0hJ", key, kCipherMalformedError},  // 9 bytes
      {"$$$$", key, kCipherMalformedError},
      {good.substr(0, good.size() - 1), key, kCipherMalformedError},
      {good, "", kCipherKeyLengthError},
      {good, std::string(57, 'k'), kCipherKeyLengthError},
  };
  for (const Case& c : cases) {
    const CipherResult result = decryptText(c.encoded, c.key);
    EXPECT_FALSE(result.ok) << c.encoded;
    EXPECT_EQ(result.error, c.error) << c.encoded;
    EXPECT_TRUE(result.text.empty()) << c.encoded;
  }
  EXPECT_EQ(encryptText("x", "").error, kCipherKeyLengthError);
  EXPECT_EQ(encryptText("x", std::string(57, 'k')).error, kCipherKeyLengthError);
}

}  // namespace
}  // namespace quillon::ops
