#include "core/kit/ui/shortcut_label.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <vector>

#include "core/i18n/i18n.h"

namespace core_ui::command {
namespace {

struct Name {
  std::string_view part;
  std::string_view name;
};

// Compared byte for byte: "CTRL" is not a modifier word.
constexpr Name kTranslatedNames[] = {
    {"ctrl", "Ctrl"},   {"cmd", "Ctrl"},     {"platform", "Ctrl"},       {"secondary", "Ctrl"},
    {"alt", "Alt"},     {"shift", "Shift"},  {"up", "Nahoru"},           {"down", "Dolů"},
    {"left", "Vlevo"},  {"right", "Vpravo"}, {"space", "Mezerník"},      {"tab", "Tab"},
    {"enter", "Enter"}, {"escape", "Esc"},   {"backspace", "Backspace"}, {"delete", "Delete"},
    {"home", "Home"},   {"end", "End"},
};

constexpr Name kFixedNames[] = {{"pageup", "PageUp"}, {"pagedown", "PageDown"}};

std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos)
      return parts;
    start = end + 1;
  }
}

// The first character in full Unicode upper case ("ß" becomes "SS"), the rest as written.
std::string upper_first(std::string_view part) {
  std::int32_t offset = 0;
  UChar32 first = 0;
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(part.data()), offset, static_cast<std::int32_t>(part.size()),
          first);
  if (first < 0)
    return std::string(part);
  std::string out;
  icu::UnicodeString(first).toUpper().toUTF8String(out);
  out.append(part.substr(static_cast<std::size_t>(offset)));
  return out;
}

}  // namespace

std::string key_name(std::string_view part) {
  for (const auto& n : kTranslatedNames) {
    if (n.part == part)
      return std::string(core_i18n::tr(n.name));
  }
  for (const auto& n : kFixedNames) {
    if (n.part == part)
      return std::string(n.name);
  }
  if (part.empty())
    return {};
  return upper_first(part);
}

std::string keystroke_label(std::string_view keystroke) {
  std::vector<std::string_view> parts;
  if (keystroke.size() >= 2 && keystroke.ends_with("--")) {
    parts = split(keystroke.substr(0, keystroke.size() - 2), '-');
    parts.push_back("-");
  } else {
    parts = split(keystroke, '-');
  }
  std::string out;
  bool first = true;
  for (auto part : parts) {
    if (part.empty())
      continue;
    if (!first)
      out += '+';
    out += key_name(part);
    first = false;
  }
  return out;
}

std::string shortcut_label(std::string_view binding) {
  std::string out;
  bool first = true;
  for (auto keystroke : split(binding, ' ')) {
    if (!first)
      out += ' ';
    out += keystroke_label(keystroke);
    first = false;
  }
  return out;
}

}  // namespace core_ui::command
