// The web steps against Chromium: one "URL2  " and two "FORM  " values and a
// submit through the program's browser, beside the same requests sent to
// chromedriver's HTTP API directly, on the same session and page. The step's
// own pauses (500 ms per form step, 100 ms after a submit) are left out of
// both (a virtual clock). Run on a desktop: tests/e2e/with-desktop bench_web.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ops/web_steps.h"
#include "platform/cp932.h"
#include "platform/modules.h"
#include "platform/sim/virtual_clock.h"
#include "platform/webdriver/webdriver_browser.h"
#include "support/form_server.h"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class QuietPlayer : public ops::PlayerServices {
 public:
  void jump(const std::string&) override {}
  void setJumpTaken() override {}
  void endRepeatListEarly() override {}
  void stop() override {}
  void writeLog(const std::string& message) override {
    std::fprintf(stderr, "log: %s\n", cp932::toUtf8(message).c_str());
  }
  void holdForDialog() override {}
  void releaseAfterDialog() override {}
};

// chromedriver's API by hand: one curl handle, JSON in and out.
class Direct {
 public:
  Direct(std::string base, std::string session)
      : base_(std::move(base) + "/session/" + session), easy_(curl_easy_init()) {}
  ~Direct() { curl_easy_cleanup(easy_); }
  json post(const std::string& path, const json& body) {
    std::string out;
    const std::string data = body.dump();
    const std::string url = base_ + path;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_reset(easy_);
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, data.c_str());
    curl_easy_setopt(
        easy_, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* o) {
          static_cast<std::string*>(o)->append(p, s * n);
          return s * n;
        });
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &out);
    curl_easy_perform(easy_);
    curl_slist_free_all(headers);
    return json::parse(out, nullptr, false).value("value", json());
  }
  json script(const std::string& source, const json& args = json::array()) {
    return post("/execute/sync", {{"script", source}, {"args", args}});
  }

 private:
  std::string base_;
  CURL* easy_;
};

}  // namespace

int main() {
  quillon::platform::setModuleFolder(QUILLON_BINARY_DIR);
  test_support::FormServer server;
  platform::WebDriverBrowser browser{{QUILLON_BINARY_DIR "/WebGuard",
                                      "chromedriver",
                                      "",
                                      std::chrono::milliseconds(30000),
                                      {},
                                      nullptr}};
  platform::sim::VirtualClock clock;
  ops::WebSteps steps{{&browser, clock, nullptr}};
  QuietPlayer player;
  const std::string page = server.url("/");

  auto start = Clock::now();
  steps.openUrl(page, player);
  const double firstOpen = msSince(start);
  if (!browser.live()) {
    std::fprintf(stderr, "bench_web: no browser (run under tests/e2e/with-desktop)\n");
    return 1;
  }

  constexpr int kRounds = 15;
  std::vector<double> ours, direct, oursOpen, directOpen;
  Direct api(browser.driverUrl(), browser.sessionId());
  for (int round = 0; round < kRounds; ++round) {
    start = Clock::now();
    steps.openUrl(page, player);
    oursOpen.push_back(msSince(start));
    steps.form(cp932::sj("f1,文字入力,name,山田太郎"), player);
    steps.form(cp932::sj("f1,文字入力,memo,abc"), player);
    steps.form(cp932::sj("f1,ｻﾌﾞﾐｯﾄ,,"), player);
    ours.push_back(msSince(start));

    start = Clock::now();
    api.post("/url", {{"url", page}});
    while (api.script("return document.readyState") == "loading") {
    }
    directOpen.push_back(msSince(start));
    api.script("document.forms.f1.elements.name.value = arguments[0]", {"山田太郎"});
    api.script("document.forms.f1.elements.memo.value = arguments[0]", {"abc"});
    api.script("HTMLFormElement.prototype.submit.call(document.forms.f1)");
    while (api.script("return document.readyState") == "loading") {
    }
    direct.push_back(msSince(start));
  }
  const std::size_t posted = server.requestsFor("/submit").size();
  browser.quit();

  std::printf("bench_web: Chromium %d rounds, medians (ms)\n", kRounds);
  std::printf("  first URL2 (driver and Chromium started): %8.1f\n", firstOpen);
  std::printf("  URL2 alone          program %8.1f   chromedriver direct %8.1f\n", median(oursOpen),
              median(directOpen));
  std::printf("  URL2 + 2 FORM + submit program %8.1f   chromedriver direct %8.1f\n", median(ours),
              median(direct));
  std::printf("  forms received by the server: %zu of %d\n", posted, 2 * kRounds);
  return posted == 2 * kRounds ? 0 : 1;
}
