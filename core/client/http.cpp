#include "core/client/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>

#include "core/client/tls.h"

namespace core_client::http {
namespace {

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct Transfer {
  const Request* request = nullptr;
  Response response;
  bool too_long = false;
  CURL* handle = nullptr;
  std::uint64_t sunk = 0;
  std::optional<std::uint64_t> announced;
};

std::atomic<bool> plain_allowed{false};

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* transfer = static_cast<Transfer*>(user);
  return transfer->request->stopped && transfer->request->stopped() ? 1 : 0;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  if (transfer->request->body_sink) {
    long status = 0;
    curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status <= 299) {
      // Never more than the server announced, nor than the caller's ceiling.
      transfer->sunk += length;
      if ((transfer->announced && transfer->sunk > *transfer->announced) ||
          transfer->sunk > transfer->request->max_sink_body) {
        transfer->too_long = true;
        return 0;
      }
      return transfer->request->body_sink({data, length}) ? length : 0;
    }
  }
  if (transfer->response.body.size() + length > transfer->request->max_body) {
    transfer->too_long = true;
    return 0;
  }
  transfer->response.body.append(data, length);
  return length;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new status line (after a 100 Continue, say) starts a new header block.
    transfer->response.headers.clear();
    transfer->announced.reset();
    return line.size();
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos)
    return line.size();
  auto trim = [](std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
      text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
      text.remove_suffix(1);
    return text;
  };
  transfer->response.headers.push_back(
      {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
  if (iequals(transfer->response.headers.back().name, "content-length")) {
    const std::string& value = transfer->response.headers.back().value;
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error == std::errc() && end == value.data() + value.size())
      transfer->announced = length;
  }
  return line.size();
}

CURLcode on_ssl_context(CURL*, void* ssl_ctx, void*) {
  return tls::apply(tls::client_config(), ssl_ctx) ? CURLE_OK : CURLE_SSL_CIPHER;
}

class CurlClient final : public Client, public std::enable_shared_from_this<CurlClient> {
 public:
  CurlClient() {
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlClient::lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlClient::unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }

  ~CurlClient() override {
    for (CURL* handle : idle_)
      curl_easy_cleanup(handle);
    curl_share_cleanup(share_);
  }

  std::expected<Response, Error> send(const Request& request) override {
    for (const auto& header : request.headers) {
      if (!valid_header_name(header.name) || !valid_header_value(header.value))
        return std::unexpected(Error{"the header " +
                                     std::string(valid_header_name(header.name) ? header.name : "name") +
                                     " cannot be sent"});
    }
    const bool plain =
        request.url.size() >= 7 && iequals(std::string_view(request.url).substr(0, 7), "http://");
    if (plain && !plain_allowed.load())
      return std::unexpected(Error{"the address " + request.url.substr(0, request.url.find('/', 7)) +
                                   " is not https: plain http is refused"});
    CURL* handle = take();
    char error_buffer[CURL_ERROR_SIZE] = {};
    Transfer transfer;
    transfer.request = &request;
    transfer.handle = handle;

    curl_easy_setopt(handle, CURLOPT_SHARE, share_);
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, plain_allowed.load() ? "http,https" : "https");
    // A stalled server ends the request; stopping the caller ends it at once.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    if (request.timeout.count() > 0)
      curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    // TLS: versions and suites from the one configuration, the system's trust store,
    // peer and host name checked. curl's own CA bundle is not used, so the
    // decision is OpenSSL's default verify paths (SSL_CERT_FILE honoured).
    const auto& config = tls::client_config();
    curl_easy_setopt(
        handle, CURLOPT_SSLVERSION,
        static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3));
    curl_easy_setopt(handle, CURLOPT_TLS13_CIPHERS, config.tls13_suites.c_str());
    curl_easy_setopt(handle, CURLOPT_SSL_CIPHER_LIST, config.tls12_ciphers.c_str());
    curl_easy_setopt(handle, CURLOPT_SSL_EC_CURVES, config.groups.c_str());
    curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &on_ssl_context);

    if (request.method == "GET") {
      curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
      curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.body) {
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->data());
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& header : request.headers)
      headers = curl_slist_append(headers, (header.name + ": " + header.value).c_str());
    // curl would otherwise add these on its own.
    headers = curl_slist_append(headers, "Expect:");
    if (request.body && std::none_of(request.headers.begin(), request.headers.end(),
                                     [](const Header& h) { return iequals(h.name, "content-type"); }))
      headers = curl_slist_append(headers, "Content-Type:");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);

    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    give_back(handle);

    auto describe = [&] {
      std::string text = "curl error " + std::to_string(code) + ": " + curl_easy_strerror(code);
      if (error_buffer[0])
        text += std::string(": ") + error_buffer;
      return text;
    };
    if (code != CURLE_OK) {
      if (status > 0 && (transfer.too_long || code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR ||
                         code == CURLE_OPERATION_TIMEDOUT || code == CURLE_WRITE_ERROR)) {
        // The reply arrived; only its body could not be taken whole.
        transfer.response.status = static_cast<int>(status);
        transfer.response.body.clear();
        transfer.response.body_error =
            transfer.too_long
                ? Error{"the reply body is longer than " + std::to_string(request.max_body) + " bytes"}
                : Error{describe()};
        return std::move(transfer.response);
      }
      if (code == CURLE_ABORTED_BY_CALLBACK)
        return std::unexpected(Error{"the request was stopped", false, true});
      // Only curl's classes of a server that answered by denying the exchange are refusals; a
      // server that closes the connection without a word (CURLE_GOT_NOTHING) did not answer.
      const bool refused = code == CURLE_REMOTE_ACCESS_DENIED || code == CURLE_LOGIN_DENIED;
      return std::unexpected(Error{describe(), refused});
    }
    transfer.response.status = static_cast<int>(status);
    return std::move(transfer.response);
  }

 private:
  CURL* take() {
    {
      std::lock_guard guard(pool_mutex_);
      if (!idle_.empty()) {
        CURL* handle = idle_.back();
        idle_.pop_back();
        // Clears the options; the handle keeps its open connections for reuse.
        curl_easy_reset(handle);
        return handle;
      }
    }
    return curl_easy_init();
  }

  void give_back(CURL* handle) {
    std::lock_guard guard(pool_mutex_);
    if (idle_.size() < 8) {
      idle_.push_back(handle);
      return;
    }
    curl_easy_cleanup(handle);
  }

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<CurlClient*>(user)->share_mutexes_[data % kShareLocks].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<CurlClient*>(user)->share_mutexes_[data % kShareLocks].unlock();
  }

  static constexpr int kShareLocks = 8;
  CURLSH* share_ = nullptr;
  std::mutex share_mutexes_[kShareLocks];
  std::mutex pool_mutex_;
  std::vector<CURL*> idle_;
};

}  // namespace

std::optional<std::string_view> Response::header(std::string_view name) const {
  for (const auto& h : headers)
    if (iequals(h.name, name))
      return std::string_view(h.value);
  return std::nullopt;
}

std::shared_ptr<Client> Client::make() {
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  return std::make_shared<CurlClient>();
}

void allow_plain_addresses(bool allow) {
  plain_allowed.store(allow);
}

bool plain_addresses_allowed() {
  return plain_allowed.load();
}

bool valid_header_name(std::string_view name) {
  static constexpr std::string_view kTokenMarks = "!#$%&'*+-.^_`|~";
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || kTokenMarks.find(c) != std::string_view::npos;
  });
}

bool valid_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7f;
  });
}

}  // namespace core_client::http
