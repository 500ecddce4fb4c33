#pragma once
// The user's customisation of the ribbon and the Quick Access Toolbar: only what differs from the
// built-in ribbon. Every operation works on a copy and stores it only on success.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/value.h"
#include "scrivlane/engine/cmd_error.h"

namespace scrivlane_engine {

class CommandRegistry;

struct RibbonGroup {
  std::string name;
  std::vector<std::string> commands;
  bool operator==(const RibbonGroup&) const = default;
};

struct RibbonTab {
  std::string name;
  std::vector<RibbonGroup> groups;
  bool custom = false;
  bool hidden = false;
  bool operator==(const RibbonTab&) const = default;
};

struct RibbonLayout {
  std::vector<RibbonTab> tabs;  // empty: the default layout
  std::optional<std::vector<std::string>> qat;

  static RibbonLayout from_json(const json::Value& value);
  // The reported form: the stored tabs (or the default row) and the effective toolbar.
  json::Value to_json() const;
  bool operator==(const RibbonLayout&) const = default;
};

// The 12 built-in tabs without "File", in canonical order.
std::vector<RibbonTab> default_tabs();
// Trimmed, without control characters, at most 64 characters; none when nothing is left.
std::optional<std::string> clean_name(std::string_view name);
// Equal after full Unicode lower-casing.
bool same_name(std::string_view a, std::string_view b);
bool tab_name_taken(const std::vector<RibbonTab>& tabs, std::string_view name);
// Moves ids[index] by `by` places, clamped to the list; other items keep their order.
void move_by(std::vector<std::string>& ids, std::size_t index, std::int64_t by);

void normalize_tabs(RibbonLayout& layout);
void prune_commands(RibbonLayout& layout, const CommandRegistry& registry);
std::vector<std::string> effective_qat(const RibbonLayout& layout);

CmdResult<> set_tab_hidden(RibbonLayout& layout, std::string_view tab, bool hidden);
CmdResult<std::string> add_tab(RibbonLayout& layout,
                               std::optional<std::string_view> name,
                               std::optional<std::string_view> after);
CmdResult<std::string> add_group(RibbonLayout& layout,
                                 std::string_view tab,
                                 std::optional<std::string_view> name);
CmdResult<bool> add_command(RibbonLayout& layout,
                            const CommandRegistry& registry,
                            std::string_view tab,
                            std::string_view group,
                            std::string_view id,
                            std::optional<std::string_view> after);
CmdResult<> remove_item(RibbonLayout& layout,
                        std::string_view tab,
                        std::optional<std::string_view> group,
                        std::optional<std::string_view> id);
CmdResult<std::string> rename_item(RibbonLayout& layout,
                                   std::string_view tab,
                                   std::optional<std::string_view> group,
                                   std::string_view new_name);
CmdResult<> move_item(RibbonLayout& layout,
                      std::string_view tab,
                      std::optional<std::string_view> group,
                      std::optional<std::string_view> id,
                      std::int64_t by);
CmdResult<bool> qat_add(RibbonLayout& layout,
                        const CommandRegistry& registry,
                        std::string_view id,
                        std::optional<std::string_view> after);
bool qat_remove(RibbonLayout& layout, std::string_view id);
CmdResult<> qat_move(RibbonLayout& layout, std::string_view id, std::int64_t by);

}  // namespace scrivlane_engine
