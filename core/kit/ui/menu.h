#pragma once

// The kit's popup menu: the list that a context menu, a dropdown, a split
// button or a sidebar section opens. The opener makes an empty menu with
// `popup_menu`, fills it, focuses it and shows it where it belongs; the menu
// draws its rows, follows the arrow keys into and out of submenus, runs the
// chosen row and tells its opener through `Dismissed` when it closes, handing
// the focus back to where it was.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/kit/ui/menu_item.h"
#include "lib/ui/element.h"

namespace core_ui::popup::menu {

class PopupMenu;

using ClickHandler = std::function<void(const ui::ClickEvent&, ui::Window&, ui::App&)>;
using ElementBuilder = std::function<ui::AnyElement(ui::Window&, ui::App&)>;

// Icons are asset paths ("icons/copy.svg"), drawn in the row's text colour.
struct Separator {};
struct Label {
  std::string text;
};
struct Item {
  std::optional<std::string> icon;
  std::string label;
  bool disabled = false;
  bool checked = false;
  bool link = false;  // the label opens a link
  std::shared_ptr<const ui::Action> action;
  ClickHandler on_click;
};
struct ElementItem {
  std::optional<std::string> icon;
  ElementBuilder build;
  bool disabled = false;
  bool checked = false;
  std::shared_ptr<const ui::Action> action;
  ClickHandler on_click;
};
struct Submenu {
  std::optional<std::string> icon;
  std::string label;
  ElementBuilder label_builder;  // draws the label instead of `label` when set
  bool disabled = false;
  ui::Entity<PopupMenu> menu;
};
using PopupMenuEntry = std::variant<Separator, Label, Item, ElementItem, Submenu>;

enum class MenuSize : std::uint8_t { Normal, Small };

// Emitted when the menu closes, by a choice, Escape or a press outside.
struct Dismissed {};

class PopupMenu {
 public:
  explicit PopupMenu(ui::FocusHandle focus);

  // --- filling (a builder takes the menu and returns it filled, by value, so that
  // `menu = std::move(menu).item(...)` keeps what the menu held)
  [[nodiscard]] PopupMenu entry(PopupMenuEntry e) &&;
  // Only after an entry that is not a separator itself.
  [[nodiscard]] PopupMenu separator() &&;
  [[nodiscard]] PopupMenu label(std::string text) &&;
  [[nodiscard]] PopupMenu item(std::string label, ClickHandler on_click, bool disabled = false) &&;
  [[nodiscard]] PopupMenu action_item(std::string label,
                                      std::shared_ptr<const ui::Action> action,
                                      bool disabled = false) &&;
  [[nodiscard]] PopupMenu submenu(std::string label, ui::Entity<PopupMenu> menu, bool disabled = false) &&;

  // --- reached through the entity
  ui::AnyElement render(ui::Window& window, ui::Context<PopupMenu>& cx);
  // Runs the selected item or element item, then dismisses the menu.
  void confirm(ui::Window& window, ui::Context<PopupMenu>& cx);
  void dismiss(ui::Window& window, ui::Context<PopupMenu>& cx);
  void select_next(ui::Context<PopupMenu>& cx);
  void select_prev(ui::Context<PopupMenu>& cx);
  // The arrow keys toward the submenus (right unless flipped) and back; false when nothing happened.
  bool select_right(ui::Window& window, ui::Context<PopupMenu>& cx);
  bool select_left(ui::Window& window, ui::Context<PopupMenu>& cx);
  // The handle whose key bindings the rows show beside their actions (and every submenu's).
  void set_shortcut_focus(std::optional<ui::FocusHandle> handle, ui::App& app);
  // Where the focus goes back when the menu closes (and every submenu's).
  void set_restore_focus(std::optional<ui::FocusHandle> handle, ui::App& app);
  void set_dismiss_focus_fallback(std::optional<ui::FocusHandle> handle, ui::App& app);

  // One row as the menu draws it.
  item::MenuItemElement render_item(std::size_t index,
                                    const PopupMenuEntry& row,
                                    bool has_left_icon,
                                    bool check_on_right,
                                    ui::Window& window,
                                    ui::Context<PopupMenu>& cx);
  // The pointer over row `index` (a submenu row when `submenu`) came or went.
  void item_hovered(std::size_t index,
                    bool submenu,
                    bool hovered,
                    ui::Window& window,
                    ui::Context<PopupMenu>& cx);
  // A click on an enabled item or element item.
  void item_clicked(std::size_t index, ui::Window& window, ui::Context<PopupMenu>& cx);
  bool is_flipped() const { return (overflow_flags & 1) != 0; }
  std::size_t row_count() const { return entries.size(); }

  std::optional<std::size_t> selected_index;
  // The selected submenu row whose submenu the user has closed while the row
  // stays selected: its submenu stays closed until another row is selected.
  std::optional<std::size_t> open_submenu_index;
  std::vector<PopupMenuEntry> entries;
  std::optional<float> min_width;
  std::optional<float> max_width;   // 500 px when none
  std::optional<float> max_height;  // half the window's height, at most 450 px, when none
  ui::FocusHandle focus_handle;
  // Where the focus goes on dismissal: `dismiss_focus` (the focus before the
  // menu opened), else the fallback (the opener's own handle).
  std::optional<ui::FocusHandle> dismiss_focus_fallback;
  std::optional<ui::FocusHandle> dismiss_focus;
  // Bit 0: no room to the right (submenus open to the left); bit 1: no room below.
  std::uint8_t overflow_flags = 0;
  float submenu_offset = 0;
  ui::ScrollHandle scroll_handle;
  ui::Bounds bounds;
  std::optional<ui::WeakEntity<PopupMenu>> parent;
  std::uint32_t layer = 100;
  bool trailing_checks = false;
  bool scrollable = false;
  MenuSize size = MenuSize::Normal;
  // The element that receives the rows' actions (a menu without one uses its
  // nearest ancestor's, then the focus it gives back on dismissal).
  std::optional<ui::FocusHandle> action_context;
  std::optional<ui::FocusHandle> shortcut_focus;
  bool show_link_icons = true;

 private:
  bool selectable(std::size_t index) const;
  void select(std::optional<std::size_t> index, ui::Context<PopupMenu>& cx);
  void open_submenu(ui::Window& window, ui::Context<PopupMenu>& cx);
  bool leave_submenu(ui::App& app);
  bool return_to_parent(ui::Window& window, ui::Context<PopupMenu>& cx);
  std::optional<ui::FocusHandle> action_target(const ui::App& app) const;
  ui::AnyElement shortcut_for(const ui::Action& action, ui::Window& window, const ui::App& app) const;
};

// A fresh, empty menu with its own focus handle.
PopupMenu popup_menu(ui::App& app);

// Fills an empty menu; runs anew at every opening.
using MenuBuilder = std::function<PopupMenu(PopupMenu, ui::Window&, ui::Context<PopupMenu>&)>;

// Makes the menu entity from `builder` (the empty menu itself when none).
ui::Entity<PopupMenu> build_popup_menu(const MenuBuilder& builder, ui::Window& window, ui::App& app);

// The icon column's element: the row's icon, else a check when checked, else
// an empty slot of the same width; nothing when the menu has no icon column.
std::optional<ui::AnyElement> render_icon(bool has_icon,
                                          bool checked,
                                          const std::optional<std::string>& icon);

}  // namespace core_ui::popup::menu
