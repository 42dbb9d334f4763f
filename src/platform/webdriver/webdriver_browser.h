#pragma once
// The browser of the web steps: Chromium driven through chromedriver (W3C
// WebDriver over loopback HTTP). Both are started on the first page and run
// under WebGuard, which ends them when this program ends, however it ends.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/webdriver/http_module.h"

namespace quillon::platform {

// The URL as the driver needs it: absolute. Without a scheme it is taken as a
// web address ("www.example.com" -> "http://www.example.com"), as a browser's
// address bar does.
std::string absoluteUrl(const std::string& url);

struct WebDriverOptions {
  std::string guard;  // the WebGuard program
  std::string driver = "chromedriver";
  std::string chromium;  // empty: the driver's own choice
  // Page loads, and every wait for a page to become interactive.
  std::chrono::milliseconds pageTimeout{60000};
  // Extra Chromium switches (tests: a window size, a profile).
  std::vector<std::string> chromiumArguments;
  // Lets the GUI's events through while a call waits; may be empty.
  std::function<void()> pump;
};

class WebDriverBrowser : public Browser {
 public:
  explicit WebDriverBrowser(WebDriverOptions options);
  ~WebDriverBrowser() override;
  WebDriverBrowser(const WebDriverBrowser&) = delete;
  WebDriverBrowser& operator=(const WebDriverBrowser&) = delete;

  bool live() override;
  BrowserStatus open(const std::string& url) override;
  BrowserStatus setFormValue(const std::string& form, const std::string& item,
                             const std::string& value) override;
  BrowserStatus submitForm(const std::string& form) override;
  BrowserStatus waitUntilReady() override;
  void quit() override;

  // The guard's process (it leads the driver's and the browser's), 0 when
  // none runs; for tests.
  pid_t guardPid() const { return guardPid_; }
  // The driver's address, "http://127.0.0.1:PORT"; empty when none runs.
  const std::string& driverUrl() const { return base_; }
  const std::string& sessionId() const { return session_; }

 private:
  struct Reply;
  Reply call(const char* method, const std::string& path, const std::string& body,
             std::chrono::milliseconds timeout, bool pump = true);
  Reply sessionCall(const char* method, const std::string& path, const std::string& body = "");
  BrowserStatus startDriver();
  void stopDriver();
  BrowserStatus startSession();
  void endSession();
  BrowserStatus script(const std::string& source, const std::vector<std::string>& arguments,
                       std::string& result);

  WebDriverOptions o_;
  std::unique_ptr<HttpClient> http_;  // from the web module, on the first call
  pid_t guardPid_ = 0;
  int guardPipe_ = -1;  // its standard input: closed, the guard ends everything
  std::string base_;
  std::string session_;
  std::string window_;  // the handle of the window the steps use
  bool busy_ = false;
};

}  // namespace quillon::platform
