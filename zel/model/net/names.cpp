#include "zel/model/net/event.h"

namespace zel_model::net {

std::string_view kind_name(const NetCommand& command) {
  return std::visit([](const auto& kind) { return std::decay_t<decltype(kind)>::type_name; }, command);
}

std::string_view event_name(const NetEvent& event) {
  return std::visit([](const auto& variant) { return std::decay_t<decltype(variant)>::type_name; }, event);
}

}  // namespace zel_model::net
