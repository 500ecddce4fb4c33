#pragma once

// The reply bodies of the REST interface, each read whole: one record, a list of records, with
// only whitespace allowed after the value. The request templates name the service's base address
// first.

#include <expected>
#include <string_view>
#include <vector>

#include "lib/json/error.h"
#include "zel/model/activity.h"
#include "zel/model/card.h"
#include "zel/model/channel.h"
#include "zel/model/conversation.h"
#include "zel/model/feed.h"
#include "zel/model/filed.h"
#include "zel/model/me.h"
#include "zel/model/meeting.h"
#include "zel/model/occurrence.h"
#include "zel/model/person.h"
#include "zel/model/recent.h"
#include "zel/model/settings.h"
#include "zel/model/team.h"
#include "zel/model/team_channel.h"

namespace zel_model {

template <class T>
using Reply = std::expected<T, json::Error>;

// "{}/api/me"
Reply<Me> read_me(std::string_view body);
// "{}/api/settings", "{}/api/ooo"
Reply<Settings> read_settings(std::string_view body);

// "{}/api/threads/{}" (also with "?before={}" or "?who={}&around={}")
Reply<Conversation> read_conversation(std::string_view body);
// "{}/api/spaces/{}/chat{}"
Reply<Chat> read_chat(std::string_view body);
// "{}/api/inbox", "{}/api/spaces/{}/threads", "{}/api/saved", "{}/api/search?q={}"
Reply<std::vector<Row>> read_rows(std::string_view body);

// "{}/api/spaces/{}/feed{}"
Reply<Feed> read_feed(std::string_view body);
// "{}/api/search?tab={}&q={}": the tab "places", "files", "people", and every other tab
Reply<std::vector<Place>> read_places(std::string_view body);
Reply<FileHits> read_file_hits(std::string_view body);
Reply<std::vector<Person>> read_people(std::string_view body);  // also "{}/api/people?domain={}"
Reply<std::vector<Hit>> read_hits(std::string_view body);

// "{}/api/activity{}"
Reply<Activity> read_activity(std::string_view body);
// "{}/api/calls{}"
Reply<std::vector<CallRecord>> read_call_records(std::string_view body);
// "{}/api/spaces/{}/pinned?who={}"
Reply<std::vector<Pinned>> read_pinned(std::string_view body);

// "{}/api/people/{}/card"
Reply<Card> read_card(std::string_view body);

// "{}/api/agenda?who={}"
Reply<Agenda> read_agenda(std::string_view body);
// "{}/api/freebusy?people={}&from={}&to={}"
Reply<std::vector<BusyOf>> read_free_busy(std::string_view body);
// "{}/api/meetings"
Reply<std::vector<Occurrence>> read_occurrences(std::string_view body);

// "{}/api/games", "{}/api/games/{}/answer"
Reply<GameCard> read_game(std::string_view body);

// "{}/api/files", "{}/api/spaces/{}/files?who={}"
Reply<std::vector<Filed>> read_filed(std::string_view body);
// "{}/core/device/mine", "{}/core/device/mine/out"
Reply<Devices> read_devices(std::string_view body);
// "{}/api/messages/{}/history"
Reply<std::vector<Version>> read_versions(std::string_view body);

// "{}/api/commands?thread={}"
Reply<std::vector<Registered>> read_commands(std::string_view body);

// "{}/api/teams/{}/members", "{}/api/spaces/{}/members"
Reply<std::vector<Member>> read_members(std::string_view body);
// "{}/api/domains/{}/teams"
Reply<std::vector<TeamListing>> read_team_listings(std::string_view body);

// "{}/api/teams/{}/channels"
Reply<std::vector<TeamChannel>> read_team_channels(std::string_view body);
// "{}/api/teams/{}/deleted"
Reply<std::vector<DeletedChannel>> read_deleted_channels(std::string_view body);
// "{}/api/teams/{}/activity"
Reply<std::vector<ChannelWeeks>> read_channel_weeks(std::string_view body);
// "{}/api/spaces/{}/tabs"
Reply<std::vector<Tab>> read_tabs(std::string_view body);

// "{}/api/domains/{}/channels?who={}"
Reply<std::vector<Channel>> read_channels(std::string_view body);
// "{}/api/spaces/{}/hooks"
Reply<std::vector<Hook>> read_hooks(std::string_view body);
// "{}/api/spaces/{}/outhooks"
Reply<std::vector<OutHook>> read_out_hooks(std::string_view body);

}  // namespace zel_model
