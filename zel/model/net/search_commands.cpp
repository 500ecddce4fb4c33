// The people group's handlers of the tabbed search.
#include "zel/model/net/people_handlers.h"

namespace zel_model::net::cmd::people {

Outcome PeopleHandlers::operator()(c::SearchTabbed& k) const {
  const auto& q = k.query;
  std::string address = url("/api/search?tab=" + q.tab + "&q=" + percent_encode(q.text));
  if (q.from)
    address += "&from=" + percent_encode(*q.from);
  if (q.space)
    address += "&space=" + std::to_string(*q.space);
  if (q.after)
    address += "&after=" + std::to_string(*q.after);
  if (q.files)
    address += "&files=true";
  if (q.mentions)
    address += "&mentions=true";
  auto found = [&](json::Value value) {
    return Outcome{NetEvent{ev::SearchPageResults{q, std::move(value)}}};
  };
  if (q.tab == "people") {
    return query<std::vector<zel_model::Person>>(address,
                                                 [&](auto people) { return found(as_value(people)); });
  }
  if (q.tab == "places") {
    return query<std::vector<zel_model::Place>>(address,
                                                [&](auto places) { return found(as_value(places)); });
  }
  if (q.tab == "files") {
    return query<zel_model::FileHits>(address, [&](auto hits) {
      return found(as_value(drive::search_reachable(context, base, q.text, std::move(hits), state)));
    });
  }
  return query<std::vector<zel_model::Hit>>(address, [&](auto hits) { return found(as_value(hits)); });
}

}  // namespace zel_model::net::cmd::people
