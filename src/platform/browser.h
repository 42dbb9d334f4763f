#pragma once
// A web browser driven from outside: one window kept for the web steps, pages
// opened in it, and form fields filled in and submitted.
#include <string>

namespace quillon::platform {

// How a browser call ended: an empty error means it worked. Errors are
// native (UTF-8) and short.
struct BrowserStatus {
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

// Texts are native (UTF-8). Every call returns within the backend's time-out.
class Browser {
 public:
  virtual ~Browser() = default;

  // Whether the browser started earlier still has its window.
  virtual bool live() = 0;
  // Opens `url` in the live browser, brought to the front, or in one started
  // for it when there is none; returns once the page is interactive.
  virtual BrowserStatus open(const std::string& url) = 0;
  // Sets the value of the item named `item` of the form named `form`.
  virtual BrowserStatus setFormValue(const std::string& form, const std::string& item,
                                     const std::string& value) = 0;
  // Submits the form named `form`; returns once the request has gone.
  virtual BrowserStatus submitForm(const std::string& form) = 0;
  // Waits until the page shown is interactive or complete.
  virtual BrowserStatus waitUntilReady() = 0;
  // Ends the browser and everything started for it.
  virtual void quit() = 0;
};

}  // namespace quillon::platform
