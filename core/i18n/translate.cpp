#include <mutex>
#include <shared_mutex>

#include "core/i18n/i18n.h"
#include "core/i18n/store.h"

namespace core_i18n {

std::optional<std::string_view> translate(std::string_view id) {
  // Before the first catalogue there is nothing to find; answer without making the store.
  if (!g_loaded.load(std::memory_order_acquire))
    return std::nullopt;
  auto code = language();
  if (!code)
    return std::nullopt;
  auto& s = store();
  std::shared_lock lock(s.lock);
  auto catalog = s.catalogs.find(*code);
  if (catalog == s.catalogs.end())
    return std::nullopt;
  auto found = catalog->second.messages.find(id);
  if (found == catalog->second.messages.end())
    return std::nullopt;
  return found->second;
}

namespace {
std::string_view trim_ascii_space(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  auto begin = s.find_first_not_of(kSpace);
  if (begin == std::string_view::npos)
    return {};
  return s.substr(begin, s.find_last_not_of(kSpace) - begin + 1);
}
}  // namespace

std::string fill_placeholders(std::string_view text, std::span<const Arg> args) {
  std::string out;
  out.reserve(text.size() + 16);
  int positional = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '}') {
      out.push_back('}');
      i += (i + 1 < text.size() && text[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    auto close = text.find('}', i + 1);
    if (close == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    std::string_view inside = text.substr(i + 1, close - i - 1);
    std::string name(trim_ascii_space(inside.substr(0, inside.find(':'))));
    if (name.empty())
      name = std::to_string(positional++);
    const Arg* found = nullptr;
    for (const auto& arg : args) {
      if (arg.name == name) {
        found = &arg;
        break;
      }
    }
    if (found) {
      out.append(found->value);
    } else {
      out.append(text.substr(i, close - i + 1));
    }
    i = close + 1;
  }
  return out;
}

std::string_view tr(std::string_view id) {
  return translate(id).value_or(id);
}

std::string tr(std::string_view id, std::initializer_list<Arg> args) {
  // Without a translation the id is itself the template, with the same placeholders.
  return fill_placeholders(tr(id), std::span(args.begin(), args.size()));
}

}  // namespace core_i18n
