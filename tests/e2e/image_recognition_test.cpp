// Image recognition on the real screen: templates cut from a capture of a
// running xterm are found again, on the whole screen and in the window, and
// the search reports what the plain search reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <optional>
#include <string>

#include "ops/variable_table.h"
#include "platform/posix/posix_files.h"
#include "recognition/image_step.h"
#include "recognition/template_match_exhaustive.h"
#include "recognition/template_match_fast.h"
#include "recognition/template_match_images.h"
// Last: these bring in Xlib.
#include "platform/x11/x11_screen.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using recognition::MatchMethod;

class ImageRecognitionTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    screen = std::make_unique<platform::X11Screen>(connection);
    windows = std::make_unique<platform::X11Windows>(connection);
    title = uniqueName("recognise");
    terminal = std::make_unique<Child>(
        std::vector<std::string>{"xterm", "-T", title, "-geometry", "70x16+240+180", "-e", "sh",
                                 "-c", "echo Quillon recognition; ls -la /usr; sleep 60"});
    window = shownWindow(*windows, title, kProgramStart);
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(windows->forceForeground(window->id, true));
    // The listing is drawn once the shell has run.
    std::this_thread::sleep_for(1500ms);
    folder = ::testing::TempDir() + uniqueName("templates");
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
    terminal.reset();
    DesktopTest::TearDown();
  }

  // A piece of the screen as it is now, saved as a PNG template.
  std::string cutTemplate(cv::Rect area) {
    const auto shot = screen->captureScreen();
    EXPECT_TRUE(shot);
    const cv::Mat pixels = recognition::captureToMat(*shot)(area).clone();
    const std::string path = folder + "/" + uniqueName("t") + ".png";
    cv::imwrite(path, pixels);
    return path;
  }

  std::unique_ptr<platform::X11Screen> screen;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<Child> terminal;
  std::optional<platform::WindowInfo> window;
  std::string title, folder;
  platform::PosixFiles files;
  ops::VariableTable variables;
};

TEST_F(ImageRecognitionTest, TemplatesCutFromTheTerminalAreFoundWhereTheyWere) {
  recognition::ImageRecogniser recogniser({*screen, *windows, files, variables});
  // Text of the listing, and the window's top-left corner with its frame.
  const cv::Rect text(window->left + 20, window->top + 40, 200, 100);
  const cv::Rect corner(window->left + 2, window->top + 2, 32, 32);
  for (const cv::Rect& area : {text, corner}) {
    const std::string path = cutTemplate(area);
    for (int selector : {1, 2, 3}) {
      const auto onScreen = recogniser.recognise(path, "S", "", selector, 20);
      EXPECT_TRUE(onScreen.recognised) << selector << " " << area;
      EXPECT_EQ(onScreen.match.x, area.x) << selector;
      EXPECT_EQ(onScreen.match.y, area.y) << selector;
      const auto inWindow = recogniser.recognise(path, "T", title, selector, 20);
      EXPECT_TRUE(inWindow.recognised) << selector << " " << area;
      EXPECT_EQ(inWindow.match.x, area.x) << selector;
      EXPECT_EQ(inWindow.match.y, area.y) << selector;
    }
    EXPECT_EQ(recogniser.test(path + ",S,,2,20"), recognition::ImageTestResult::Recognised);
  }
}

TEST_F(ImageRecognitionTest, LevelsDecideAndAbsentOrMissingTemplatesAreNotRecognised) {
  recognition::ImageRecogniser recogniser({*screen, *windows, files, variables});
  const cv::Rect area(window->left + 20, window->top + 40, 200, 100);
  const std::string exact = cutTemplate(area);
  // The same piece with noise: still found there, but no longer perfectly.
  cv::Mat noisy = cv::imread(exact), noise(noisy.size(), CV_8UC3);
  cv::theRNG().state = 7;
  cv::randu(noise, 0, 60);
  noisy += noise;
  const std::string noisyPath = folder + "/noisy.png";
  cv::imwrite(noisyPath, noisy);
  // Something the screen does not show.
  cv::Mat absent(64, 64, CV_8UC3);
  cv::randu(absent, 0, 256);
  const std::string absentPath = folder + "/absent.png";
  cv::imwrite(absentPath, absent);

  const auto perfect = recogniser.recognise(exact, "S", "", 3, 30);
  EXPECT_EQ(perfect.match.score, 30);
  const auto near = recogniser.recognise(noisyPath, "S", "", 3, 1);
  EXPECT_EQ(near.match.x, area.x);
  EXPECT_EQ(near.match.y, area.y);
  EXPECT_GT(near.match.score, 0);
  EXPECT_LT(near.match.score, 30);
  for (int level : {1, 10, 20, 25, 29, 30}) {
    EXPECT_EQ(recogniser.recognise(noisyPath, "S", "", 3, level).recognised,
              near.match.score >= level)
        << level;
  }
  for (int selector : {1, 2, 3}) {
    EXPECT_FALSE(recogniser.recognise(absentPath, "S", "", selector, 20).recognised) << selector;
  }
  EXPECT_EQ(recogniser.test(absentPath + ",S,,3,20"), recognition::ImageTestResult::NotRecognised);
  EXPECT_EQ(recogniser.test(folder + "/gone.png,S,,2,20"),
            recognition::ImageTestResult::TemplateMissing);
  const ops::THensu* code = variables.find("!ERROR_CODE!");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->value, "ERROR_FILE_NOT_FOUND");
}

TEST_F(ImageRecognitionTest, SearchOfTheRealScreenReportsWhatThePlainSearchReports) {
  const auto shot = screen->captureScreen();
  ASSERT_TRUE(shot);
  const cv::Mat capture = recognition::captureToMat(*shot);
  recognition::TemplateSearch search;
  for (const cv::Rect& area : {cv::Rect(window->left + 30, window->top + 50, 64, 64),
                               cv::Rect(window->left + 5, window->top + 5, 32, 32)}) {
    const cv::Mat templ = capture(area).clone();
    for (MatchMethod m : {MatchMethod::SquaredDifference, MatchMethod::Correlation,
                          MatchMethod::CorrelationCoefficient}) {
      const auto plain =
          recognition::factsOf(m, recognition::exhaustiveExtremes(capture, templ, m));
      const auto fast = search.search(capture, templ, m);
      EXPECT_EQ(fast.x, plain.x) << area;
      EXPECT_EQ(fast.y, plain.y) << area;
      EXPECT_EQ(recognition::rawValue(m, fast.value), recognition::rawValue(m, plain.value));
      EXPECT_EQ(fast.degenerate, plain.degenerate);
    }
  }
}

}  // namespace
}  // namespace quillon::desktop_test
