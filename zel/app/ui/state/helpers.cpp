#include "zel/app/ui/state/helpers.h"

#include "core/search/search.h"

namespace zel_app::ui::state {

std::string branding_logo_url(std::string_view base, std::string_view version) {
  std::string out(base);
  out += "/core/branding/logo?v=";
  out += version;
  return out;
}

std::optional<std::string> lookup_lowercase(const std::map<std::string, std::string>& table,
                                            std::string_view key) {
  if (table.empty())
    return std::nullopt;
  if (auto found = table.find(core_search::lower(key)); found != table.end())
    return found->second;
  return std::nullopt;
}

}  // namespace zel_app::ui::state
