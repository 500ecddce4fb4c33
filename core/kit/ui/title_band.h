#pragma once

// The title band: the custom title bar along the top of every window, built
// afresh on every render from a record of inputs. From left to right: an
// optional leading element, back and forward, the title, the search box in
// the middle, a status element, the update button while there is an update to
// show, the person button and the window buttons. Its empty ground moves the
// window like a native caption.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/kit/ui/looks.h"
#include "core/kit/ui/menu.h"
#include "lib/ui/element.h"
#include "lib/widgets/input_state.h"

namespace core_ui::looks {

// What the update controller offers the title band.
struct UpdateBadge {
  std::optional<std::uint8_t> percent;
  std::string label;
  bool shown = false;
  std::uint8_t kind = 0;
};
struct UpdateHook {
  std::function<UpdateBadge(ui::App&)> state;
  std::function<void(ui::App&)> act;
};
void set_update_hook(ui::App& app,
                     std::function<UpdateBadge(ui::App&)> state,
                     std::function<void(ui::App&)> act);

}  // namespace core_ui::looks

namespace core_ui::brand {

struct Navigation {
  bool back_enabled = false;
  bool forward_enabled = false;
  // 0 back, 1 forward.
  std::shared_ptr<const std::function<void(int, ui::Window&, ui::App&)>> on_navigate;
};

struct SearchWords {
  std::string words;
  std::optional<std::string> keys;
  std::shared_ptr<const std::function<void(ui::Window&, ui::App&)>> on_click;
};

// The signed-in person as the title band's person button shows them.
struct Person {
  std::string name;
  std::optional<std::string> picture_key;
  std::function<ui::AnyElement()> picture;  // when the application has an element for the picture
};

struct Band {
  // The title passes through the translation look-up.
  static Band make(std::string title, looks::Colour tint, ui::AnyElement leading = {});
  Band&& nav(bool back_enabled,
             bool forward_enabled,
             std::function<void(int direction, ui::Window&, ui::App&)> on_navigate) &&;
  Band&& search(ui::AnyElement view, std::string keys) &&;
  Band&& me_button(ui::AnyElement button) &&;
  // The person button: `menu_state` 0 closed, 1 open (kept by the caller, told
  // of every change), 2 kept by the button itself.
  Band&& person_button(std::uint8_t menu_state,
                       std::function<void(std::uint8_t, ui::Window&, ui::App&)> on_menu_state,
                       Person person,
                       popup::menu::MenuBuilder menu) &&;

  // Consumes the band.
  ui::AnyElement render(ui::Window& window, ui::App& app);

  std::string title;
  looks::Colour tint = 0x5F7434;
  ui::AnyElement leading;
  std::optional<Navigation> navigation;
  std::optional<SearchWords> search_words;
  std::optional<ui::Entity<widgets::InputState>> search_input;
  std::optional<std::string> search_tip;
  ui::AnyElement search_view;
  std::optional<std::string> search_keys;
  ui::AnyElement centre_extra;
  ui::AnyElement status;
  ui::AnyElement me;
  bool no_maximise = false;
};

// The band's colours: ground (with the palette's opacity) and opaque text.
struct BandColours {
  ui::Rgba ground;
  looks::Colour ground_rgb = 0;
  looks::Colour text = 0;
};
BandColours band_colours_of(looks::Colour tint);

// "ctrl-e" as "Ctrl+E": pieces split at "-", "+" and spaces, each with its first letter in capitals.
std::string key_hint(std::string_view keys);

// The search box of the band: one of its three kinds around `content`.
ui::Div search_box(const std::array<looks::Colour, 5>& tones,
                   bool focused,
                   std::optional<std::string> keys,
                   ui::AnyElement content);

}  // namespace core_ui::brand
