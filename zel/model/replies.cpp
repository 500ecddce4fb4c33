#include "zel/model/replies.h"

#include "lib/json/json.h"

// The readers are instantiated here once, so that callers do not compile them again.
namespace zel_model {

Reply<Me> read_me(std::string_view body) {
  return json::read<Me>(body);
}
Reply<Settings> read_settings(std::string_view body) {
  return json::read<Settings>(body);
}
Reply<Conversation> read_conversation(std::string_view body) {
  return json::read<Conversation>(body);
}
Reply<Chat> read_chat(std::string_view body) {
  return json::read<Chat>(body);
}
Reply<std::vector<Row>> read_rows(std::string_view body) {
  return json::read<std::vector<Row>>(body);
}
Reply<Feed> read_feed(std::string_view body) {
  return json::read<Feed>(body);
}
Reply<std::vector<Place>> read_places(std::string_view body) {
  return json::read<std::vector<Place>>(body);
}
Reply<FileHits> read_file_hits(std::string_view body) {
  return json::read<FileHits>(body);
}
Reply<std::vector<Person>> read_people(std::string_view body) {
  return json::read<std::vector<Person>>(body);
}
Reply<std::vector<Hit>> read_hits(std::string_view body) {
  return json::read<std::vector<Hit>>(body);
}
Reply<Activity> read_activity(std::string_view body) {
  return json::read<Activity>(body);
}
Reply<std::vector<CallRecord>> read_call_records(std::string_view body) {
  return json::read<std::vector<CallRecord>>(body);
}
Reply<std::vector<Pinned>> read_pinned(std::string_view body) {
  return json::read<std::vector<Pinned>>(body);
}
Reply<Card> read_card(std::string_view body) {
  return json::read<Card>(body);
}
Reply<Agenda> read_agenda(std::string_view body) {
  return json::read<Agenda>(body);
}
Reply<std::vector<BusyOf>> read_free_busy(std::string_view body) {
  return json::read<std::vector<BusyOf>>(body);
}
Reply<std::vector<Occurrence>> read_occurrences(std::string_view body) {
  return json::read<std::vector<Occurrence>>(body);
}
Reply<GameCard> read_game(std::string_view body) {
  return json::read<GameCard>(body);
}
Reply<std::vector<Filed>> read_filed(std::string_view body) {
  return json::read<std::vector<Filed>>(body);
}
Reply<Devices> read_devices(std::string_view body) {
  return json::read<Devices>(body);
}
Reply<std::vector<Version>> read_versions(std::string_view body) {
  return json::read<std::vector<Version>>(body);
}
Reply<std::vector<Registered>> read_commands(std::string_view body) {
  return json::read<std::vector<Registered>>(body);
}
Reply<std::vector<Member>> read_members(std::string_view body) {
  return json::read<std::vector<Member>>(body);
}
Reply<std::vector<TeamListing>> read_team_listings(std::string_view body) {
  return json::read<std::vector<TeamListing>>(body);
}
Reply<std::vector<TeamChannel>> read_team_channels(std::string_view body) {
  return json::read<std::vector<TeamChannel>>(body);
}
Reply<std::vector<DeletedChannel>> read_deleted_channels(std::string_view body) {
  return json::read<std::vector<DeletedChannel>>(body);
}
Reply<std::vector<ChannelWeeks>> read_channel_weeks(std::string_view body) {
  return json::read<std::vector<ChannelWeeks>>(body);
}
Reply<std::vector<Tab>> read_tabs(std::string_view body) {
  return json::read<std::vector<Tab>>(body);
}
Reply<std::vector<Channel>> read_channels(std::string_view body) {
  return json::read<std::vector<Channel>>(body);
}
Reply<std::vector<Hook>> read_hooks(std::string_view body) {
  return json::read<std::vector<Hook>>(body);
}
Reply<std::vector<OutHook>> read_out_hooks(std::string_view body) {
  return json::read<std::vector<OutHook>>(body);
}

}  // namespace zel_model
