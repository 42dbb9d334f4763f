#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/browser.h"

namespace quillon::platform::sim {

// A browser whose pages are forms with named items. Every call is recorded in
// `calls`; `closeWindow()` stands for the user closing its window.
class SimBrowser : public Browser {
 public:
  using Form = std::map<std::string, std::string>;  // item name -> value

  bool live() override { return windowOpen; }
  BrowserStatus open(const std::string& url) override {
    calls.push_back((windowOpen ? "navigate " : "start ") + url);
    if (!failure.empty()) return {failure};
    if (!windowOpen) ++windowsStarted;
    windowOpen = true;
    shownUrl = url;
    forms = pages[url];
    return {};
  }
  BrowserStatus setFormValue(const std::string& form, const std::string& item,
                             const std::string& value) override {
    calls.push_back("set " + form + "." + item + "=" + value);
    const auto f = forms.find(form);
    if (f == forms.end()) return {"no form " + form};
    const auto i = f->second.find(item);
    if (i == f->second.end()) return {"no item " + item};
    i->second = value;
    return {};
  }
  BrowserStatus submitForm(const std::string& form) override {
    calls.push_back("submit " + form);
    const auto f = forms.find(form);
    if (f == forms.end()) return {"no form " + form};
    submitted.push_back(f->second);
    return {};
  }
  BrowserStatus waitUntilReady() override {
    calls.push_back("wait");
    return {};
  }
  void quit() override {
    calls.push_back("quit");
    windowOpen = false;
  }

  void closeWindow() { windowOpen = false; }

  std::map<std::string, std::map<std::string, Form>> pages;  // url -> its forms
  std::map<std::string, Form> forms;                         // of the page shown
  std::vector<Form> submitted;
  std::vector<std::string> calls;
  std::string shownUrl;
  std::string failure;  // open() fails with it when set
  bool windowOpen = false;
  int windowsStarted = 0;
};

}  // namespace quillon::platform::sim
