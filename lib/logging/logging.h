#pragma once

// Structured logging: events with a level, a target (a module path such as
// "core_client::device") and named fields, inside spans that carry context to
// every event within them. Layers installed once for the process receive them;
// until then events go to spdlog's default logger as one text line each.

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace logging {

enum class Level { Trace, Debug, Info, Warn, Error };

// "trace", "debug", "info", "warn", "error".
std::string_view level_name(Level level);

// A field's value. `Text` is a plain text; `Shown` the display or debug text of
// any other value (an error, a record), which is written as a string too.
struct Shown {
  std::string text;
  bool operator==(const Shown&) const = default;
};
using Value = std::variant<std::int64_t, std::uint64_t, double, bool, std::string, Shown>;

struct Field {
  std::string name;
  Value value;

  Field(std::string_view n, std::string v) : name(n), value(std::move(v)) {}
  Field(std::string_view n, std::string_view v) : name(n), value(std::string(v)) {}
  Field(std::string_view n, const char* v) : name(n), value(std::string(v)) {}
  Field(std::string_view n, Shown v) : name(n), value(std::move(v)) {}
  Field(std::string_view n, bool v) : name(n), value(v) {}
  Field(std::string_view n, double v) : name(n), value(v) {}
  Field(std::string_view n, int v) : name(n), value(std::int64_t{v}) {}
  Field(std::string_view n, long v) : name(n), value(std::int64_t{v}) {}
  Field(std::string_view n, long long v) : name(n), value(std::int64_t{v}) {}
  Field(std::string_view n, unsigned v) : name(n), value(std::uint64_t{v}) {}
  Field(std::string_view n, unsigned long v) : name(n), value(std::uint64_t{v}) {}
  Field(std::string_view n, unsigned long long v) : name(n), value(std::uint64_t{v}) {}
};

// One event: its message is the field named "message", first in `fields`.
struct Event {
  Level level = Level::Info;
  std::string_view target;
  std::span<const Field> fields;
};

using SpanId = std::uint64_t;

// A receiver of spans and events. Called from any thread; a layer guards its own state.
class Layer {
 public:
  virtual ~Layer() = default;
  virtual void on_new_span(SpanId, std::span<const Field>) {}
  virtual void on_record(SpanId, std::span<const Field>) {}
  virtual void on_close(SpanId) {}
  // `scope`: the spans entered on this thread, outermost first.
  virtual void on_event(const Event& event, std::span<const SpanId> scope) = 0;
};

// Which events pass: a default level and levels per target prefix, written as
// "warn,core_calls=debug" ("off" lets nothing through). The longest matching
// target prefix (whole "::" segments) decides.
class Filter {
 public:
  static std::expected<Filter, std::string> parse(std::string_view text);
  bool enabled(Level level, std::string_view target) const;
  // The most verbose level any directive lets through; nothing when all are off.
  std::optional<Level> max_level() const;

 private:
  struct Directive {
    std::string target;
    std::optional<Level> level;  // nothing: off
  };
  std::vector<Directive> directives_;  // the default (empty target) first
};

// The process's layers behind a filter that can be replaced while events flow.
class Dispatch {
 public:
  Dispatch(Filter filter, std::vector<std::shared_ptr<Layer>> layers);
  void set_filter(Filter filter);
  bool enabled(Level level, std::string_view target) const;
  std::optional<Level> max_level() const;
  const std::vector<std::shared_ptr<Layer>>& layers() const { return layers_; }

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::vector<std::shared_ptr<Layer>> layers_;
};

// Installs the process-wide dispatch; false when one is installed already.
bool set_default(std::shared_ptr<Dispatch> dispatch);
std::shared_ptr<Dispatch> current();

void event(Level level,
           std::string_view target,
           std::string_view message,
           std::initializer_list<Field> fields = {});
void event(Level level, std::string_view target, std::string_view message, std::vector<Field> fields);

// A span entered on the calling thread for the object's life (create and drop it
// on one thread). Its fields reach the layers when it is made and when recorded.
class Span {
 public:
  Span(std::string_view target, std::string_view name, std::initializer_list<Field> fields = {});
  ~Span();
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;
  void record(std::initializer_list<Field> fields);
  SpanId id() const { return id_; }

 private:
  std::shared_ptr<Dispatch> dispatch_;
  SpanId id_ = 0;
};

}  // namespace logging
