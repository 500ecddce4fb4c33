#include "lib/logging/logging.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace logging {
namespace {

std::mutex& default_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<Dispatch>& default_slot() {
  static std::shared_ptr<Dispatch> slot;
  return slot;
}

std::atomic<SpanId> next_span{1};

// The spans entered on this thread, outermost first.
std::vector<SpanId>& entered() {
  thread_local std::vector<SpanId> spans;
  return spans;
}

std::optional<Level> parse_level(std::string_view text) {
  std::string lower;
  for (char c : text)
    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "trace")
    return Level::Trace;
  if (lower == "debug")
    return Level::Debug;
  if (lower == "info")
    return Level::Info;
  if (lower == "warn" || lower == "warning")
    return Level::Warn;
  if (lower == "error")
    return Level::Error;
  return std::nullopt;
}

bool valid_target(std::string_view target) {
  if (target.empty())
    return false;
  return std::all_of(target.begin(), target.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.';
  });
}

// True when `prefix` is `target` or its leading "::" segments.
bool covers(std::string_view prefix, std::string_view target) {
  if (prefix.empty())
    return true;
  if (!target.starts_with(prefix))
    return false;
  return target.size() == prefix.size() || target.substr(prefix.size()).starts_with("::");
}

// Without installed layers: one text line on spdlog's default logger.
void fallback(Level level, std::string_view target, std::span<const Field> fields) {
  std::string line(target);
  line += ": ";
  for (const auto& field : fields) {
    if (field.name == "message") {
      if (const auto* text = std::get_if<std::string>(&field.value))
        line += *text;
      continue;
    }
    line += ' ';
    line += field.name;
    line += '=';
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) {
            line += v;
          } else if constexpr (std::is_same_v<V, Shown>) {
            line += v.text;
          } else if constexpr (std::is_same_v<V, bool>) {
            line += v ? "true" : "false";
          } else {
            line += std::to_string(v);
          }
        },
        field.value);
  }
  const auto spd = level == Level::Error   ? spdlog::level::err
                   : level == Level::Warn  ? spdlog::level::warn
                   : level == Level::Info  ? spdlog::level::info
                   : level == Level::Debug ? spdlog::level::debug
                                           : spdlog::level::trace;
  spdlog::default_logger_raw()->log(spd, line);
}

void dispatch_event(Level level, std::string_view target, std::span<const Field> fields) {
  auto dispatch = current();
  if (!dispatch)
    return fallback(level, target, fields);
  if (!dispatch->enabled(level, target))
    return;
  const Event event{level, target, fields};
  const auto& scope = entered();
  for (const auto& layer : dispatch->layers())
    layer->on_event(event, scope);
}

}  // namespace

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Trace:
      return "trace";
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warn:
      return "warn";
    case Level::Error:
      return "error";
  }
  return "info";
}

std::expected<Filter, std::string> Filter::parse(std::string_view text) {
  Filter filter;
  filter.directives_.push_back({"", std::nullopt});  // what no directive names stays out
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    std::string_view part =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    while (!part.empty() && part.front() == ' ')
      part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ')
      part.remove_suffix(1);
    if (part.empty())
      continue;
    const auto equals = part.find('=');
    std::string_view target = equals == std::string_view::npos ? std::string_view() : part.substr(0, equals);
    std::string_view level_text = equals == std::string_view::npos ? part : part.substr(equals + 1);
    std::optional<Level> level;
    if (level_text == "off" || level_text == "OFF") {
      level = std::nullopt;
    } else if (auto parsed = parse_level(level_text)) {
      level = parsed;
    } else if (equals == std::string_view::npos && valid_target(part)) {
      // A bare target lets everything of it through.
      target = part;
      level = Level::Trace;
    } else {
      return std::unexpected("invalid filter directive `" + std::string(part) + "`");
    }
    if (equals != std::string_view::npos && !valid_target(target))
      return std::unexpected("invalid target `" + std::string(target) + "`");
    if (target.empty()) {
      filter.directives_.front().level = level;
    } else {
      filter.directives_.push_back({std::string(target), level});
    }
  }
  return filter;
}

bool Filter::enabled(Level level, std::string_view target) const {
  const Directive* best = &directives_.front();
  for (const auto& directive : directives_) {
    // A later directive for the same prefix replaces an earlier one.
    if (covers(directive.target, target) && directive.target.size() >= best->target.size())
      best = &directive;
  }
  return best->level && level >= *best->level;
}

std::optional<Level> Filter::max_level() const {
  std::optional<Level> most;
  for (const auto& directive : directives_) {
    if (directive.level && (!most || *directive.level < *most))
      most = directive.level;
  }
  return most;
}

struct Dispatch::State {
  mutable std::mutex mutex;
  Filter filter;
};

Dispatch::Dispatch(Filter filter, std::vector<std::shared_ptr<Layer>> layers)
    : state_(std::make_shared<State>()), layers_(std::move(layers)) {
  state_->filter = std::move(filter);
}

void Dispatch::set_filter(Filter filter) {
  std::lock_guard lock(state_->mutex);
  state_->filter = std::move(filter);
}

bool Dispatch::enabled(Level level, std::string_view target) const {
  std::lock_guard lock(state_->mutex);
  return state_->filter.enabled(level, target);
}

std::optional<Level> Dispatch::max_level() const {
  std::lock_guard lock(state_->mutex);
  return state_->filter.max_level();
}

bool set_default(std::shared_ptr<Dispatch> dispatch) {
  std::lock_guard lock(default_mutex());
  if (default_slot())
    return false;
  default_slot() = std::move(dispatch);
  return true;
}

std::shared_ptr<Dispatch> current() {
  std::lock_guard lock(default_mutex());
  return default_slot();
}

void event(Level level,
           std::string_view target,
           std::string_view message,
           std::initializer_list<Field> fields) {
  std::vector<Field> all;
  all.reserve(fields.size() + 1);
  all.emplace_back("message", message);
  all.insert(all.end(), fields.begin(), fields.end());
  dispatch_event(level, target, all);
}

void event(Level level, std::string_view target, std::string_view message, std::vector<Field> fields) {
  fields.insert(fields.begin(), Field("message", message));
  dispatch_event(level, target, fields);
}

Span::Span(std::string_view, std::string_view, std::initializer_list<Field> fields) : dispatch_(current()) {
  id_ = next_span.fetch_add(1);
  if (dispatch_) {
    const std::vector<Field> all(fields);
    for (const auto& layer : dispatch_->layers())
      layer->on_new_span(id_, all);
  }
  entered().push_back(id_);
}

Span::~Span() {
  auto& spans = entered();
  if (auto it = std::find(spans.rbegin(), spans.rend(), id_); it != spans.rend())
    spans.erase(std::next(it).base());
  if (dispatch_) {
    for (const auto& layer : dispatch_->layers())
      layer->on_close(id_);
  }
}

void Span::record(std::initializer_list<Field> fields) {
  if (!dispatch_)
    return;
  const std::vector<Field> all(fields);
  for (const auto& layer : dispatch_->layers())
    layer->on_record(id_, all);
}

}  // namespace logging
