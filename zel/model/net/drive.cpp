#include <cctype>
#include <charconv>

#include "core/client/json_text.h"
#include "zel/model/net/cmd.h"

namespace zel_model::net::drive {

std::expected<std::optional<std::string>, std::string> files_item_url(const NetContext& context,
                                                                      std::string_view base,
                                                                      std::string_view address) {
  const std::string prefix = std::string(base) + "/api/spaces/";
  if (!address.starts_with(prefix))
    return std::optional<std::string>();
  std::string_view rest = address.substr(prefix.size());
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos)
    return std::optional<std::string>();
  const std::string_view id_text = rest.substr(0, slash);
  std::int64_t space = 0;
  auto [end, error] = std::from_chars(id_text.data(), id_text.data() + id_text.size(), space);
  if (error != std::errc() || end != id_text.data() + id_text.size())
    return std::optional<std::string>();
  rest.remove_prefix(slash);
  constexpr std::string_view kItems = "/drive/items/";
  if (!rest.starts_with(kItems))
    return std::optional<std::string>();
  const std::string_view item = rest.substr(kItems.size());
  // The space's library, as the service names it.
  auto reply =
      transfer::send(context, transfer::get_request(context, prefix + std::to_string(space) + "/library"));
  if (!reply)
    return std::unexpected(reply.error());
  auto text = transfer::check_status(*reply);
  if (!text)
    return std::unexpected(text.error());
  auto value = core_client::parse_value(*text);
  const json::Value* library = value ? value->find("library") : nullptr;
  if (!library || !library->as_string())
    return std::unexpected(core_client::files::unreadable_reply("missing field `library`"));
  // A picture's address comes from the server or another user: its item part is one segment.
  return std::optional<std::string>(core_client::files::library_url(base, *library->as_string()) + "/items/" +
                                    core_client::item_segment(item));
}

}  // namespace zel_model::net::drive
