#include "scrivlane/engine/keymap.h"

#include <fmt/format.h>
#include <array>

#include "scrivlane/engine/registry.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {
namespace {

constexpr std::array<std::string_view, 15> kNamedKeys = {
    "Left",  "Right", "Up",        "Down",   "Home",   "End",   "PageUp", "PageDown",
    "Enter", "Tab",   "Backspace", "Delete", "Escape", "Space", "Insert"};

std::optional<std::string> canonical_key(std::string_view key) {
  if (key.empty())
    return std::nullopt;
  const std::u32string cps = text::decode(key);
  if (cps.size() == 1) {
    const char32_t c = cps[0];
    if (c <= 0x20 || (c >= 0x7F && c <= 0x9F) || text::is_white_space(c))
      return std::nullopt;
    return text::upper(key);
  }
  if (key.size() < 16)
    for (std::string_view name : kNamedKeys)
      if (text::ascii_iequals(key, name))
        return std::string(name);
  if (key[0] != 'F' && key[0] != 'f')
    return std::nullopt;
  const std::string_view digits = key.substr(1);
  if (digits.empty())
    return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = std::min(value * 10 + static_cast<unsigned>(c - '0'), 1000u);
  }
  if (value < 1 || value > 24)
    return std::nullopt;
  return "F" + std::to_string(value);
}

// Each piece of a shortcut text in canonical form; pieces that do not parse are left out.
std::vector<std::string> shortcut_chords(std::string_view shortcut) {
  std::vector<std::string> out;
  while (!shortcut.empty()) {
    const std::size_t cut = shortcut.find(" / ");
    const std::string_view piece = shortcut.substr(0, cut);
    if (auto chord = parse_chord(piece))
      out.push_back(std::move(*chord));
    if (cut == std::string_view::npos)
      break;
    shortcut.remove_prefix(cut + 3);
  }
  return out;
}

}  // namespace

std::optional<std::string> parse_chord(std::string_view raw) {
  const std::string_view t = text::trim(raw);
  if (t.empty() || t.size() > 48)
    return std::nullopt;
  std::string_view mods, key;
  if (t.ends_with("++")) {
    key = "+";
    mods = t.substr(0, t.size() - 2);
  } else if (const std::size_t plus = t.rfind('+'); plus != std::string_view::npos) {
    mods = t.substr(0, plus);
    key = t.substr(plus + 1);
  } else {
    key = t;
  }
  bool mod = false, ctrl = false, alt = false, shift = false;
  while (!mods.empty()) {
    const std::size_t cut = mods.find('+');
    const std::string piece = text::ascii_lower(mods.substr(0, cut));
    if (piece == "mod")
      mod = true;
    else if (piece == "ctrl")
      ctrl = true;
    else if (piece == "alt")
      alt = true;
    else if (piece == "shift")
      shift = true;
    else if (!piece.empty())
      return std::nullopt;
    if (cut == std::string_view::npos)
      break;
    mods.remove_prefix(cut + 1);
  }
  auto name = canonical_key(key);
  if (!name)
    return std::nullopt;
  std::string out;
  if (mod)
    out += "Mod+";
  if (ctrl)
    out += "Ctrl+";
  if (alt)
    out += "Alt+";
  if (shift)
    out += "Shift+";
  return out + *name;
}

const CommandDescriptor* default_command_for_chord(const CommandRegistry& registry, std::string_view chord) {
  for (const CommandDescriptor& d : registry.descriptors())
    for (const std::string& piece : shortcut_chords(d.shortcut))
      if (piece == chord)
        return &d;
  return nullptr;
}

const CommandDescriptor* command_for_chord(const KeyMap& map,
                                           const CommandRegistry& registry,
                                           std::string_view text) {
  const auto chord = parse_chord(text);
  if (!chord)
    return nullptr;
  if (auto it = map.assigned.find(*chord); it != map.assigned.end())
    if (const CommandDescriptor* d = registry.find(it->second))
      return d;
  if (map.removed.contains(*chord))
    return nullptr;
  return default_command_for_chord(registry, *chord);
}

std::vector<std::string> keys_for_command(const KeyMap& map,
                                          const CommandRegistry& registry,
                                          std::string_view id) {
  std::vector<std::string> out;
  auto add = [&](const std::string& chord) {
    if (std::find(out.begin(), out.end(), chord) == out.end())
      out.push_back(chord);
  };
  const bool customised = !map.assigned.empty() || !map.removed.empty();
  if (const CommandDescriptor* d = registry.find(id))
    for (const std::string& chord : shortcut_chords(d->shortcut)) {
      if (customised) {
        const CommandDescriptor* runs = command_for_chord(map, registry, chord);
        if (!runs || runs->name != id)
          continue;
      }
      add(chord);
    }
  for (const auto& [chord, command] : map.assigned)
    if (command == id)
      add(chord);
  return out;
}

CmdResult<std::optional<std::string>> bind_key(KeyMap& map,
                                               const CommandRegistry& registry,
                                               std::string_view id,
                                               std::string_view text) {
  if (!registry.contains(id))
    return std::unexpected(CmdError::message(fmt::format("unknown command `{}`", id)));
  const auto chord = parse_chord(text);
  if (!chord)
    return std::unexpected(
        CmdError::message(fmt::format("`{}` isn't a key (e.g. Mod+Shift+K, Alt+F7, F2)", text)));
  std::optional<std::string> previous;
  if (const CommandDescriptor* now = command_for_chord(map, registry, *chord); now && now->name != id)
    previous = now->name;
  const CommandDescriptor* owner = default_command_for_chord(registry, *chord);
  if (owner && owner->name == id) {
    map.assigned.erase(*chord);
    map.removed.erase(*chord);
  } else {
    map.assigned[*chord] = std::string(id);
    if (owner)
      map.removed.insert(*chord);
  }
  return previous;
}

CmdResult<bool> unbind_key(KeyMap& map,
                           const CommandRegistry& registry,
                           std::string_view id,
                           std::string_view text) {
  const auto chord = parse_chord(text);
  if (!chord)
    return std::unexpected(CmdError::message(fmt::format("`{}` isn't a key", text)));
  const CommandDescriptor* now = command_for_chord(map, registry, *chord);
  if (!now || now->name != id)
    return false;
  map.assigned.erase(*chord);
  if (default_command_for_chord(registry, *chord))
    map.removed.insert(*chord);
  return true;
}

}  // namespace scrivlane_engine
