#pragma once

// The command registry: an application declares every user-visible command
// once, in one static table, and reaches it four ways: a key binding made from
// the table, a menu row or the palette, and by id from automation (the control
// channel and the JSON command surface).
//
// An action command names a UI action: its binding dispatches the action to
// the focused element, and running it by id dispatches it to the window. A
// call command is a function over the root state with JSON arguments: its
// binding dispatches `Invoke` with the command's id, which the root view hands
// to `Registry::execute`.
//
// UI thread only. The table is immutable.

#include <algorithm>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "lib/base/check.h"
#include "lib/json/value.h"
#include "lib/ui/app.h"
#include "lib/ui/keymap.h"
#include "lib/ui/window.h"

namespace core_ui::command {

// A command's result, or the text of its refusal.
using Answer = std::expected<json::Value, std::string>;

// Runs the command by building a fresh UI action (the app's actions carry no data).
struct Action {
  std::unique_ptr<ui::Action> (*make)();
};
// Runs inside an update of the root state.
template <class Root>
struct Call {
  Answer (*call)(Root& root, const json::Value& args, ui::Window& window, ui::Context<Root>& cx);
};
// Needs no root state.
struct AppCall {
  Answer (*call)(const json::Value& args, ui::App& app);
};
// As `Call`, told which of the table's ids it runs as.
template <class Root>
struct CallWithId {
  Answer (*call)(Root& root,
                 std::string_view id,
                 const json::Value& args,
                 ui::Window& window,
                 ui::Context<Root>& cx);
};
template <class Root>
using Run = std::variant<Action, Call<Root>, AppCall, CallWithId<Root>>;

// Nothing when the command can run now, else the reason it cannot.
template <class Root>
using Available = std::optional<std::string_view> (*)(const Root& root, const ui::App& app);

template <class Root>
std::optional<std::string_view> always(const Root&, const ui::App&) {
  return std::nullopt;
}

template <class Root>
struct CommandEntry {
  Run<Root> run;
  std::string_view id;  // area and verb: "composer.send", "app.status.set"
  std::string_view label;
  std::string_view location;           // "Header › Profile › Status", "Activity, Channel › Meeting"
  std::vector<std::string_view> keys;  // "ctrl-shift-m", "ctrl-k ctrl-s"
  std::vector<std::string_view> contexts;
  std::string_view params = "{}";  // JSON object: argument name to its description
  Available<Root> available = always<Root>;
  bool mutates = false;
};

// Carries a call command's id from its key binding to the root view.
class Invoke final : public ui::Action {
 public:
  static constexpr std::string_view kName = "command::Invoke";
  static constexpr std::string_view kDocumentation =
      "A call command bound to a key: the shortcut dispatches this, and the app's root view\n"
      "hands its id to [`Registry::execute`] from its `on_action`.";
  explicit Invoke(std::string_view id) : id_(id) {}
  std::string_view id() const { return id_; }
  std::string_view name() const override { return kName; }
  std::unique_ptr<ui::Action> clone() const override { return std::make_unique<Invoke>(id_); }
  bool equals(const ui::Action& other) const override {
    return other.type() == typeid(Invoke) && static_cast<const Invoke&>(other).id_ == id_;
  }

 private:
  std::string_view id_;
};

inline const ui::detail::ActionRegistration invoke_registration{
    ui::ActionInfo{std::string(Invoke::kName),
                   [](std::string_view) -> std::expected<std::unique_ptr<ui::Action>, std::string> {
                     return std::unexpected(std::string("command::Invoke cannot be built from JSON"));
                   },
                   {},
                   {},
                   {},
                   std::string(Invoke::kDocumentation)}};

// One binding of a key text to an action, under a key context predicate (empty:
// anywhere). A text that does not parse can only come from a defective table:
// it stops the program ("a key binding", "a key context").
ui::BindingSpec binding(std::string_view keys,
                        std::shared_ptr<const ui::Action> action,
                        std::string_view context);

namespace detail {
std::string unknown(std::string_view id);
std::string not_available(std::string_view id, std::string_view reason);
std::string not_focused(std::string_view id, std::span<const std::string_view> contexts);
json::Value done(std::string_view id);
json::Value description(std::string_view id,
                        std::string_view label,
                        std::string_view location,
                        std::span<const std::string_view> keys,
                        std::string_view params,
                        bool mutates,
                        std::optional<std::string_view> reason);
}  // namespace detail

template <class Root>
class Registry {
 public:
  using Entry = CommandEntry<Root>;

  explicit Registry(std::span<const Entry> entries) : entries_(entries) {}
  std::span<const Entry> entries() const { return entries_; }

  // The first entry whose id is the same bytes.
  const Entry* find(std::string_view id) const {
    auto it = std::ranges::find(entries_, id, &Entry::id);
    return it == entries_.end() ? nullptr : &*it;
  }

  // Runs one command: refused with "unknown command: {}", "{} is not
  // available: {}" or "{} works in {}, which does not have the focus" before
  // anything changes; a handler's own error passes through. Must not be called
  // from inside an update of `root`.
  Answer execute(std::string_view id,
                 const json::Value& args,
                 const ui::Entity<Root>& root,
                 ui::Window& window,
                 ui::App& app) const {
    BASE_DCHECK(app.dispatcher().on_ui_thread()) << "a command run off the UI thread";
    const Entry* entry = find(id);
    if (!entry)
      return std::unexpected(detail::unknown(id));
    if (auto reason = entry->available(root.read(app), app))
      return std::unexpected(detail::not_available(id, *reason));
    return std::visit(
        [&](const auto& run) -> Answer {
          using R = std::decay_t<decltype(run)>;
          if constexpr (std::is_same_v<R, Action>) {
            auto action = run.make();
            if (!entry->contexts.empty() && !window.is_action_available(*action))
              return std::unexpected(detail::not_focused(id, entry->contexts));
            window.dispatch_action(*action);
            return detail::done(entry->id);
          } else if constexpr (std::is_same_v<R, Call<Root>>) {
            return root.update(app,
                               [&](Root& r, ui::Context<Root>& cx) { return run.call(r, args, window, cx); });
          } else if constexpr (std::is_same_v<R, AppCall>) {
            return run.call(args, app);
          } else {
            static_assert(std::is_same_v<R, CallWithId<Root>>);
            return root.update(app, [&](Root& r, ui::Context<Root>& cx) {
              return run.call(r, entry->id, args, window, cx);
            });
          }
        },
        entry->run);
  }

  // The automation form of one entry: "id", "label", "location", "shortcut",
  // "params", "mutates", "enabled", "disabled_reason".
  static json::Value describe_one(const Entry& entry, const Root& root, const ui::App& app) {
    return detail::description(entry.id, entry.label, entry.location, entry.keys, entry.params, entry.mutates,
                               entry.available(root, app));
  }
  // The entries given, in their order (the caller filters).
  template <class Entries>
  static json::Value describe(const Entries& entries, const Root& root, const ui::App& app) {
    json::Value out = json::Value::array();
    for (const auto& entry : entries)
      out.push_back(describe_one(as_entry(entry), root, app));
    return out;
  }

  // Every entry's bindings in table order: per context (or once without one),
  // per key text. Action commands bind their action, every other form `Invoke`.
  std::vector<ui::BindingSpec> bindings() const {
    std::vector<ui::BindingSpec> out;
    for (const Entry& entry : entries_) {
      if (entry.keys.empty())
        continue;
      auto action = [&]() -> std::shared_ptr<const ui::Action> {
        if (const auto* make = std::get_if<Action>(&entry.run))
          return make->make();
        return std::make_shared<Invoke>(entry.id);
      };
      const std::string_view anywhere[] = {""};
      const std::span<const std::string_view> contexts =
          entry.contexts.empty() ? std::span<const std::string_view>(anywhere) : entry.contexts;
      for (auto context : contexts) {
        for (auto keys : entry.keys)
          out.push_back(binding(keys, action(), context));
      }
    }
    return out;
  }

 private:
  static const Entry& as_entry(const Entry& e) { return e; }
  static const Entry& as_entry(const Entry* e) { return *e; }

  std::span<const Entry> entries_;
};

}  // namespace core_ui::command
