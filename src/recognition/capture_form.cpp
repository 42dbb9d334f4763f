#include "recognition/capture_form.h"

#include <array>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "platform/cp932.h"
#include "targeting/picker_texts.h"

namespace quillon::recognition {
namespace {

constexpr std::array<int, 7> kDepthBits = {0, 1, 8, 15, 16, 24, 32};

int intOr(std::string_view text, int fallback) {
  return model::parseDecimal(text).value_or(fallback);
}

bool isJpeg(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ext(path.substr(path.size() - 4));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".jpg";
}

}  // namespace

const std::vector<std::string>& captureDepthCaptions() {
  static const std::vector<std::string> captions = {cp932::sj("スクリーンの色数にあわせる"),
                                                    cp932::sj("1 bit (モノクロ)"),
                                                    cp932::sj("8 bit (256色)"),
                                                    "15 bit",
                                                    "16 bit",
                                                    "24 bit",
                                                    "32 bit"};
  return captions;
}

void CaptureForm::load(std::string_view stored) {
  if (stored.empty()) return;
  const model::TDiv div(stored, ',', model::TDiv::kRaw);
  const model::TArrStr& f = div.Fields();
  static const std::string rectangle = cp932::sj("範囲指定");
  static const std::string desktop = cp932::sj("ﾃﾞｽｸﾄｯﾌﾟ");
  if (f[0].compare(0, rectangle.size(), rectangle) == 0) {
    area = CaptureArea::Rectangle;
    const model::TDiv parts(f[0], ';', model::TDiv::kRaw);
    const model::TArrStr& p = parts.Fields();
    if (p.size() >= 5) {
      left = intOr(p[1], 0);
      top = intOr(p[2], 0);
      right = intOr(p[3], 0);
      bottom = intOr(p[4], 0);
    }
  } else if (f[0] == desktop) {
    area = CaptureArea::Desktop;
  } else {
    area = CaptureArea::ActiveWindow;
  }
  cursor = f.size() > 1 && f[1] == cp932::sj("あり");
  if (f.size() > 2) {
    toFile = f[2] != cp932::sj("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
    if (toFile) path = targeting::unescapeCommas(f[2]);
  }
  timeStamp = f.size() > 3 && f[3] == cp932::sj("日時");
  if (f.size() > 4) {
    // A JPEG's quality comes back too, so that OK does not lose it.
    if (toFile && isJpeg(f[2])) {
      if (const auto q = model::parseDecimal(f[4]); q && *q >= 1 && *q <= kMaxQuality) {
        quality = *q;
      }
    } else {
      depth = 0;
      for (std::size_t i = 1; i < kDepthBits.size(); ++i) {
        if (f[4] == std::to_string(kDepthBits[i])) depth = static_cast<int>(i);
      }
    }
  }
}

ComposedText CaptureForm::compose() const {
  std::string text;
  switch (area) {
    case CaptureArea::Desktop:
      text = cp932::sj("ﾃﾞｽｸﾄｯﾌﾟ");
      break;
    case CaptureArea::ActiveWindow:
      text = cp932::sj("ｳｲﾝﾄﾞｳ");
      break;
    case CaptureArea::Rectangle:
      if (left >= right || top >= bottom) {
        return {std::nullopt,
                cp932::sj("範囲の選択が間違っています。「終点>始点」で設定してください。\r\n")};
      }
      text = cp932::sj("範囲指定") + ";" + std::to_string(left) + ";" + std::to_string(top) + ";" +
             std::to_string(right) + ";" + std::to_string(bottom);
      break;
  }
  text += "," + cp932::sj(cursor ? "あり" : "なし") + ",";
  const std::string destination = toFile ? targeting::escapeCommas(path) : cp932::sj("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ");
  text += destination;
  text += toFile && timeStamp ? "," + cp932::sj("日時") : std::string(",");
  if (isJpeg(destination)) {
    text += "," + std::to_string(quality);
  } else if (depth > 0 && depth < static_cast<int>(kDepthBits.size())) {
    text += "," + std::to_string(kDepthBits[static_cast<std::size_t>(depth)]);
  }
  return {std::move(text), {}};
}

}  // namespace quillon::recognition
