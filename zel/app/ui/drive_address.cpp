#include "zel/app/ui/drive_address.h"

#include <fmt/format.h>

#include "zel/model/net/transfer.h"

namespace zel_app::ui {

std::string drive_item_address(std::string_view base, const DriveRef& drive, std::string_view item) {
  const std::string owner = std::visit(
      [](const auto& d) -> std::string {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, drive::Mine>)
          return "me";
        else if constexpr (std::is_same_v<D, drive::OfSpace>)
          return std::to_string(d.space);
        else
          return fmt::format("team-{}", d.team);
      },
      drive);
  return fmt::format("{}/api/spaces/{}/drive/items/{}", base, owner, zel_model::net::percent_encode(item));
}

}  // namespace zel_app::ui
