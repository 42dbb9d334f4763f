#include "platform/webdriver/webdriver_browser.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "platform/modules.h"
#include "platform/webdriver/http_module.h"

extern char** environ;

namespace quillon::platform {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kDriverStart{20000};
constexpr milliseconds kShortCall{10000};
constexpr milliseconds kPoll{50};

// A free loopback port: taken by the system, given back for the driver.
int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

bool gone(const std::string& error) {
  return error == "invalid session id" || error == "no such window" || error == "disconnected" ||
         error == "chrome not reachable";
}

// The page's form and item by name, as a form's item collection finds them
// (the first of several of one name). The value is set both as the attribute
// and as the live value, which a typed field no longer takes from the
// attribute.
constexpr const char* kSetValue = R"(
const f = document.forms.namedItem(arguments[0]);
if (!f) return 'no form ' + arguments[0];
let e = f.elements.namedItem(arguments[1]);
if (e && !(e instanceof Element)) e = e[0];
if (!e) return 'no item ' + arguments[1];
e.setAttribute('value', arguments[2]);
if ('value' in e) e.value = arguments[2];
return '';)";

// The form's own submit, not an item named "submit" that hides it; no
// submit handlers run, as with a form submitted by a program.
constexpr const char* kSubmit = R"(
const f = document.forms.namedItem(arguments[0]);
if (!f) return 'no form ' + arguments[0];
HTMLFormElement.prototype.submit.call(f);
return '';)";

}  // namespace

std::string absoluteUrl(const std::string& url) {
  if (url.find("://") != std::string::npos) return url;
  for (const char* scheme : {"about:", "data:", "file:", "javascript:", "blob:"}) {
    if (url.rfind(scheme, 0) == 0) return url;
  }
  return "http://" + url;
}

struct WebDriverBrowser::Reply {
  json value;         // the reply's "value"
  std::string error;  // transport or WebDriver error; empty when it worked
  std::string code;   // the WebDriver error code ("no such window")
  explicit operator bool() const { return error.empty(); }
};

WebDriverBrowser::WebDriverBrowser(WebDriverOptions options) : o_(std::move(options)) {}

WebDriverBrowser::~WebDriverBrowser() {
  o_.pump = nullptr;  // the GUI may be half gone
  busy_ = false;
  quit();
}

WebDriverBrowser::Reply WebDriverBrowser::call(const char* method, const std::string& path,
                                               const std::string& body, milliseconds timeout,
                                               bool pump) {
  Reply reply;
  if (base_.empty()) {
    reply.error = "no browser driver";
    return reply;
  }
  if (!http_) {
    // libcurl comes in with the first call: most macros have no web step.
    std::string why;
    const auto entry = moduleFunction<HttpModuleEntry>(
        kHttpModuleFile, QUILLON_STRINGIFY(QUILLON_HTTP_MODULE_ENTRY), why);
    if (!entry) {
      reply.error = "the web module cannot be loaded: " + why;
      return reply;
    }
    http_.reset(entry());
  }
  const HttpReply received =
      http_->request(method, base_ + path, body, timeout, pump ? &o_.pump : nullptr);
  if (!received.error.empty()) {
    reply.error = received.error;
    return reply;
  }
  const json parsed = json::parse(received.body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    reply.error = "unreadable reply from the browser driver";
    return reply;
  }
  reply.value = parsed.value("value", json());
  if (reply.value.is_object() && reply.value.contains("error")) {
    reply.code = reply.value.value("error", "");
    std::string message = reply.value.value("message", "");
    message = message.substr(0, message.find('\n'));
    reply.error = message.empty() ? reply.code : reply.code + ": " + message;
  }
  return reply;
}

WebDriverBrowser::Reply WebDriverBrowser::sessionCall(const char* method, const std::string& path,
                                                      const std::string& body) {
  return call(method, "/session/" + session_ + path, body, o_.pageTimeout + kShortCall);
}

BrowserStatus WebDriverBrowser::startDriver() {
  stopDriver();
  if (o_.guard.empty()) return {"no WebGuard program"};
  const int port = freeLoopbackPort();
  if (port == 0) return {"no free loopback port"};
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {"no pipe for the browser driver"};
  // No --allowed-ips: with it the driver listens on every interface (and
  // only filters who may talk); without it, on the loopback alone.
  std::vector<std::string> words = {o_.guard, o_.driver, "--port=" + std::to_string(port),
                                    "--log-level=OFF"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // A session of its own: a terminal's Ctrl+C reaches this program only,
  // whose end then closes the pipe.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed =
      ::posix_spawn(&pid, o_.guard.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[0]);
  if (failed != 0) {
    ::close(fds[1]);
    return {"cannot start " + o_.guard};
  }
  guardPid_ = pid;
  guardPipe_ = fds[1];
  base_ = "http://127.0.0.1:" + std::to_string(port);
  const auto deadline = Clock::now() + kDriverStart;
  while (Clock::now() < deadline) {
    const Reply status = call("GET", "/status", "", milliseconds(1000));
    if (status && status.value.is_object() && status.value.value("ready", false)) return {};
    int exitStatus = 0;
    if (::waitpid(guardPid_, &exitStatus, WNOHANG) == guardPid_) {
      guardPid_ = 0;
      break;
    }
    std::this_thread::sleep_for(kPoll);
    if (o_.pump) o_.pump();
  }
  stopDriver();
  return {"the browser driver " + o_.driver + " did not start"};
}

void WebDriverBrowser::stopDriver() {
  session_.clear();
  window_.clear();
  base_.clear();
  if (guardPipe_ >= 0) ::close(guardPipe_);
  guardPipe_ = -1;
  if (guardPid_ <= 0) return;
  // The guard ends the driver and the browser on the closed pipe; a guard
  // that takes too long is told again, then killed.
  const auto waitEnd = [this](milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
      const pid_t done = ::waitpid(guardPid_, &status, WNOHANG);
      if (done == guardPid_ || done < 0) return true;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return false;
  };
  if (!waitEnd(milliseconds(8000))) {
    ::kill(guardPid_, SIGTERM);
    if (!waitEnd(milliseconds(5000))) {
      ::kill(guardPid_, SIGKILL);
      waitEnd(milliseconds(2000));
    }
  }
  guardPid_ = 0;
}

BrowserStatus WebDriverBrowser::startSession() {
  endSession();
  if (base_.empty() || !call("GET", "/status", "", milliseconds(2000))) {
    if (BrowserStatus started = startDriver(); !started) return started;
  }
  json arguments = json::array({"--no-first-run", "--no-default-browser-check",
                                "--disable-dev-shm-usage", "--password-store=basic"});
  // Chromium's sandbox needs user namespaces that a root in a container
  // lacks.
  if (::geteuid() == 0) arguments.push_back("--no-sandbox");
  for (const std::string& argument : o_.chromiumArguments) arguments.push_back(argument);
  // No "controlled by automated test software" bar over the user's pages.
  json chrome = {{"args", arguments}, {"excludeSwitches", json::array({"enable-automation"})}};
  if (!o_.chromium.empty()) chrome["binary"] = o_.chromium;
  const json capabilities = {
      {"capabilities",
       {{"alwaysMatch",
         {{"browserName", "chrome"},
          // Interactive is enough for the steps: no waiting for every image.
          {"pageLoadStrategy", "eager"},
          {"unhandledPromptBehavior", "accept"},
          {"timeouts", {{"pageLoad", o_.pageTimeout.count()}, {"script", o_.pageTimeout.count()}}},
          {"goog:chromeOptions", chrome}}}}}};
  const Reply reply = call("POST", "/session", capabilities.dump(), o_.pageTimeout + kShortCall);
  if (!reply) return {reply.error};
  session_ = reply.value.value("sessionId", "");
  if (session_.empty()) return {"the browser driver started no session"};
  return {};
}

void WebDriverBrowser::endSession() {
  if (session_.empty()) return;
  call("DELETE", "/session/" + session_, "", kShortCall, false);
  session_.clear();
  window_.clear();
}

// Quick loopback calls that let no events through: the close query asks
// this from inside the window's close.
bool WebDriverBrowser::live() {
  if (session_.empty() || busy_) return !session_.empty();
  const auto quick = [this](const char* method, const std::string& path, const std::string& body) {
    return call(method, "/session/" + session_ + path, body, kShortCall, false);
  };
  if (const Reply current = quick("GET", "/window", ""); current) {
    window_ = current.value.is_string() ? current.value.get<std::string>() : std::string();
    return true;
  }
  // Its window closed: another window of the same browser will do.
  const Reply handles = quick("GET", "/window/handles", "");
  if (!handles || !handles.value.is_array() || handles.value.empty() ||
      !handles.value[0].is_string()) {
    return false;
  }
  window_ = handles.value[0].get<std::string>();
  return static_cast<bool>(quick("POST", "/window", json{{"handle", window_}}.dump()));
}

BrowserStatus WebDriverBrowser::open(const std::string& url) {
  if (busy_) return {"the browser is busy"};
  const bool kept = live();
  if (!kept) {
    busy_ = true;
    const BrowserStatus started = startSession();
    busy_ = false;
    if (!started) return started;
  }
  busy_ = true;
  const Reply reply = sessionCall("POST", "/url", json{{"url", absoluteUrl(url)}}.dump());
  // Switching to the window it is on brings a kept browser to the front.
  if (reply && kept && !window_.empty()) {
    sessionCall("POST", "/window", json{{"handle", window_}}.dump());
  }
  busy_ = false;
  if (!reply) return {reply.error};
  return waitUntilReady();
}

BrowserStatus WebDriverBrowser::script(const std::string& source,
                                       const std::vector<std::string>& arguments,
                                       std::string& result) {
  if (busy_) return {"the browser is busy"};
  if (session_.empty()) return {"no browser"};
  busy_ = true;
  const Reply reply =
      sessionCall("POST", "/execute/sync", json{{"script", source}, {"args", arguments}}.dump());
  busy_ = false;
  if (!reply) return {reply.error};
  result = reply.value.is_string() ? reply.value.get<std::string>() : std::string();
  return {};
}

BrowserStatus WebDriverBrowser::setFormValue(const std::string& form, const std::string& item,
                                             const std::string& value) {
  std::string result;
  if (BrowserStatus status = script(kSetValue, {form, item, value}, result); !status) {
    return status;
  }
  return {result};
}

BrowserStatus WebDriverBrowser::submitForm(const std::string& form) {
  std::string result;
  if (BrowserStatus status = script(kSubmit, {form}, result); !status) return status;
  return {result};
}

BrowserStatus WebDriverBrowser::waitUntilReady() {
  const auto deadline = Clock::now() + o_.pageTimeout;
  std::string last;
  while (Clock::now() < deadline) {
    std::string state;
    const BrowserStatus status = script("return document.readyState;", {}, state);
    if (status && (state == "interactive" || state == "complete")) return {};
    if (!status) {
      last = status.error;
      // A page between documents answers with errors for a moment; a
      // browser that is gone does not come back.
      const std::string code = last.substr(0, last.find(':'));
      if (gone(code) || last == "no browser") return status;
    }
    std::this_thread::sleep_for(kPoll);
    if (o_.pump) o_.pump();
  }
  return {"the page was not ready in time" + (last.empty() ? "" : " (" + last + ")")};
}

void WebDriverBrowser::quit() {
  if (busy_) return;
  endSession();
  stopDriver();
}

}  // namespace quillon::platform
