#include "scrivlane/engine/ribbon.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <limits>

#include "scrivlane/engine/registry.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {
namespace {

constexpr std::array<std::string_view, 13> kBuiltinTabs = {
    "File",     "Home",   "Insert", "Draw",      "Design", "Layout", "References",
    "Mailings", "Review", "View",   "Developer", "Zotero", "Help"};
constexpr std::array<std::string_view, 7> kContextualTabs = {
    "Table Design", "Table Layout", "Picture Format", "Shape Format",
    "Equation",     "Chart Design", "SmartArt Design"};
constexpr std::size_t kMaxTabs = 64, kMaxGroups = 64, kMaxCommands = 200, kMaxQat = 200, kMaxIdBytes = 128;
const std::vector<std::string> kDefaultQat = {"file.save", "edit.undo", "edit.redo"};

CmdError fail(std::string text) {
  return CmdError::message(std::move(text));
}

bool reserved_tab_name(std::string_view name) {
  return std::any_of(kBuiltinTabs.begin(), kBuiltinTabs.end(), [&](auto n) { return same_name(n, name); }) ||
         std::any_of(kContextualTabs.begin(), kContextualTabs.end(),
                     [&](auto n) { return same_name(n, name); });
}

template <class Taken>
std::string unique_name(const std::string& wanted, Taken taken) {
  if (!taken(wanted))
    return wanted;
  for (int k = 2; k <= 999; ++k) {
    std::string candidate = fmt::format("{} {}", wanted, k);
    if (!taken(candidate))
      return candidate;
  }
  return wanted;
}

RibbonTab* find_tab(std::vector<RibbonTab>& tabs, std::string_view name) {
  auto it = std::find_if(tabs.begin(), tabs.end(), [&](const RibbonTab& t) { return t.name == name; });
  return it == tabs.end() ? nullptr : &*it;
}

RibbonGroup* find_group(RibbonTab& tab, std::string_view name) {
  auto it = std::find_if(tab.groups.begin(), tab.groups.end(),
                         [&](const RibbonGroup& g) { return g.name == name; });
  return it == tab.groups.end() ? nullptr : &*it;
}

bool is_builtin_tab(const RibbonTab& tab) {
  return !tab.custom &&
         std::find(kBuiltinTabs.begin() + 1, kBuiltinTabs.end(), tab.name) != kBuiltinTabs.end();
}

template <class T>
void move_item_by(std::vector<T>& items, std::size_t index, std::int64_t by) {
  if (index >= items.size())
    return;
  std::int64_t target = 0;
  if (__builtin_add_overflow(static_cast<std::int64_t>(index), by, &target))
    target = by < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  target = std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(items.size()) - 1);
  T item = std::move(items[index]);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  items.insert(items.begin() + target, std::move(item));
}

// Tab, group and command operations change a working copy that replaces `tabs` only on success.
template <class R, class F>
CmdResult<R> edit_tabs(RibbonLayout& layout, F&& change) {
  std::vector<RibbonTab> copy = layout.tabs.empty() ? default_tabs() : layout.tabs;
  CmdResult<R> result = change(copy);
  if (result) {
    layout.tabs = std::move(copy);
    normalize_tabs(layout);
  }
  return result;
}

// Strings of 1 to 128 bytes, no repeats, from the first `limit` elements.
std::vector<std::string> read_ids(const json::Value::Array& array, std::size_t limit) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < array.size() && i < limit; ++i) {
    const std::string* s = array[i].as_string();
    if (!s || s->empty() || s->size() > kMaxIdBytes)
      continue;
    if (std::find(out.begin(), out.end(), *s) == out.end())
      out.push_back(*s);
  }
  return out;
}

json::Value ids_json(const std::vector<std::string>& ids) {
  json::Value out = json::Value::array();
  for (const std::string& id : ids)
    out.push_back(id);
  return out;
}

}  // namespace

std::vector<RibbonTab> default_tabs() {
  std::vector<RibbonTab> tabs;
  for (std::size_t i = 1; i < kBuiltinTabs.size(); ++i)
    tabs.push_back(RibbonTab{std::string(kBuiltinTabs[i]), {}, false, false});
  return tabs;
}

std::optional<std::string> clean_name(std::string_view name) {
  std::u32string kept;
  for (char32_t c : text::decode(text::trim(name))) {
    if (text::is_control(c))
      continue;
    if (kept.size() == 64)
      break;
    kept.push_back(c);
  }
  std::string out(text::trim(text::encode(kept)));
  if (out.empty())
    return std::nullopt;
  return out;
}

bool same_name(std::string_view a, std::string_view b) {
  return text::lower(a) == text::lower(b);
}

bool tab_name_taken(const std::vector<RibbonTab>& tabs, std::string_view name) {
  return reserved_tab_name(name) ||
         std::any_of(tabs.begin(), tabs.end(), [&](const RibbonTab& t) { return same_name(t.name, name); });
}

void move_by(std::vector<std::string>& ids, std::size_t index, std::int64_t by) {
  move_item_by(ids, index, by);
}

void normalize_tabs(RibbonLayout& layout) {
  std::vector<RibbonTab> kept;
  for (RibbonTab& tab : layout.tabs) {
    if (tab.custom ? reserved_tab_name(tab.name) : !is_builtin_tab(tab))
      continue;
    if (std::any_of(kept.begin(), kept.end(),
                    [&](const RibbonTab& k) { return same_name(k.name, tab.name); }))
      continue;
    kept.push_back(std::move(tab));
  }
  auto present = [&](std::string_view name) {
    return std::find_if(kept.begin(), kept.end(),
                        [&](const RibbonTab& t) { return !t.custom && t.name == name; });
  };
  for (std::size_t i = 1; i < kBuiltinTabs.size(); ++i) {
    if (present(kBuiltinTabs[i]) != kept.end())
      continue;
    std::size_t at = 0;
    for (std::size_t j = i - 1; j >= 1; --j)
      if (auto it = present(kBuiltinTabs[j]); it != kept.end()) {
        at = static_cast<std::size_t>(it - kept.begin()) + 1;
        break;
      }
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at),
                RibbonTab{std::string(kBuiltinTabs[i]), {}, false, false});
  }
  if (kept == default_tabs())
    kept.clear();
  layout.tabs = std::move(kept);
}

void prune_commands(RibbonLayout& layout, const CommandRegistry& registry) {
  auto prune = [&](std::vector<std::string>& ids) {
    std::erase_if(ids, [&](const std::string& id) { return !registry.contains(id); });
  };
  for (RibbonTab& tab : layout.tabs)
    for (RibbonGroup& group : tab.groups)
      prune(group.commands);
  if (layout.qat)
    prune(*layout.qat);
}

std::vector<std::string> effective_qat(const RibbonLayout& layout) {
  return layout.qat ? *layout.qat : kDefaultQat;
}

RibbonLayout RibbonLayout::from_json(const json::Value& value) {
  RibbonLayout layout;
  if (const json::Value* tabs = value.find("tabs"); tabs && tabs->as_array()) {
    const auto& array = *tabs->as_array();
    for (std::size_t i = 0; i < array.size() && i < kMaxTabs; ++i) {
      const json::Value& t = array[i];
      const json::Value* name = t.find("name");
      if (!name || !name->as_string())
        continue;
      auto cleaned = clean_name(*name->as_string());
      if (!cleaned)
        continue;
      RibbonTab tab{*cleaned, {}, false, false};
      if (const json::Value* c = t.find("custom"); c && c->as_bool())
        tab.custom = *c->as_bool();
      if (const json::Value* h = t.find("hidden"); h && h->as_bool())
        tab.hidden = *h->as_bool();
      if (const json::Value* groups = t.find("groups"); groups && groups->as_array()) {
        const auto& garray = *groups->as_array();
        for (std::size_t g = 0; g < garray.size() && g < kMaxGroups; ++g) {
          const json::Value* gname = garray[g].find("name");
          if (!gname || !gname->as_string())
            continue;
          auto gclean = clean_name(*gname->as_string());
          if (!gclean)
            continue;
          if (std::any_of(tab.groups.begin(), tab.groups.end(),
                          [&](const RibbonGroup& k) { return same_name(k.name, *gclean); }))
            continue;
          RibbonGroup group{*gclean, {}};
          if (const json::Value* cmds = garray[g].find("commands"); cmds && cmds->as_array())
            group.commands = read_ids(*cmds->as_array(), kMaxCommands);
          tab.groups.push_back(std::move(group));
        }
      }
      layout.tabs.push_back(std::move(tab));
    }
  }
  if (const json::Value* qat = value.find("qat"); qat && qat->as_array())
    layout.qat = read_ids(*qat->as_array(), kMaxQat);
  normalize_tabs(layout);
  return layout;
}

json::Value RibbonLayout::to_json() const {
  json::Value tabs_json = json::Value::array();
  for (const RibbonTab& tab : tabs.empty() ? default_tabs() : tabs) {
    json::Value t = json::Value::object();
    t["name"] = tab.name;
    if (tab.custom)
      t["custom"] = true;
    if (tab.hidden)
      t["hidden"] = true;
    if (!tab.groups.empty()) {
      json::Value groups = json::Value::array();
      for (const RibbonGroup& g : tab.groups) {
        json::Value gj = json::Value::object();
        gj["name"] = g.name;
        gj["commands"] = ids_json(g.commands);
        groups.push_back(std::move(gj));
      }
      t["groups"] = std::move(groups);
    }
    tabs_json.push_back(std::move(t));
  }
  json::Value out = json::Value::object();
  out["tabs"] = std::move(tabs_json);
  out["qat"] = ids_json(effective_qat(*this));
  return out;
}

CmdResult<> set_tab_hidden(RibbonLayout& layout, std::string_view name, bool hidden) {
  return edit_tabs<void>(layout, [&](std::vector<RibbonTab>& tabs) -> CmdResult<> {
    RibbonTab* tab = find_tab(tabs, name);
    if (!tab)
      return std::unexpected(fail(fmt::format("no tab `{}`", name)));
    tab->hidden = hidden;
    return {};
  });
}

CmdResult<std::string> add_tab(RibbonLayout& layout,
                               std::optional<std::string_view> name,
                               std::optional<std::string_view> after) {
  return edit_tabs<std::string>(layout, [&](std::vector<RibbonTab>& tabs) -> CmdResult<std::string> {
    std::string wanted = "New Tab";
    if (name) {
      auto cleaned = clean_name(*name);
      if (!cleaned)
        return std::unexpected(fail("a tab needs a name"));
      wanted = *cleaned;
    }
    if (tabs.size() >= kMaxTabs)
      return std::unexpected(fail("too many tabs"));
    std::string final_name =
        unique_name(wanted, [&](const std::string& n) { return tab_name_taken(tabs, n); });
    std::size_t at = tabs.size();
    if (after) {
      auto it = std::find_if(tabs.begin(), tabs.end(), [&](const RibbonTab& t) { return t.name == *after; });
      if (it == tabs.end())
        return std::unexpected(fail(fmt::format("no tab `{}`", *after)));
      at = static_cast<std::size_t>(it - tabs.begin()) + 1;
    }
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(at),
                RibbonTab{final_name, {RibbonGroup{"New Group", {}}}, true, false});
    return final_name;
  });
}

CmdResult<std::string> add_group(RibbonLayout& layout,
                                 std::string_view tab_name,
                                 std::optional<std::string_view> name) {
  return edit_tabs<std::string>(layout, [&](std::vector<RibbonTab>& tabs) -> CmdResult<std::string> {
    std::string wanted = "New Group";
    if (name) {
      auto cleaned = clean_name(*name);
      if (!cleaned)
        return std::unexpected(fail("a group needs a name"));
      wanted = *cleaned;
    }
    RibbonTab* tab = find_tab(tabs, tab_name);
    if (!tab)
      return std::unexpected(fail(fmt::format("no tab `{}`", tab_name)));
    if (tab->groups.size() >= kMaxGroups)
      return std::unexpected(fail("too many groups on this tab"));
    std::string final_name = unique_name(wanted, [&](const std::string& n) {
      return std::any_of(tab->groups.begin(), tab->groups.end(),
                         [&](const RibbonGroup& g) { return same_name(g.name, n); });
    });
    tab->groups.push_back(RibbonGroup{final_name, {}});
    return final_name;
  });
}

namespace {
// The tab and, when named, the group an item operation addresses.
CmdResult<std::pair<RibbonTab*, RibbonGroup*>> locate(std::vector<RibbonTab>& tabs,
                                                      std::string_view tab_name,
                                                      std::optional<std::string_view> group_name) {
  RibbonTab* tab = find_tab(tabs, tab_name);
  if (!tab)
    return std::unexpected(fail(fmt::format("no tab `{}`", tab_name)));
  if (!group_name)
    return std::pair<RibbonTab*, RibbonGroup*>{tab, nullptr};
  RibbonGroup* group = find_group(*tab, *group_name);
  if (!group)
    return std::unexpected(fail(fmt::format("tab `{}` has no custom group `{}`", tab->name, *group_name)));
  return std::pair{tab, group};
}
}  // namespace

CmdResult<bool> add_command(RibbonLayout& layout,
                            const CommandRegistry& registry,
                            std::string_view tab_name,
                            std::string_view group_name,
                            std::string_view id,
                            std::optional<std::string_view> after) {
  if (!registry.contains(id))
    return std::unexpected(fail(fmt::format("unknown command `{}`", id)));
  bool changed = false;
  auto result = edit_tabs<void>(layout, [&](std::vector<RibbonTab>& tabs) -> CmdResult<> {
    auto place = locate(tabs, tab_name, group_name);
    if (!place)
      return std::unexpected(place.error());
    auto& commands = place->second->commands;
    if (std::find(commands.begin(), commands.end(), id) != commands.end())
      return {};
    if (commands.size() >= kMaxCommands)
      return std::unexpected(fail("too many commands in this group"));
    auto at = after ? std::find(commands.begin(), commands.end(), *after) : commands.end();
    commands.insert(at == commands.end() ? at : at + 1, std::string(id));
    changed = true;
    return {};
  });
  if (!result)
    return std::unexpected(result.error());
  return changed;
}

CmdResult<> remove_item(RibbonLayout& layout,
                        std::string_view tab_name,
                        std::optional<std::string_view> group_name,
                        std::optional<std::string_view> id) {
  return edit_tabs<void>(layout, [&](std::vector<RibbonTab>& tabs) -> CmdResult<> {
    auto place = locate(tabs, tab_name, group_name);
    if (!place)
      return std::unexpected(place.error());
    auto [tab, group] = *place;
    if (group) {
      if (id) {
        auto it = std::find(group->commands.begin(), group->commands.end(), *id);
        if (it == group->commands.end())
          return std::unexpected(fail(fmt::format("`{}` doesn't have `{}`", *group_name, *id)));
        group->commands.erase(it);
      } else {
        tab->groups.erase(tab->groups.begin() + (group - tab->groups.data()));
      }
      return {};
    }
    if (!tab->custom)
      return std::unexpected(fail(fmt::format("`{}` is a built-in tab: hide it instead", tab_name)));
    tabs.erase(tabs.begin() + (tab - tabs.data()));
    return {};
  });
}

CmdResult<std::string> rename_item(RibbonLayout& layout,
                                   std::string_view tab_name,
                                   std::optional<std::string_view> group_name,
                                   std::string_view new_name) {
  const auto cleaned = clean_name(new_name);
  if (!cleaned)
    return std::unexpected(fail("the new name is empty"));
  return edit_tabs<std::string>(layout, [&](std::vector<RibbonTab>& tabs) -> CmdResult<std::string> {
    auto place = locate(tabs, tab_name, group_name);
    if (!place)
      return std::unexpected(place.error());
    auto [tab, group] = *place;
    if (group) {
      for (const RibbonGroup& other : tab->groups)
        if (&other != group && same_name(other.name, *cleaned))
          return std::unexpected(
              fail(fmt::format("`{}` already has a group named `{}`", tab_name, *cleaned)));
      group->name = *cleaned;
      return *cleaned;
    }
    if (!tab->custom)
      return std::unexpected(fail(fmt::format("`{}` is a built-in tab and keeps its name", tab_name)));
    const bool taken =
        reserved_tab_name(*cleaned) || std::any_of(tabs.begin(), tabs.end(), [&](const RibbonTab& t) {
          return &t != tab && same_name(t.name, *cleaned);
        });
    if (taken)
      return std::unexpected(fail(fmt::format("there is already a tab named `{}`", *cleaned)));
    tab->name = *cleaned;
    return *cleaned;
  });
}

CmdResult<> move_item(RibbonLayout& layout,
                      std::string_view tab_name,
                      std::optional<std::string_view> group_name,
                      std::optional<std::string_view> id,
                      std::int64_t by) {
  return edit_tabs<void>(layout, [&](std::vector<RibbonTab>& tabs) -> CmdResult<> {
    auto place = locate(tabs, tab_name, group_name);
    if (!place)
      return std::unexpected(place.error());
    auto [tab, group] = *place;
    if (!group) {
      move_item_by(tabs, static_cast<std::size_t>(tab - tabs.data()), by);
      return {};
    }
    if (!id) {
      move_item_by(tab->groups, static_cast<std::size_t>(group - tab->groups.data()), by);
      return {};
    }
    auto it = std::find(group->commands.begin(), group->commands.end(), *id);
    if (it == group->commands.end())
      return std::unexpected(fail(fmt::format("`{}` doesn't have `{}`", *group_name, *id)));
    move_item_by(group->commands, static_cast<std::size_t>(it - group->commands.begin()), by);
    return {};
  });
}

CmdResult<bool> qat_add(RibbonLayout& layout,
                        const CommandRegistry& registry,
                        std::string_view id,
                        std::optional<std::string_view> after) {
  if (!registry.contains(id))
    return std::unexpected(fail(fmt::format("unknown command `{}`", id)));
  std::vector<std::string> list = effective_qat(layout);
  if (std::find(list.begin(), list.end(), id) != list.end())
    return false;
  if (list.size() >= kMaxQat)
    return std::unexpected(fail("the Quick Access Toolbar is full"));
  auto at = after ? std::find(list.begin(), list.end(), *after) : list.end();
  list.insert(at == list.end() ? at : at + 1, std::string(id));
  layout.qat = std::move(list);
  return true;
}

bool qat_remove(RibbonLayout& layout, std::string_view id) {
  std::vector<std::string> list = effective_qat(layout);
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end())
    return false;
  list.erase(it);
  layout.qat = std::move(list);
  return true;
}

CmdResult<> qat_move(RibbonLayout& layout, std::string_view id, std::int64_t by) {
  std::vector<std::string> list = effective_qat(layout);
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end())
    return std::unexpected(fail(fmt::format("`{}` isn't on the Quick Access Toolbar", id)));
  move_by(list, static_cast<std::size_t>(it - list.begin()), by);
  layout.qat = std::move(list);
  return {};
}

}  // namespace scrivlane_engine
