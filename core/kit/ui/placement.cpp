#include "core/kit/ui/placement.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/kit/ui/settings_file.h"
#include "lib/platform/paths.h"
#include "lib/ui/window.h"

namespace core_ui::placement {
namespace {

float parse_float(std::string_view v) {
  if (!v.empty() && v.front() == '+')
    v.remove_prefix(1);
  float out = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size() || v.empty())
    return 0;
  return out;
}

std::optional<float> strict_float(std::string_view v) {
  if (!v.empty() && v.front() == '+')
    v.remove_prefix(1);
  float out = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size())
    return std::nullopt;
  return out;
}

std::string whole(float v) {
  return std::to_string(static_cast<long long>(std::round(v)));
}

std::string file_part(std::string_view s) {
  std::string out;
  std::int32_t i = 0;
  const auto n = static_cast<std::int32_t>(s.size());
  for (int count = 0; i < n && count < 40; ++count) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(s.data()), i, n, c);
    const bool keep = c >= 0 && (u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
                                 u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE);
    if (keep)
      out.append(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    else
      out += '_';
  }
  return out;
}

}  // namespace

WindowSettings read_window_settings(const std::filesystem::path& folder) {
  WindowSettings out;
  const auto text = settings::read_text(folder / "window.txt");
  if (!text)
    return out;
  for (const auto& [key, value] : settings::key_values(*text)) {
    if (key != "language")
      continue;
    const bool known = value == "cs" || value == "en" || value == "uk" || value == "sk" || value == "de";
    out.language = known ? std::optional(value) : std::nullopt;
  }
  return out;
}

WindowPlacement WindowPlacement::parse(std::string_view text) {
  WindowPlacement p;
  for (auto& [key, value] : settings::key_values(text)) {
    if (key == "x")
      p.x = parse_float(value);
    else if (key == "y")
      p.y = parse_float(value);
    else if (key == "w")
      p.w = parse_float(value);
    else if (key == "h")
      p.h = parse_float(value);
    else
      p.extras[key] = value;
  }
  p.has_rect = p.w >= 400 && p.h >= 300;
  if (!p.has_rect)
    p.x = p.y = p.w = p.h = 0;
  return p;
}

std::string WindowPlacement::to_text() const {
  std::string out;
  if (has_rect)
    out += "x=" + whole(x) + "\ny=" + whole(y) + "\nw=" + whole(w) + "\nh=" + whole(h) + "\n";
  for (const auto& [key, value] : extras) {
    std::string v = value;
    std::replace(v.begin(), v.end(), '\n', ' ');
    out += key + "=" + v + "\n";
  }
  return out;
}

void WindowPlacement::put_digit(const std::string& key, unsigned digit) {
  extras[key] = std::string(1, static_cast<char>('0' + digit % 10));
}

std::string placement_file_name(std::string_view first, std::string_view second) {
  if (second.empty())
    return "window-" + file_part(first) + ".txt";
  return "window-" + file_part(first) + "-" + file_part(second) + ".txt";
}

std::filesystem::path window_placement_path(std::string_view app,
                                            std::string_view first,
                                            std::string_view second) {
  return platform::config_dir(app) / placement_file_name(first, second);
}

WindowPlacement read_window_placement(std::string_view app, std::string_view first, std::string_view second) {
  const auto text = settings::read_text(window_placement_path(app, first, second));
  return text ? WindowPlacement::parse(*text) : WindowPlacement{};
}

void save_window_placement(std::string_view app,
                           std::string_view first,
                           std::string_view second,
                           const WindowPlacement& placement) {
  (void)settings::write_text(window_placement_path(app, first, second), placement.to_text());
}

std::string fold_key(std::string_view section) {
  return "fold." + file_part(section);
}

std::optional<std::pair<float, float>> window_at_override() {
  const char* raw = std::getenv("KIT_WINDOW_AT");
  if (!raw)
    return std::nullopt;
  const std::string_view v(raw);
  if (!settings::is_utf8(v))
    return std::nullopt;
  const auto comma = v.find(',');
  if (comma == std::string_view::npos)
    return std::nullopt;
  const auto x = strict_float(settings::trim(v.substr(0, comma)));
  const auto y = strict_float(settings::trim(v.substr(comma + 1)));
  if (!x || !y)
    return std::nullopt;
  return std::pair{*x, *y};
}

InitialBounds initial_window_bounds(std::optional<ui::Bounds> saved,
                                    ui::Size size,
                                    const std::vector<Display>& displays) {
  if (saved) {
    const ui::Point probe{saved->left() + 40, saved->top() + 10};
    for (const auto& d : displays)
      if (d.bounds.contains(probe))
        return {saved->origin, saved->size};
  }
  for (const auto& d : displays) {
    if (!d.primary)
      continue;
    size.width = std::min(size.width, d.bounds.size.width * 0.95f);
    size.height = std::min(size.height, d.bounds.size.height * 0.9f);
    break;
  }
  return {std::nullopt, size};
}

InitialBounds initial_window_bounds(std::optional<ui::Bounds> saved, ui::Size default_size) {
  std::vector<Display> displays;
  for (const auto& d : ui::displays())
    displays.push_back({d.bounds, d.primary});
  return initial_window_bounds(saved, default_size, displays);
}

}  // namespace core_ui::placement
