#include "recognition/capture.h"

#include <cctype>
#include <optional>
#include <string>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "platform/cp932.h"
#include "platform/native_path.h"
#include "recognition/bmp_writer.h"
#include "recognition/capture_file_name.h"
#include "recognition/jpeg_writer.h"

namespace quillon::recognition {
namespace {

// Qualities of 100 and above (and no quality at all) get the writer's own.
constexpr int kBestQuality = 100;
constexpr int kDefaultJpegQuality = 90;
// The captured pixels as they are: what "the screen's own format" means here.
constexpr int kOwnFormatBits = 32;

constexpr std::size_t kRectangleParts = 5;

const std::string& desktopWord() {
  static const std::string word = cp932::sj("ﾃﾞｽｸﾄｯﾌﾟ");
  return word;
}
const std::string& rectangleWord() {
  static const std::string word = cp932::sj("範囲指定");
  return word;
}
const std::string& cursorOnWord() {
  static const std::string word = cp932::sj("あり");
  return word;
}
const std::string& clipboardWord() {
  static const std::string word = cp932::sj("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  return word;
}

bool isJpegPath(std::string_view path) {
  if (path.size() < 4) return false;
  std::string extension(path.substr(path.size() - 4));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".jpg";
}

int numberOrZero(const std::string& text) {
  return model::parseDecimal(text).value_or(0);
}

}  // namespace

void CaptureStep::execute(std::string_view parameter) {
  const model::TDiv split(parameter, ',', model::TDiv::kExpandAll, services_.expander);
  const model::TArrStr& fields = split.Fields();
  const std::string& what = fields[0];
  const bool withCursor = fields.size() > 1 && fields[1] == cursorOnWord();
  const std::string destination = fields.size() > 2 ? fields[2] : std::string();
  const bool toClipboard = destination == clipboardWord();
  const std::string path = toClipboard ? std::string() : platform::nativePath(destination);
  const bool jpeg = isJpegPath(path);

  std::optional<int> depthOrQuality;
  if (fields.size() > 4) depthOrQuality = model::parseDecimal(fields[4]);

  std::optional<platform::Image> picture;
  if (what.starts_with(rectangleWord())) {
    const model::TDiv parts(what, ';', model::TDiv::kRaw);
    if (parts.Fields().size() >= kRectangleParts) {
      const model::TArrStr& p = parts.Fields();
      rectangle_ = {numberOrZero(p[1]), numberOrZero(p[2]), numberOrZero(p[3]), numberOrZero(p[4])};
    }
    picture = captureEdges(services_.screen, rectangle_, withCursor);
  } else if (what == desktopWord()) {
    picture = captureWholeScreen(services_.screen, withCursor);
  } else {
    picture = captureActiveWindow(services_.screen, services_.windows, withCursor);
  }
  if (!picture) return;

  if (toClipboard) {
    if (services_.clipboard) services_.clipboard->setImage(*picture);
    return;
  }
  const auto name =
      captureFileName(services_.files, path, parseCaptureNaming(fields.size() > 3 ? fields[3] : ""),
                      services_.timers.localNow());
  if (!name) return;

  std::optional<std::string> bytes;
  if (jpeg) {
    const int quality = depthOrQuality && *depthOrQuality > 0 ? *depthOrQuality : kBestQuality;
    bytes = encodeJpeg(*picture, quality < kBestQuality ? quality : kDefaultJpegQuality);
  } else {
    const int bits =
        depthOrQuality && isBmpDepth(*depthOrQuality) ? *depthOrQuality : kOwnFormatBits;
    bytes = encodeBmp(*picture, bits);
  }
  if (bytes) (void)services_.files.writeAtomically(*name, *bytes);
}

}  // namespace quillon::recognition
