// The people group's handlers of the activity feed.
#include "zel/model/net/people_handlers.h"

namespace zel_model::net::cmd::people {

Outcome PeopleHandlers::operator()(c::LoadActivity& k) const {
  return query<zel_model::Activity>(url("/api/activity" + suffix("filter", k.filter)), [&](auto activity) {
    return Outcome{NetEvent{ev::Activity{std::move(activity), k.filter}}};
  });
}

Outcome PeopleHandlers::operator()(c::MarkActivityRead& k) const {
  auto body = k.item ? object({{"kind", k.item->kind}, {"id", k.item->id}}) : object({{"all", true}});
  return action(url("/api/activity/read"), body);
}

}  // namespace zel_model::net::cmd::people
