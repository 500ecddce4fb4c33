#include "core/telemetry/setup.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "core/telemetry/crash.h"
#include "core/telemetry/journal_layer.h"
#include "core/telemetry/redact.h"
#include "core/telemetry/text.h"
#include "lib/json/json.h"

namespace core_telemetry {
namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value)
    return std::nullopt;
  return std::string(value);
}

std::optional<std::string> unicode_variable(const char* name) {
  auto value = variable(name);
  if (value && !valid_utf8(*value))
    return std::nullopt;
  return value;
}

spdlog::level::level_enum spdlog_level(std::optional<logging::Level> level) {
  if (!level)
    return spdlog::level::off;
  switch (*level) {
    case logging::Level::Trace:
      return spdlog::level::trace;
    case logging::Level::Debug:
      return spdlog::level::debug;
    case logging::Level::Info:
      return spdlog::level::info;
    case logging::Level::Warn:
      return spdlog::level::warn;
    case logging::Level::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

// Hands the records of code that logs through spdlog to the installed layers.
class ForwardSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const auto level = msg.level >= spdlog::level::err     ? logging::Level::Error
                       : msg.level == spdlog::level::warn  ? logging::Level::Warn
                       : msg.level == spdlog::level::info  ? logging::Level::Info
                       : msg.level == spdlog::level::debug ? logging::Level::Debug
                                                           : logging::Level::Trace;
    const std::string_view target(msg.logger_name.data(), msg.logger_name.size());
    logging::event(level, target.empty() ? "log" : target,
                   std::string_view(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}
};

bool route_spdlog(const logging::Dispatch& dispatch) {
  static std::mutex mutex;
  static bool routed = false;
  std::lock_guard lock(mutex);
  if (routed)
    return false;
  routed = true;
  auto logger = std::make_shared<spdlog::logger>("", std::make_shared<ForwardSink>());
  logger->set_level(spdlog_level(dispatch.max_level()));
  spdlog::set_default_logger(std::move(logger));
  return true;
}

std::string field_text(const logging::Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, logging::Shown>) {
          return v.text;
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, double>) {
          return json::write(json::Value(v));
        } else {
          return std::to_string(v);
        }
      },
      value);
}

// The message and, after a space, the other fields as one compact redacted object.
std::string message_with_fields(const logging::Event& event) {
  std::string message;
  json::Value::Object others;
  for (const auto& field : event.fields) {
    if (field.name == "message") {
      message = redact_text(field_text(field.value));
    } else {
      others.emplace_back(field.name, journal_value(field));
    }
  }
  if (!others.empty())
    message += " " + json::write(json::Value(std::move(others)));
  return message;
}

void print_failure(std::string_view name, const std::filesystem::path& folder, const TelemetryError& error) {
  const std::string line = std::string(name) + ": no log in " + folder.string() + ": " + error.text() + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

std::string TelemetryError::text() const {
  return std::visit(
      [](const auto& k) -> std::string {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Journal>) {
          return "the journal at " + k.folder.string() + ": " + k.error.message();
        } else if constexpr (std::is_same_v<K, Level>) {
          return k.text + " is not a log level: " + k.error;
        } else if constexpr (std::is_same_v<K, AlreadySet>) {
          return "telemetry is already set up in this process";
        } else {
          return "the level could not change: " + k.error;
        }
      },
      kind);
}

std::filesystem::path logs_dir(std::string_view name) {
  if (auto local = variable("LOCALAPPDATA"))
    return std::filesystem::path(*local) / name / "logs";
  std::filesystem::path base;
  if (auto home = variable("HOME")) {
    base = *home;
  } else if (auto profile = variable("USERPROFILE")) {
    base = *profile;
  } else if (auto runtime = variable("XDG_RUNTIME_DIR")) {
    // The user's own runtime folder rather than a shared one.
    base = *runtime;
  } else {
    std::error_code ec;
    base = std::filesystem::temp_directory_path(ec);
  }
  if (auto state = variable("XDG_STATE_HOME"))
    return std::filesystem::path(*state) / name / "logs";
  return base / ".local/state" / name / "logs";
}

std::string host_name() {
  if (auto computer = unicode_variable("COMPUTERNAME"))
    return *computer;
  if (auto host = unicode_variable("HOSTNAME"))
    return *host;
  return {};
}

Telemetry::~Telemetry() {
  journal_.flush();
}

std::expected<void, TelemetryError> Telemetry::set_level(std::string_view text) const {
  if (!dispatch_)
    return std::unexpected(TelemetryError{TelemetryError::Reload{"telemetry is not set up"}});
  auto filter = logging::Filter::parse(text);
  if (!filter)
    return std::unexpected(TelemetryError{TelemetryError::Reload{filter.error()}});
  dispatch_->set_filter(std::move(*filter));
  spdlog::default_logger_raw()->set_level(spdlog_level(dispatch_->max_level()));
  return {};
}

Telemetry setup_telemetry(std::string_view name) {
  TelemetryOptions options{std::string(name)};
  const auto folder = logs_dir(name);
  const auto instance = host_name();
  Telemetry telemetry;
  telemetry.logs_ = folder;

  const bool console = ::isatty(STDOUT_FILENO) == 1;
  auto journal = start_journal(folder, name, !console);
  if (!journal) {
    print_failure(name, folder, {TelemetryError::Journal{folder, journal.error()}});
    return telemetry;
  }
  const std::string filter_text = unicode_variable(kFilterVariable.data()).value_or(options.level);
  auto filter = logging::Filter::parse(filter_text);
  if (!filter) {
    print_failure(name, folder, {TelemetryError::Level{filter_text, filter.error()}});
    return telemetry;
  }
  std::vector<std::shared_ptr<logging::Layer>> layers;
  layers.push_back(std::make_shared<JournalLayer>(options.name, instance, *journal));
  if (console)
    layers.push_back(std::make_shared<ConsoleLayer>(!variable("NO_COLOR")));
  auto dispatch = std::make_shared<logging::Dispatch>(std::move(*filter), std::move(layers));
  if (!logging::set_default(dispatch)) {
    print_failure(name, folder, {TelemetryError::AlreadySet{}});
    return telemetry;
  }
  telemetry.journal_ = *journal;
  telemetry.dispatch_ = dispatch;
  if (!route_spdlog(*dispatch)) {
    // The layers stay installed and keep writing the journal.
    print_failure(name, folder, {TelemetryError::AlreadySet{}});
    return telemetry;
  }

  if (const auto gone = prune_journal(folder, name, options.keep_days, system_now()); gone > 0) {
    logging::event(logging::Level::Info, "core_telemetry::client", "journal retention",
                   {{"gone", static_cast<std::uint64_t>(gone)}, {"keep_days", options.keep_days}});
  }
  check_running_markers(folder, name);
  install_panic_hook(*journal);
  return telemetry;
}

void ConsoleLayer::on_event(const logging::Event& event, std::span<const logging::SpanId>) {
  static constexpr std::string_view kColours[] = {"\x1b[35m", "\x1b[34m", "\x1b[32m", "\x1b[33m", "\x1b[31m"};
  std::string level(logging::level_name(event.level));
  for (auto& c : level)
    c = static_cast<char>(c - 'a' + 'A');
  std::string line = rfc3339_millis(system_now()) + " ";
  if (colour_) {
    line += std::string(kColours[static_cast<int>(event.level)]) + level + "\x1b[0m";
  } else {
    line += level;
  }
  line += " " + std::string(event.target) + ": ";
  for (const auto& field : event.fields) {
    const auto value = journal_value(field);
    const std::string shown = value.is_string() ? *value.as_string() : json::write(value);
    if (field.name == "message") {
      line += shown;
    } else {
      line += " " + field.name + "=" + shown;
    }
  }
  line += "\n";
  (void)!::write(STDOUT_FILENO, line.data(), line.size());
}

void EventLogLayer::on_event(const logging::Event& event, std::span<const logging::SpanId>) {
  if (event.level < logging::Level::Warn)
    return;
  std::string text = message_with_fields(event);
  // At most 31,000 characters.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      continue;
    if (++characters > 31000) {
      text.resize(i);
      break;
    }
  }
  log_.report(
      {source_,
       event.level == logging::Level::Error ? platform::EventType::Error : platform::EventType::Warning, 0, 1,
       std::move(text)});
}

}  // namespace core_telemetry
