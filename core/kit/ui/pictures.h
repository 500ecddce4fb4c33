#pragma once

// People's pictures and the program's icon as the kit shows them: a cache of
// people's pictures for the whole application that fetches each picture once
// per size class on the network runtime, the person's picture or initials as
// one element, pictures from the network bounded for display, and the icon as
// a sharp tile at any scale.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "lib/ui/image.h"

namespace core_ui::face {

// The size class asked of the server for a size in device pixels.
using SizeClass = std::function<std::uint32_t(std::uint32_t)>;
// A person's picture bytes at a size class, or nothing; runs on the network runtime.
using Fetcher = std::function<std::optional<std::string>(std::string_view key, std::uint32_t size_class)>;

class FaceCache {
 public:
  struct Pending {
    std::uint64_t generation = 0;
  };
  struct Ready {
    std::shared_ptr<const ui::Image> picture;
  };
  struct Failed {};
  using Entry = std::variant<Pending, Ready, Failed>;

  // Sets an empty cache as the application's (replacing an earlier one).
  static void install(ui::App& app, SizeClass size_class, Fetcher fetcher);
  // The person's picture for `size` logical pixels (fetched at twice that for
  // dense screens) when it is at hand; otherwise nothing, and a fetch starts
  // unless one is under way or has failed. Needs the kit's network runtime.
  static std::shared_ptr<const ui::Image> get_or_fetch(std::string_view key, float size, ui::App& app);
  // Drops every size of the person's picture (a failed one is fetched again
  // when next asked for) and repaints the windows.
  static void forget(std::string_view key, ui::App& app);
  // The entry of (key, size class), for tests.
  static const Entry* entry(const ui::App& app, std::string_view key, std::uint32_t size_class);

  // The size class fetched for `size` logical pixels.
  std::uint32_t size_class_of(float size) const;

 private:
  void complete(const std::string& key,
                std::uint32_t size_class,
                std::uint64_t generation,
                Entry outcome,
                ui::App& app);

  std::map<std::pair<std::string, std::uint32_t>, Entry, std::less<>> entries_;
  std::uint64_t generation_ = 0;
  SizeClass size_class_;
  Fetcher fetcher_;
  bool borrowed_ = false;
};

// The person's picture at `side` (logical pixels, callers apply the zoom) when
// the cache has it, else the initials of `name` on their colour.
ui::AnyElement face_or_initials(const std::optional<std::string>& key,
                                std::string_view name,
                                float side,
                                ui::App& app);

// The same, chosen when the element is laid out (for builders without the application at hand).
ui::AnyElement face(std::optional<std::string> key, std::string name, float side);

// A picture from the network made ready for display: at most 960 pixels a
// side (scaled down with a triangle filter, never up), as a fresh image.
std::shared_ptr<const ui::Image> display_picture(const ui::Image& decoded);

// The program's icon at `side` logical pixels, drawn from a copy resampled to
// round(side × scale) device pixels, kept for the process per bytes and size.
ui::AnyElement app_icon_tile(std::span<const std::uint8_t> icon, float side, float scale);
// The resampled copy itself.
std::shared_ptr<const ui::Image> app_icon_image(std::span<const std::uint8_t> icon, float side, float scale);

}  // namespace core_ui::face
