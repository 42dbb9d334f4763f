// The browser driver's HTTP client through libcurl, as the web module.
#include <curl/curl.h>

#include <string_view>

#include "platform/webdriver/http_module.h"

namespace quillon::platform {
namespace {

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() : easy_(curl_easy_init()), multi_(curl_multi_init()) {}
  ~CurlHttpClient() override {
    curl_multi_cleanup(multi_);
    curl_easy_cleanup(easy_);
  }

  HttpReply request(const char* method, const std::string& url, const std::string& body,
                    std::chrono::milliseconds timeout, const std::function<void()>* pump) override {
    HttpReply reply;
    curl_easy_reset(easy_);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &reply.body);
    if (std::string_view(method) == "POST") {
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body.c_str());
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    CURLcode result = CURLE_OK;
    if (pump && *pump) {
      curl_multi_add_handle(multi_, easy_);
      int running = 1;
      while (running > 0) {
        if (curl_multi_perform(multi_, &running) != CURLM_OK) break;
        if (running == 0) break;
        curl_multi_poll(multi_, nullptr, 0, 20, nullptr);
        (*pump)();
      }
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
      }
      curl_multi_remove_handle(multi_, easy_);
    } else {
      result = curl_easy_perform(easy_);
    }
    curl_slist_free_all(headers);
    if (result != CURLE_OK) reply.error = curl_easy_strerror(result);
    return reply;
  }

 private:
  CURL* easy_;
  CURLM* multi_;
};

}  // namespace
}  // namespace quillon::platform

extern "C" __attribute__((visibility("default"))) quillon::platform::HttpClient*
QUILLON_HTTP_MODULE_ENTRY() {
  return new quillon::platform::CurlHttpClient;
}
