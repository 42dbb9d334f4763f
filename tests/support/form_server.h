#pragma once
// A small HTTP server on 127.0.0.1 for the web steps' tests and benchmark: a
// page with two forms at "/", no answer ever under "/hang", a plain page
// titled "quillon-page" anywhere else, every request recorded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillon::test_support {

// One request as the server saw it.
struct Request {
  std::string method, path, body;
};

inline std::string urlDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

inline std::map<std::string, std::string> formFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    if (eq != std::string::npos)
      fields[urlDecode(pair.substr(0, eq))] = urlDecode(pair.substr(eq + 1));
    start = end + 1;
  }
  return fields;
}

inline constexpr const char* kFormPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>quillon-forms</title></head><body>
<form name="search" action="/search" method="get"><input name="q"></form>
<form name="f1" action="/submit" method="post">
<input name="name" value="old"><input name="memo"><input type="hidden" name="fixed" value="1">
<input type="submit" name="submit" value="go">
</form></body></html>)";

// A small HTTP/1.0 server on 127.0.0.1: the form page at "/", a plain page
// anywhere else; every request recorded. A connection per thread, as the
// browser opens some that it never uses.
class FormServer {
 public:
  FormServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(listener_, 16);
    port_ = ntohs(address.sin_port);
    accepter_ = std::thread([this] { acceptLoop(); });
  }
  ~FormServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    accepter_.join();
    for (std::thread& t : handlers_) t.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<Request> requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }
  // The requests for `path` (query left off), in order.
  std::vector<Request> requestsFor(const std::string& path) {
    std::vector<Request> found;
    for (const Request& r : requests()) {
      if (r.path.substr(0, r.path.find('?')) == path) found.push_back(r);
    }
    return found;
  }

 private:
  void acceptLoop() {
    while (!stopping_) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) break;
      handlers_.emplace_back([this, fd] { serve(fd); });
    }
  }
  void serve(int fd) {
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string in;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    for (;;) {
      if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + bodyLength) break;
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      in.append(buffer, static_cast<std::size_t>(got));
      if (headerEnd == std::string::npos &&
          (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
        std::string head = in.substr(0, headerEnd);
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (const auto at = head.find("content-length:"); at != std::string::npos) {
          bodyLength = std::stoul(head.substr(at + 15));
        }
      }
    }
    if (headerEnd != std::string::npos) {
      Request request;
      const std::string line = in.substr(0, in.find("\r\n"));
      request.method = line.substr(0, line.find(' '));
      const std::size_t pathStart = line.find(' ') + 1;
      request.path = line.substr(pathStart, line.find(' ', pathStart) - pathStart);
      request.body = in.substr(headerEnd + 4, bodyLength);
      {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      // A page that never comes: the connection is held without an answer.
      if (request.path.rfind("/hang", 0) == 0) {
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(fd);
        return;
      }
      const std::string page =
          request.path == "/" ? kFormPage
                              : "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>quillon-"
                                "page</title></head><body>" +
                                    request.path + "</body></html>";
      const std::string reply =
          "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
          "Content-Length: " +
          std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
      ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread accepter_;
  std::vector<std::thread> handlers_;
  std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace quillon::test_support
