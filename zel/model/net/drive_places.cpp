#include "zel/model/net/drive_places.h"

#include <charconv>

#include "zel/model/library_place.h"
#include "zel/model/net/files_transport.h"

namespace zel_model::net::drive {
namespace {

Places& places_of(WorkerState& state) {
  if (!state.places)
    state.places = std::make_shared<Places>();
  return *state.places;
}

template <class T>
std::expected<T, std::string> get_record(const NetContext& context, std::string url) {
  auto reply = transfer::send(context, transfer::get_request(context, std::move(url)));
  if (!reply)
    return std::unexpected(reply.error());
  auto text = transfer::check_status(*reply);
  if (!text)
    return std::unexpected(text.error());
  return transfer::read_reply<T>(*text);
}

std::optional<std::int64_t> parse_number(std::string_view text) {
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  if (text.empty() || text.front() == '+')
    return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

zel_model::Recent in_space(zel_model::Recent hit, std::optional<std::int64_t> space) {
  hit.space = space;
  return hit;
}

}  // namespace

std::expected<Library, std::string> resolve_library(const NetContext& context,
                                                    std::string_view base,
                                                    DriveScope scope,
                                                    WorkerState& state) {
  auto& places = places_of(state);
  {
    std::lock_guard lock(places.mutex);
    if (auto found = places.libraries.find(scope); found != places.libraries.end())
      return found->second;
  }
  Library library;
  if (scope.kind == 1) {
    auto placed = get_record<zel_model::Placed>(
        context, std::string(base) + "/api/spaces/" + std::to_string(scope.id) + "/library");
    if (!placed)
      return std::unexpected(placed.error());
    library = {std::move(placed->library), std::move(placed->folder)};
  } else if (scope.kind == 2) {
    auto reached = get_record<zel_model::Reached>(context, std::string(base) + "/api/libraries");
    if (!reached)
      return std::unexpected(reached.error());
    auto match = std::find_if(reached->libraries.begin(), reached->libraries.end(),
                              [&](const zel_model::Reach& r) { return r.team && *r.team == scope.id; });
    if (match == reached->libraries.end())
      return std::unexpected(std::string("tento zél nemá knihovnu"));
    library = {match->library, ""};
  } else {
    transfer::EngineFilesTransport transport(context);
    auto own = core_client::files::me(transport, base);
    if (!own)
      return std::unexpected(own.error());
    library = {std::move(own->library), ""};
  }
  std::lock_guard lock(places.mutex);
  places.libraries.insert_or_assign(scope, library);
  return library;
}

std::expected<std::string, std::string> folder_or_root(const NetContext& context,
                                                       std::string_view base,
                                                       DriveScope scope,
                                                       std::string_view folder,
                                                       WorkerState& state) {
  if (!folder.empty())
    return std::string(folder);
  auto library = resolve_library(context, base, scope, state);
  if (!library)
    return std::unexpected(library.error());
  return library->root;
}

std::expected<std::string, std::string> scope_library_id(const NetContext& context,
                                                         std::string_view base,
                                                         DriveScope scope,
                                                         WorkerState& state) {
  auto library = resolve_library(context, base, scope, state);
  if (!library)
    return std::unexpected(library.error());
  return library->id;
}

std::expected<core_client::files::Drive, std::string> list_scope_folder(const NetContext& context,
                                                                        std::string_view base,
                                                                        std::string_view who,
                                                                        DriveScope scope,
                                                                        std::string_view folder,
                                                                        WorkerState& state) {
  auto library = resolve_library(context, base, scope, state);
  if (!library)
    return std::unexpected(library.error());
  auto shown = folder_or_root(context, base, scope, folder, state);
  if (!shown)
    return std::unexpected(shown.error());
  transfer::EngineFilesTransport transport(context);
  return core_client::files::list_folder(transport, base, library->id, who, *shown);
}

std::expected<core_client::files::Keeping, std::string> scope_keeping(const NetContext& context,
                                                                      std::string_view base,
                                                                      std::string_view who,
                                                                      DriveScope scope,
                                                                      WorkerState& state) {
  auto library = resolve_library(context, base, scope, state);
  if (!library)
    return std::unexpected(library.error());
  transfer::EngineFilesTransport transport(context);
  return core_client::files::keeping(transport, base, library->id, who);
}

std::optional<DriveScope> parse_scope(std::string_view text) {
  if (text == "me" || text == "-1")
    return DriveScope{0, 0};
  if (text.starts_with("team-")) {
    auto id = parse_number(text.substr(5));
    if (!id)
      return std::nullopt;
    return DriveScope{2, *id};
  }
  auto id = parse_number(text);
  if (!id)
    return std::nullopt;
  return DriveScope{1, *id};
}

std::expected<std::optional<std::string>, std::string> link_to_files_url(const NetContext& context,
                                                                         std::string_view base,
                                                                         std::string_view link,
                                                                         WorkerState& state) {
  constexpr std::string_view kSpaces = "/api/spaces/";
  constexpr std::string_view kItems = "/drive/items/";
  if (!link.starts_with(base))
    return std::optional<std::string>();
  auto rest = link.substr(base.size());
  if (!rest.starts_with(kSpaces))
    return std::optional<std::string>();
  rest.remove_prefix(kSpaces.size());
  auto marker = rest.find(kItems);
  if (marker == std::string_view::npos)
    return std::optional<std::string>();
  auto scope = parse_scope(rest.substr(0, marker));
  if (!scope)
    return std::optional<std::string>();
  auto library = resolve_library(context, base, *scope, state);
  if (!library)
    return std::unexpected(library.error());
  // The link may come from another user's message: its item part is one segment, never a path.
  return std::optional<std::string>(core_client::files::library_url(base, library->id) + "/items/" +
                                    core_client::item_segment(rest.substr(marker + kItems.size())));
}

zel_model::FileHits search_reachable(const NetContext& context,
                                     std::string_view base,
                                     std::string_view query,
                                     zel_model::FileHits hits,
                                     WorkerState& state) {
  transfer::EngineFilesTransport transport(context);
  auto found = core_client::files::search(transport, base, query);
  if (found.empty())
    return hits;
  std::vector<std::pair<std::string, std::int64_t>> pairs;
  if (auto reached = get_record<zel_model::Reached>(context, std::string(base) + "/api/libraries")) {
    for (const auto& reach : reached->libraries)
      pairs.emplace_back(reach.library, reach.space);
  }
  auto own = resolve_library(context, base, DriveScope{0, 0}, state);
  for (auto& hit : found) {
    auto pair =
        std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == hit.library; });
    if (pair != pairs.end()) {
      hits.library.push_back(in_space(std::move(hit), pair->second));
    } else if (own && hit.library == own->id) {
      hits.library.push_back(in_space(std::move(hit), std::nullopt));
    }
  }
  return hits;
}

}  // namespace zel_model::net::drive
