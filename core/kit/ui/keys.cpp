#include "core/kit/ui/keys.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace core_ui::keys {

std::uint64_t intern_key_id(std::string_view text) {
  static std::mutex lock;
  static std::unordered_map<std::string, std::uint64_t> table;
  static std::uint64_t next = 1;
  std::lock_guard guard(lock);
  auto [it, added] = table.try_emplace(std::string(text), next);
  if (added)
    ++next;
  return it->second;
}

}  // namespace core_ui::keys

namespace core_ui::region {
namespace {

std::vector<std::uint64_t>& stack() {
  thread_local std::vector<std::uint64_t> s;
  return s;
}

}  // namespace

void push_region(std::uint64_t id) {
  stack().push_back(id);
}
void pop_region() {
  if (!stack().empty())
    stack().pop_back();
}
std::uint64_t current_region() {
  return stack().empty() ? 0 : stack().back();
}

std::uint64_t next_scope_id() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

std::pair<std::uint64_t, std::uint64_t> region_pair(ui::WindowHandle window, const ui::App& app) {
  if (!app.has_global<Windows>())
    return {0, 0};
  const auto& pairs = app.global<Windows>().pairs;
  auto it = pairs.find(window.id);
  return it == pairs.end() ? std::pair<std::uint64_t, std::uint64_t>{0, 0} : it->second;
}

std::optional<std::uint64_t> selection_scope(ui::WindowHandle window, const ui::App& app) {
  const std::uint64_t top = current_region();
  const auto [a, b] = region_pair(window, app);
  if (top == a || top == b)
    return std::nullopt;
  static const std::uint64_t shared = next_scope_id();
  return shared;
}

}  // namespace core_ui::region
