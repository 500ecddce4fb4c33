#pragma once

// How a connection whose request asked for a WebSocket becomes one of the
// service's sockets: included by the connection code only.

#include <functional>
#include <string>

#include <boost/asio/any_io_executor.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "tests/service/service.h"
#include "tests/service/sockets.h"

namespace test_service {

// One accepted WebSocket, whatever stream it runs on. Every call is made on
// the thread that runs the stream's I/O context.
class SocketSession {
 public:
  using error_code = boost::system::error_code;
  virtual ~SocketSession() = default;
  virtual boost::asio::any_io_executor executor() = 0;
  virtual void read(std::function<void(error_code, std::string text, bool is_text)> done) = 0;
  virtual void write(std::string text, std::function<void(error_code)> done) = 0;
  virtual void close(std::function<void(error_code)> done) = 0;
  virtual void cut() = 0;
};

// Runs the session until it ends; blocks the calling (connection) thread.
void run_socket(Sockets& sockets, SocketSession& session, const Request& request);

template <class Stream>
class StreamSocketSession final : public SocketSession {
 public:
  explicit StreamSocketSession(Stream& stream) : ws_(stream) {}
  boost::beast::websocket::stream<Stream&>& ws() { return ws_; }

  boost::asio::any_io_executor executor() override { return ws_.get_executor(); }
  void read(std::function<void(error_code, std::string, bool)> done) override {
    buffer_.clear();
    ws_.async_read(buffer_, [this, done = std::move(done)](error_code ec, std::size_t) {
      done(ec, boost::beast::buffers_to_string(buffer_.data()), ws_.got_text());
    });
  }
  void write(std::string text, std::function<void(error_code)> done) override {
    outgoing_ = std::move(text);
    ws_.text(true);
    ws_.async_write(boost::asio::buffer(outgoing_),
                    [done = std::move(done)](error_code ec, std::size_t) { done(ec); });
  }
  void close(std::function<void(error_code)> done) override {
    ws_.async_close(boost::beast::websocket::close_code::normal, std::move(done));
  }
  void cut() override {
    error_code ec;
    auto& socket = boost::beast::get_lowest_layer(ws_);
    socket.shutdown(boost::asio::socket_base::shutdown_both, ec);
    socket.close(ec);
  }

 private:
  boost::beast::websocket::stream<Stream&> ws_;
  boost::beast::flat_buffer buffer_;
  std::string outgoing_;
};

template <class Stream, class Message>
void serve_socket(Sockets& sockets, Stream& stream, Message message, const Request& request) {
  StreamSocketSession<Stream> session(stream);
  boost::system::error_code ec;
  session.ws().accept(message, ec);
  if (ec)
    return;
  run_socket(sockets, session, request);
}

}  // namespace test_service
