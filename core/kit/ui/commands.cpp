#include "core/kit/ui/commands.h"

#include "core/kit/ui/shortcut_label.h"
#include "lib/base/check.h"
#include "lib/json/json.h"

namespace core_ui::command {

ui::BindingSpec binding(std::string_view keys,
                        std::shared_ptr<const ui::Action> action,
                        std::string_view context) {
  if (!context.empty())
    BASE_CHECK(ui::ContextPredicate::parse(context)) << "a key context";
  std::size_t start = 0;
  while (true) {
    const std::size_t end = keys.find(' ', start);
    const auto keystroke = keys.substr(start, end == std::string_view::npos ? end : end - start);
    if (!keystroke.empty())
      BASE_CHECK(ui::Keystroke::parse(keystroke)) << "a key binding";
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  return ui::BindingSpec{std::string(keys), std::move(action), std::string(context)};
}

namespace detail {

std::string unknown(std::string_view id) {
  return "unknown command: " + std::string(id);
}

std::string not_available(std::string_view id, std::string_view reason) {
  return std::string(id) + " is not available: " + std::string(reason);
}

std::string not_focused(std::string_view id, std::span<const std::string_view> contexts) {
  std::string names;
  for (auto context : contexts) {
    if (!names.empty())
      names += " or ";
    names += context;
  }
  return std::string(id) + " works in " + names + ", which does not have the focus";
}

json::Value done(std::string_view id) {
  json::Value out = json::Value::object();
  out["done"] = std::string(id);
  return out;
}

json::Value description(std::string_view id,
                        std::string_view label,
                        std::string_view location,
                        std::span<const std::string_view> keys,
                        std::string_view params,
                        bool mutates,
                        std::optional<std::string_view> reason) {
  json::Value out = json::Value::object();
  out["id"] = std::string(id);
  out["label"] = std::string(label);
  out["location"] = std::string(location);
  out["shortcut"] = keys.empty() ? std::string() : shortcut_label(keys.front());
  auto parsed = json::parse(params);
  out["params"] = parsed ? std::move(*parsed) : json::Value();
  out["mutates"] = mutates;
  out["enabled"] = !reason;
  out["disabled_reason"] = reason ? json::Value(std::string(*reason)) : json::Value();
  return out;
}

}  // namespace detail
}  // namespace core_ui::command
