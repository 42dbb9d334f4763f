// The image, colour and capture dialogs without their widgets: what a stored
// parameter shows, what each field writes, and what they refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/field_splitter.h"
#include "platform/cp932.h"
#include "recognition/capture_form.h"
#include "recognition/colour_forms.h"
#include "recognition/image_search_form.h"
#include "support/stored_parameters.h"

namespace quillon::recognition {
namespace {

using cp932::sj;

using Stored = test_support::StoredParameter;

std::string roundTrip(const Stored& s) {
  if (s.kind == sj("画認識") || s.kind == sj("条件!")) {
    ImageSearchForm form(s.kind != sj("画認識"));
    form.load(s.stored);
    return form.compose().text.value_or("<refused>");
  }
  if (s.kind == sj("ｶﾗｰｻｰﾁ")) {
    ColourSearchForm form;
    form.load(s.stored);
    return form.compose();
  }
  if (s.kind == sj("色取得")) {
    ColourGetForm form;
    form.load(s.stored);
    return form.compose().text.value_or("<refused>");
  }
  if (s.kind == sj("条件E")) {
    ColourPickerForm form;
    form.load(s.stored);
    return form.compose();
  }
  if (s.kind == sj("ｷｬﾌﾟﾁｬ")) {
    CaptureForm form;
    form.load(s.stored);
    return form.compose().text.value_or("<refused>");
  }
  return "<unknown kind>";
}

bool isOurs(const Stored& s) {
  for (const char* kind : {"画認識", "条件!", "ｶﾗｰｻｰﾁ", "色取得", "条件E", "ｷｬﾌﾟﾁｬ"}) {
    if (s.kind == sj(kind)) return true;
  }
  return false;
}

TEST(DialogForms, StoredParametersComeBackByteForByte) {
  std::set<std::string> kinds;
  for (const Stored& s : test_support::storedParameters()) {
    if (!isOurs(s)) continue;  // the form dialogs' (ui)
    kinds.insert(s.kind);
    EXPECT_EQ(roundTrip(s), s.written) << cp932::toUtf8(s.stored);
  }
  EXPECT_EQ(kinds.size(), 6u);
}

std::string field(const std::string& text, int index) {
  const model::TDiv div(text, ',', model::TDiv::kRaw);
  return index < div.Count() ? div.Fields()[static_cast<std::size_t>(index)] : "<none>";
}

TEST(ImageSearchForm, EachInputLandsInItsField) {
  struct Case {
    const char* what;
    std::function<void(ImageSearchForm&)> change;
    int index;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"path with a comma", [](auto& f) { f.path = "/t/a,b.png"; }, 0, "/t/a!COMMA!b.png"},
      {"window by class", [](auto& f) { f.windowTarget = true, f.targetText = "C,XTerm"; }, 1, "C"},
      {"window title with a comma", [](auto& f) { f.windowTarget = true, f.targetText = "T,a,b"; },
       2, "a!COMMA!b"},
      {"mouse action", [](auto& f) { f.found.action = sj("右Drop"); }, 3, sj("右Drop")},
      {"horizontal offset", [](auto& f) { f.found.offsetX = -12; }, 4, "-12"},
      {"vertical offset", [](auto& f) { f.found.offsetY = 33; }, 5, "33"},
      {"jump list repeat",
       [](auto& f) { f.found.action = kJumpAction, f.found.list = 1, f.found.line = 9; }, 4, "2"},
      {"jump line", [](auto& f) { f.found.action = kJumpAction, f.found.line = 9; }, 5, "9"},
      {"label jump",
       [](auto& f) { f.found.action = kJumpAction, f.found.list = 3, f.found.label = "L1"; }, 4,
       "4"},
      {"nothing found: jump",
       [](auto& f) { f.notFound.action = kJumpAction, f.notFound.list = 2, f.notFound.line = 4; },
       7, "3"},
      {"nothing found: jump line",
       [](auto& f) { f.notFound.action = kJumpAction, f.notFound.line = 4; }, 8, "4"},
      {"method 1", [](auto& f) { f.method = 1, f.level = 5; }, 9, "1"},
      {"method 1 stores level 20", [](auto& f) { f.method = 1, f.level = 5; }, 10, "20"},
      {"method 3 stores the bar", [](auto& f) { f.method = 3, f.level = 5; }, 10, "5"},
  };
  for (const Case& c : cases) {
    ImageSearchForm form(false);
    form.path = "/t/x.png";
    c.change(form);
    const auto text = form.compose().text;
    ASSERT_TRUE(text) << c.what;
    EXPECT_EQ(field(*text, c.index), c.expected) << c.what;
    EXPECT_EQ(model::TDiv(*text, ',', model::TDiv::kRaw).Count(), 11) << c.what;
  }
}

TEST(ImageSearchForm, DefaultsAndTheConditionForm) {
  ImageSearchForm step(false);
  step.path = "/t/x.png";
  EXPECT_EQ(step.compose().text, "/t/x.png,S,," + sj("左ｸﾘｯｸ") + ",0,0,N,,,2,20");
  ImageSearchForm condition(true);
  condition.path = "/t/x.png";
  condition.method = 3;
  EXPECT_EQ(condition.compose().text, "/t/x.png,S,,3,30");
  // A step's text is not a condition's, and the reverse: defaults stay.
  condition.load("/t/y.png,S,," + sj("左ｸﾘｯｸ") + ",0,0,N,,,2,20");
  EXPECT_EQ(condition.path, "/t/x.png");
  step.load("/t/y.png,S,,3,30");
  EXPECT_EQ(step.path, "/t/x.png");
}

TEST(ImageSearchForm, RefusesWhatTheStepCouldNotRun) {
  ImageSearchForm form(true);
  form.windowTarget = true;
  form.path = "/t/x.png";
  EXPECT_EQ(form.compose().message, sj("対象となるｳｨﾝﾄﾞｳを指定してください。"));
  EXPECT_FALSE(form.compose().text);

  // 200 bytes pass, 201 are refused; the test button has no limit.
  form.windowTarget = false;
  const std::size_t rest = std::string(",S,,2,20").size();
  form.path = std::string(200 - rest, 'p');
  EXPECT_EQ(form.compose().text->size(), 200u);
  form.path += "p";
  EXPECT_FALSE(form.compose().text);
  EXPECT_EQ(form.compose().message,
            sj("設定文字数をｵｰﾊﾞｰしました。\r\n\r\nﾊﾟｽ名かｳｨﾝﾄﾞｳﾀｲﾄﾙ名を短くしてください。"));
  EXPECT_TRUE(form.composeForTest({}).text);
}

TEST(ImageSearchForm, OffsetsFollowTheTemplate) {
  ImageSearchForm form(false);
  form.path = "/t/x.png";
  form.centreOffsets(5, 7);  // ties to even
  EXPECT_EQ(form.found.offsetX, 2);
  EXPECT_EQ(form.notFound.offsetY, 4);
  form.pointAt(3, 1);
  EXPECT_EQ(form.found.offsetX, 3);
  EXPECT_EQ(form.notFound.offsetY, 1);
  form.path.clear();
  form.centreOffsets(5, 7);
  EXPECT_EQ(form.found.offsetX, 0);
}

TEST(ImageSearchForm, PathPlaceholders) {
  const PathFolders folders{"/home/u/.config", "/srv/Public"};
  EXPECT_EQ(withPlaceholder("/HOME/u/.config/Data/a.png", folders), "!APPDATA!/Data/a.png");
  EXPECT_EQ(withPlaceholder("/srv/public/a.png", folders), "!PUBDOC!/a.png");
  EXPECT_EQ(withPlaceholder("/tmp/a.png", folders), "/tmp/a.png");
  EXPECT_EQ(withPlaceholders("/home/u/.config/x/srv/Public/a.png", folders),
            "!APPDATA!/x!PUBDOC!/a.png");
  EXPECT_EQ(expandPlaceholder("!appdata!/a.png", folders), "/home/u/.config/a.png");
  EXPECT_EQ(expandPlaceholder("!PUBDOC!/a.png", folders), "/srv/Public/a.png");
  // A folder whose name ends in a two-byte character whose second byte is a
  // letter is not matched inside another character.
  const PathFolders japanese{"/" + sj("ソ"), "/none"};
  EXPECT_EQ(withPlaceholder("/" + sj("ソ") + "/a", japanese), "!APPDATA!/a");
}

TEST(ImageSearchForm, GrabberTakesTheFirstFreeName) {
  const std::set<std::string> taken = {"/d/Image1.png", "/d/Image2.png", "/d/Image4.png"};
  const auto exists = [&](const std::string& p) { return taken.contains(p); };
  EXPECT_EQ(nextTemplatePath("/d/", exists), "/d/Image3.png");
  EXPECT_EQ(nextTemplatePath("/e", exists), "/e/Image1.png");
}

TEST(ColourSearchForm, FieldsAndDefaults) {
  ColourSearchForm form;
  EXPECT_FALSE(form.canConfirm());
  // Eleven fields are too few: the defaults stay.
  form.load("1,2,3,4,FF0000," + sj("左ｸﾘｯｸ") + ",,," + sj("何もしない") + ",,");
  EXPECT_TRUE(form.colour.empty());
  form.left = "!-3";
  form.top = "0";
  form.right = "!10";
  form.bottom = "20";
  form.colour = "A0B0C0";
  form.found = {kJumpAction, 3, 1, "a,b"};
  form.matchNumber = 0;
  EXPECT_EQ(form.compose(), "!-3,0,!10,20,A0B0C0," + kJumpAction + "," + sj("ﾗﾍﾞﾙ指定") +
                                ",a!COMMA!b," + sj("何もしない") + ",,,0");
  EXPECT_FALSE(form.fixedArea());
  form.left = "10";
  form.right = "10";
  EXPECT_EQ(form.fixedArea(), (platform::Rect{10, 0, 1, 21}));
}

TEST(ColourForms, ColourTextsAndTheMagnifier) {
  EXPECT_EQ(colourText({255, 0, 16}), "FF0010");
  EXPECT_EQ(colourOf("ff0010"), (platform::Rgb{255, 0, 16}));
  EXPECT_FALSE(colourOf("#FF0000"));
  EXPECT_EQ(inverse({255, 0, 16}), (platform::Rgb{0, 255, 239}));
  // The centre of the 160 x 160 picture is the point sampled last.
  EXPECT_EQ(magnifiedPoint({100, 50}, 80, 80), (platform::Point{100, 50}));
  EXPECT_EQ(magnifiedPoint({100, 50}, 0, 159), (platform::Point{80, 69}));
}

TEST(ColourPickerForm, StoredPointIsSampledAgain) {
  ColourPickerForm form;
  form.load("00ff00");
  EXPECT_EQ(form.colour, "00ff00");
  EXPECT_FALSE(form.samplePoint);
  EXPECT_EQ(form.compose(), "00ff00");

  ColourPickerForm at;
  at.load("FF0000,100,200");
  ASSERT_EQ(at.samplePoint, (platform::Point{100, 200}));
  at.sampled(*at.samplePoint, {0, 0, 255});
  EXPECT_EQ(at.compose(), "0000FF,100,200");
  at.withPoint = false;
  EXPECT_EQ(at.compose(), "0000FF");
}

TEST(ColourGetForm, DestinationRules) {
  struct Case {
    std::string typed;
    std::optional<std::string> written;
  };
  const std::vector<Case> cases = {
      {"total", "3,4,$total$"}, {"$a", "3,4,$a$"},     {"b$", "3,4,$b$"},
      {"!CLIP!", "3,4,!CLIP!"}, {"a,b", std::nullopt},
  };
  for (const Case& c : cases) {
    ColourGetForm form;
    form.x = 3;
    form.y = 4;
    form.destination = c.typed;
    EXPECT_EQ(form.compose().text, c.written) << c.typed;
  }
  ColourGetForm form;
  form.destination = "a,b";
  EXPECT_EQ(form.compose().message, sj("保存先にｶﾝﾏを指定することはできません。\r\n"));
  form.load("x,12,$v$");
  EXPECT_EQ(form.x, 0);
  EXPECT_EQ(form.y, 12);
  EXPECT_EQ(form.destination, "$v$");
}

TEST(CaptureForm, ComposesEachChoice) {
  CaptureForm form;
  form.area = CaptureArea::Rectangle;
  form.left = 5;
  form.right = 5;
  form.bottom = 9;
  EXPECT_EQ(form.compose().message,
            sj("範囲の選択が間違っています。「終点>始点」で設定してください。\r\n"));
  form.right = 6;
  form.toFile = true;
  form.path = "/t/a,b.BMP";
  form.depth = 2;
  EXPECT_EQ(form.compose().text, sj("範囲指定;5;0;6;9,なし,/t/a!COMMA!b.BMP,,8"));
  form.path = "/t/c.JPG";
  form.timeStamp = true;
  form.quality = 40;
  EXPECT_EQ(form.compose().text, sj("範囲指定;5;0;6;9,なし,/t/c.JPG,日時,40"));
  // The time stamp only goes with a file.
  form.toFile = false;
  form.area = CaptureArea::ActiveWindow;
  form.cursor = true;
  EXPECT_EQ(form.compose().text, sj("ｳｲﾝﾄﾞｳ,あり,ｸﾘｯﾌﾟﾎﾞｰﾄﾞ,,8"));
}

TEST(CaptureForm, ShortAndOddStoredTexts) {
  CaptureForm form;
  form.load(sj("範囲指定;1;2,なし"));
  EXPECT_EQ(form.area, CaptureArea::Rectangle);
  EXPECT_EQ(form.right, 0);
  EXPECT_FALSE(form.toFile);
  form.load(sj("ｳｲﾝﾄﾞｳ,なし,/t/x.bmp,,4"));
  EXPECT_EQ(form.area, CaptureArea::ActiveWindow);
  EXPECT_EQ(form.depth, 0);  // 4 bits is not offered
  EXPECT_TRUE(form.toFile);
}

}  // namespace
}  // namespace quillon::recognition

namespace quillon::recognition {
namespace {

TEST(RegionGrabber, CaptionBeforeAndWhileDragging) {
  EXPECT_EQ(grabberCaption(std::nullopt, 7, 1234),
            cp932::sj("指定範囲：(0007,1234)→(0000,0000)  幅：0000 高さ：0000"));
  EXPECT_EQ(grabberCaption(std::pair{10, 20}, 110, 70),
            cp932::sj("指定範囲：(0010,0020)→(0110,0070)  幅：0100 高さ：0050"));
}

}  // namespace
}  // namespace quillon::recognition
