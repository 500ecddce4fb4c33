#include "core/kit/ui/list_entries.h"

#include <fmt/format.h>

#include <unicode/unistr.h>

namespace core_ui::lists {
namespace {

std::string lower(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower()
      .toUTF8String(out);
  return out;
}

}  // namespace

std::string_view mention_name(std::string_view name) {
  while (name.starts_with('@'))
    name.remove_prefix(1);
  return name;
}

std::vector<ShortlistEntry> people_entries(std::span<const PersonRef> people,
                                           const DetailOf& detail_of,
                                           const PresenceOf& presence_of) {
  std::vector<ShortlistEntry> out;
  out.reserve(people.size());
  for (const PersonRef& person : people) {
    ShortlistEntry entry;
    entry.insert = fmt::format("{} ", person.name);
    entry.title = std::string(person.name);
    entry.detail = detail_of(person.id);
    entry.mention = std::pair{std::to_string(person.id), std::string(mention_name(person.name))};
    entry.kind = presence_of(person.id);
    out.push_back(std::move(entry));
  }
  return out;
}

std::optional<std::string_view> matched_alias(const CommandRef& command, std::string_view query) {
  if (query.empty() || lower(command.name).starts_with(query))
    return std::nullopt;
  for (std::string_view alias : command.aliases)
    if (lower(alias).starts_with(query))
      return alias;
  return std::nullopt;
}

std::vector<ShortlistEntry> command_entries(std::span<const CommandRef> commands, std::string_view query) {
  std::vector<ShortlistEntry> out;
  out.reserve(commands.size());
  for (const CommandRef& command : commands) {
    ShortlistEntry entry;
    entry.insert = fmt::format("{} ", command.name);
    entry.title = std::string(command.name);
    entry.hint = std::string(command.hint);
    const auto alias = matched_alias(command, query);
    entry.detail =
        alias ? fmt::format("{}: {}", *alias, command.description) : std::string(command.description);
    out.push_back(std::move(entry));
  }
  return out;
}

std::vector<PictureEntry> picture_entries(std::span<const std::pair<std::string, std::uint64_t>> files,
                                          std::string_view base) {
  std::vector<PictureEntry> out;
  out.reserve(files.size());
  for (const auto& [text, id] : files)
    out.push_back({text, id, fmt::format("{}/api/files/{}", base, id)});
  return out;
}

}  // namespace core_ui::lists
