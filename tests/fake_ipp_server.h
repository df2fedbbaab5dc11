// A print server of a test's own on 127.0.0.1: speaks just enough IPP over HTTP to say how its
// one printer stands, and behaves as a test needs (stalls on a job, asks for a password ...).
// Used by the unit tests and, through tests/tools/fake_ipp_server, by the end-to-end ones.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "loopback_listener.h"

// What the print server of a test does.
enum class ServerWay {
  Stall,         // says the printer is idle and taking jobs; given a job, answers one byte a
                 // second for ever: stalled, though never silent long enough for a timeout
  AskPassword,   // answers every request with 401, asking for a password
  NoSuchQueue,   // knows no such printer
  Stopped,       // the printer is stopped
  RejectingJobs  // the printer is not accepting jobs
};

// An IPP server on 127.0.0.1 that behaves as told, and notes whether a client ever sent it a
// password.
class FakeIppServer {
 public:
  explicit FakeIppServer(ServerWay way) : way_(way) {
    listener_ = listen_on_loopback("127.0.0.1", 0, port_);
    if (listener_ >= 0) accepting_ = std::thread([this] { accept_all(); });
  }
  ~FakeIppServer() {
    stop_ = true;
    if (accepting_.joinable()) accepting_.join();
    for (std::thread& connection : connections_) connection.join();
    if (listener_ >= 0) close(listener_);
  }
  int port() const { return port_; }
  bool job_arrived() const { return job_arrived_; }
  bool requests_came() const { return requests_ > 0; }
  bool credentials_sent() const { return credentials_sent_; }

 private:
  void accept_all() {
    while (!stop_) {
      pollfd wait{listener_, POLLIN, 0};
      if (poll(&wait, 1, 50) != 1) continue;
      int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) connections_.emplace_back([this, connection] { serve(connection); });
    }
  }

  // Reads up to `want` bytes more into `data`; false once the client is gone or the test ends.
  bool read_more(int connection, std::string& data, std::size_t want) {
    while (data.size() < want && !stop_) {
      pollfd wait{connection, POLLIN, 0};
      if (poll(&wait, 1, 50) != 1) continue;
      char buffer[4096];
      ssize_t got = read(connection, buffer, sizeof buffer);
      if (got <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(got));
    }
    return !stop_;
  }

  void serve(int connection) {
    std::string data;
    // An encrypted client's greeting is no request: answered as a plain server answers it.
    if (read_more(connection, data, 1) && data[0] == '\x16')
      return say(connection, "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n"),
             close(connection), void();
    while (!stop_) {
      std::size_t end;
      while ((end = data.find("\r\n\r\n")) == std::string::npos)
        if (!read_more(connection, data, data.size() + 1)) return close(connection), void();
      std::string head = data.substr(0, end);
      data.erase(0, end + 4);
      ++requests_;
      for (const char* name : {"Authorization:", "authorization:"})
        if (head.find(name) != std::string::npos) credentials_sent_ = true;
      std::size_t body_length = 0;
      for (const char* name : {"Content-Length: ", "content-length: "})
        if (std::size_t at = head.find(name); at != std::string::npos)
          body_length = std::strtoul(head.c_str() + at + std::strlen(name), nullptr, 10);
      if (head.find("100-continue") != std::string::npos)
        say(connection, "HTTP/1.1 100 Continue\r\n\r\n");
      if (!read_more(connection, data, body_length) || body_length < 8) break;
      const int operation =
          (static_cast<unsigned char>(data[2]) << 8) | static_cast<unsigned char>(data[3]);
      const std::string request_id = data.substr(4, 4);
      data.erase(0, body_length);
      if (way_ == ServerWay::AskPassword) {
        say(connection,
            "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
            "Content-Length: 0\r\n\r\n");
        continue;
      }
      if (operation == 0x000B) {  // Get-Printer-Attributes
        const bool found = way_ != ServerWay::NoSuchQueue;
        std::string ipp =
            std::string(found ? "\x02\x00\x00\x00" : "\x02\x00\x04\x06", 4) + request_id + "\x01";
        attribute(ipp, 0x47, "attributes-charset", "utf-8");
        attribute(ipp, 0x48, "attributes-natural-language", "en");
        if (found) {
          const char state = way_ == ServerWay::Stopped ? '\x05' : '\x03';  // stopped, idle
          ipp += '\x04';
          attribute(ipp, 0x23, "printer-state", std::string("\x00\x00\x00", 3) + state);
          attribute(ipp, 0x22, "printer-is-accepting-jobs",
                    std::string(way_ == ServerWay::RejectingJobs ? "\x00" : "\x01", 1));
        }
        ipp += '\x03';
        say(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                            std::to_string(ipp.size()) + "\r\n\r\n" + ipp);
        continue;
      }
      job_arrived_ = true;
      for (const char* byte = "HTTP/1.1 200 OK\r\n"; !stop_; ++byte) {
        if (*byte == '\0') byte = "X-Waiting: yes\r\n";
        say(connection, std::string(1, *byte));
        for (int i = 0; i < 20 && !stop_; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    close(connection);
  }

  static void attribute(std::string& ipp, char tag, const std::string& name,
                        const std::string& value) {
    auto two_bytes = [&](std::size_t n) {
      ipp += static_cast<char>(n >> 8);
      ipp += static_cast<char>(n & 0xFF);
    };
    ipp += tag;
    two_bytes(name.size());
    ipp += name;
    two_bytes(value.size());
    ipp += value;
  }

  static void say(int connection, const std::string& text) {
    if (send(connection, text.data(), text.size(), MSG_NOSIGNAL) < 0) return;
  }

  ServerWay way_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<bool> credentials_sent_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> job_arrived_{false};
  std::thread accepting_;
  std::vector<std::thread> connections_;
};
