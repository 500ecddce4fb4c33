#pragma once

// The address of one item of a drive on the service, as the files state asks for it.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace zel_app::ui {

namespace drive {
struct Mine {};
struct OfSpace {
  std::int64_t space = 0;
};
struct OfTeam {
  std::int64_t team = 0;
};
}  // namespace drive
using DriveRef = std::variant<drive::Mine, drive::OfSpace, drive::OfTeam>;

// "{base}/api/spaces/{me | space id | team-{team id}}/drive/items/{item id, percent-encoded}".
std::string drive_item_address(std::string_view base, const DriveRef& drive, std::string_view item);

}  // namespace zel_app::ui
