#pragma once

// The pieces of every settings screen: a row (bold label, optional note, a
// control under them), a choice among a few options, an on/off switch row,
// the look rows (theme, transparency, text size), and the page frame that
// lists the groups on the left and shows the chosen group's rows. All are
// built anew each frame; values come from the caller and every change goes
// back through the caller's handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/ui/element.h"

namespace core_shell::settings {

struct Row {
  std::optional<std::string> label;  // translated
  std::optional<std::string> note;
  ui::AnyElement control;
  std::vector<ui::AnyElement> extras;

  // The label through the catalogue, the control under it.
  static Row control_row(std::string_view label, ui::AnyElement control);
  // A switch row; its label is shown by the switch row itself.
  static Row flip(std::string id,
                  std::string_view label,
                  bool value,
                  std::function<void(bool, ui::Window&, ui::App&)> on_change);

  ui::AnyElement render() &&;
};

using PickHandler = std::shared_ptr<std::function<void(std::size_t index, ui::Window&, ui::App&)>>;

struct Options {
  std::optional<std::size_t> selected;
  std::vector<std::string> labels;
  // Options listed here show the tip and cannot be picked.
  std::vector<std::pair<std::string, std::size_t>> tips;
  std::string id;
  PickHandler on_change;

  ui::AnyElement render() &&;
};

struct Flip {
  std::string id;
  std::string label;
  std::function<void(bool, ui::Window&, ui::App&)> on_change;
  bool value = false;

  ui::AnyElement render() &&;
};

inline constexpr std::uint32_t TEXT_SIZES[] = {80, 90, 100, 110, 125, 150};

struct LookHandlers {
  std::shared_ptr<std::function<void(std::uint8_t theme, ui::Window&, ui::App&)>> on_theme;
  std::shared_ptr<std::function<void(std::uint32_t zoom, ui::Window&, ui::App&)>>
      on_text_size;        // none: no row
  std::uint8_t theme = 2;  // 0 light, 1 dark, anything else the system's
};

// Theme, Transparency and, with a text-size handler, Text size.
std::vector<Row> look_rows(LookHandlers handlers);

struct Group {
  ui::AnyElement icon;
  std::vector<Row> rows;
  std::string key;    // compared with the page's selected key
  std::string title;  // shown in the list and as the page title
};

using SelectHandler = std::shared_ptr<std::function<void(const std::string& key, ui::Window&, ui::App&)>>;

struct Page {
  std::vector<Group> groups;
  std::optional<float> height;
  std::string id;
  std::string selected;
  SelectHandler on_select;
  std::shared_ptr<std::function<void(ui::Window&, ui::App&)>> on_close;

  static Page make(std::string id, std::vector<Group> groups, std::string selected, SelectHandler on_select);
  // The first group whose key is the selected one; 0 when none is.
  std::size_t selected_index() const;
  ui::AnyElement render(ui::Window& window, ui::App& app) &&;
};

}  // namespace core_shell::settings
