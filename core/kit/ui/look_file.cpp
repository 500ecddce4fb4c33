#include "core/kit/ui/look_file.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/frame_log.h"
#include "core/kit/ui/looks.h"
#include "core/kit/ui/settings_file.h"
#include "lib/platform/paths.h"
#include "lib/ui/system.h"

namespace core_ui::looks {
namespace {

constexpr std::uint8_t kDefaultPercent = 68;

std::uint8_t percent_of(double v) {
  if (!std::isfinite(v))
    return kDefaultPercent;
  return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 100.0));
}

struct Registry {
  std::mutex lock;
  std::vector<std::pair<ui::WindowHandle, WindowFrame>> entries;
};
Registry& registry() {
  static Registry r;
  return r;
}

struct LooksMarker {};

}  // namespace

std::uint8_t parse_look_text(std::string_view text) {
  std::optional<std::uint8_t> transparency, legacy;
  bool legacy_set = false;
  for (const auto& [key, value] : settings::key_values(text)) {
    if (key == "transparency") {
      double v = 0;
      const char* first = value.data();
      const char* last = first + value.size();
      if (!value.empty() && *first == '+')
        ++first;
      const auto [end, ec] = std::from_chars(first, last, v);
      transparency = (ec != std::errc() || end != last) ? kDefaultPercent : percent_of(v);
    } else if (key == "appearance") {
      if (value == "solid")
        legacy = 0, legacy_set = true;
      else if (value == "glass" || value == "translucent")
        legacy = kDefaultPercent, legacy_set = true;
    } else if (key == "look") {
      if (!legacy_set)
        legacy = 0, legacy_set = true;
    }
  }
  return transparency.value_or(legacy.value_or(kDefaultPercent));
}

std::string look_file_text(std::uint8_t percent) {
  return "transparency=" + std::to_string(percent) + "\n";
}

std::filesystem::path look_folder() {
  return platform::config_dir("suite");
}

std::uint8_t read_look_file(const std::filesystem::path& folder) {
  const auto path = folder / "look.txt";
  const auto text = settings::read_text(path);
  if (!text)
    return kDefaultPercent;
  const std::uint8_t percent = parse_look_text(*text);
  if (!text->empty() && *text != look_file_text(percent))
    settings::write_text(path, look_file_text(percent));
  return percent;
}

void write_look_file(const std::filesystem::path& folder, std::uint8_t percent) {
  (void)settings::write_text(folder / "look.txt", look_file_text(percent));
}

void init_looks(ui::App& app) {
  auto& s = look_state();
  s.transparency = std::min<std::uint8_t>(read_look_file(look_folder()), 100);
  s.system_transparency = ui::transparency_effects();
  if (!app.has_global<LooksMarker>())
    app.set_global(LooksMarker{});
  if (std::getenv("SUITE_FRAMES"))
    start_frame_log(app);
}

void apply_window_frame(ui::Window& window) {
  const auto& s = look_state();
  const bool see = !s.high_contrast && s.system_transparency && s.transparency > 0;
  WindowFrame frame;
  std::uint8_t asked = 1;
  bool shown = false;
  if (see) {
    window.set_background(ui::WindowBackground::Opaque);
    window.set_background(ui::WindowBackground::Transparent);
    frame = {3, 3};
    asked = 3;
    // Where Windows draws its acrylic backdrop, a Linux desktop may or may not let
    // what lies behind the window show through; what it gave decides.
    shown = window.applied_background() == ui::WindowBackground::Transparent;
    if (!shown) {
      window.set_background(ui::WindowBackground::Blurred);
      frame = {2, 0};
    }
  } else {
    window.set_background(ui::WindowBackground::Opaque);
    frame = {0, 1};
  }
  spdlog::info("core_ui::looks: the window asked for its frame see={} backdrop={} shown={} surface={}", see,
               asked, shown, frame.surface);
  std::lock_guard guard(registry().lock);
  auto& entries = registry().entries;
  for (auto& [handle, f] : entries) {
    if (handle == window.handle()) {
      f = frame;
      return;
    }
  }
  entries.emplace_back(window.handle(), frame);
}

WindowFrame window_frame_of(ui::WindowHandle window) {
  std::lock_guard guard(registry().lock);
  for (const auto& [handle, f] : registry().entries)
    if (handle == window)
      return f;
  return {};
}

void set_transparency(float value, ui::Window& window, ui::App& app) {
  const std::uint8_t percent = percent_of(value);
  look_state().transparency = percent;
  write_look_file(look_folder(), percent);
  apply_looks(app);
  apply_window_frame(window);
  const auto open = app.windows();
  {
    std::lock_guard guard(registry().lock);
    std::erase_if(registry().entries,
                  [&](const auto& e) { return std::find(open.begin(), open.end(), e.first) == open.end(); });
  }
  for (auto handle : open) {
    if (window_frame_of(handle).backdrop == 255)
      continue;
    (void)app.update_window(handle, [](ui::Window& w, ui::App&) { apply_window_frame(w); });
  }
  app.refresh_windows();
}

}  // namespace core_ui::looks
