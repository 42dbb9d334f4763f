#pragma once
// The browser driver's HTTP client, in the web module (libcurl and the TLS,
// Kerberos and LDAP libraries it brings), loaded on the first web step.
#include <chrono>
#include <functional>
#include <string>

#define QUILLON_HTTP_MODULE_ENTRY quillon_create_http_client

namespace quillon::platform {

inline constexpr const char* kHttpModuleFile = "libquillon_web.so";

struct HttpReply {
  std::string body;
  std::string error;  // empty when a reply came
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // One request with a JSON body (POST only); `pump`, when set, runs every
  // few milliseconds while the reply is awaited.
  virtual HttpReply request(const char* method, const std::string& url, const std::string& body,
                            std::chrono::milliseconds timeout,
                            const std::function<void()>* pump) = 0;
};

using HttpModuleEntry = HttpClient* (*)();

}  // namespace quillon::platform
