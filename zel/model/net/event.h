#pragma once

// The events that the network engine hands to the UI. A variant is known by its
// place in NetEvent (declaration order, 0 to 85); one line per variant declares
// its payload. Large records are held in their own (shared, immutable) allocation.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/client/files.h"
#include "lib/json/value.h"
#include "zel/model/activity.h"
#include "zel/model/card.h"
#include "zel/model/channel.h"
#include "zel/model/conversation.h"
#include "zel/model/feed.h"
#include "zel/model/filed.h"
#include "zel/model/live.h"
#include "zel/model/me.h"
#include "zel/model/meeting.h"
#include "zel/model/net/command.h"
#include "zel/model/occurrence.h"
#include "zel/model/person.h"
#include "zel/model/recent.h"
#include "zel/model/settings.h"
#include "zel/model/team.h"
#include "zel/model/team_channel.h"

namespace zel_model::net {

namespace event {

#define ZEL_EVENT(Name, ...)                             \
  struct Name {                                          \
    static constexpr std::string_view type_name = #Name; \
    __VA_ARGS__                                          \
  };

template <class T>
using Held = std::shared_ptr<const T>;
using Id = std::int64_t;
using Text = std::string;
namespace files = core_client::files;

ZEL_EVENT(ReportSent, std::optional<Text> failure;)               // 0
ZEL_EVENT(Branding, std::optional<Text> logo;)                    // 1
ZEL_EVENT(GameKinds, std::vector<std::pair<Text, Text>> kinds;)   // 2
ZEL_EVENT(GameUpdated, zel_model::GameCard card;)                 // 3
ZEL_EVENT(FeedLoaded, zel_model::Feed feed; bool older = false;)  // 4
ZEL_EVENT(ChatLoaded, zel_model::Chat chat; bool older = false;)  // 5
ZEL_EVENT(PostCreated, Id space = 0;)                             // 6
ZEL_EVENT(SendProgress, int target_kind = 0; Id target = 0; Text name; std::optional<Text> status;
          std::uint64_t send = 0;
          std::uint64_t sent = 0;
          std::uint64_t size = 0;)                                                         // 7
ZEL_EVENT(SendEnded, std::uint64_t send = 0;)                                              // 8
ZEL_EVENT(ThreadReloaded, Held<zel_model::Conversation> conversation;)                     // 9
ZEL_EVENT(MeLoaded, Held<zel_model::Me> me;)                                               // 10
ZEL_EVENT(InboxLoaded, std::vector<zel_model::Row> rows;)                                  // 11
ZEL_EVENT(SpaceThreads, std::vector<zel_model::Row> rows; Id space = 0;)                   // 12
ZEL_EVENT(SearchResults, Text query; std::vector<zel_model::Row> rows;)                    // 13
ZEL_EVENT(ThreadLoaded, Held<zel_model::Conversation> conversation;)                       // 14
ZEL_EVENT(OlderMessages, Held<zel_model::Conversation> conversation;)                      // 15
ZEL_EVENT(Notice, Text text;)                                                              // 16
ZEL_EVENT(ThreadStarted, Id thread = 0;)                                                   // 17
ZEL_EVENT(OpenSpace, Id space = 0;)                                                        // 18
ZEL_EVENT(FileReadyToOpen, Text path;)                                                     // 19
ZEL_EVENT(FileSaved, Text path;)                                                           // 20
ZEL_EVENT(PictureFetched, Text url; std::string bytes;)                                    // 21
ZEL_EVENT(SavedLoaded, std::vector<zel_model::Row> rows;)                                  // 22
ZEL_EVENT(ThreadCommands, std::vector<zel_model::Registered> commands;)                    // 23
ZEL_EVENT(ThreadResponders, std::vector<Text> responders;)                                 // 24
ZEL_EVENT(RunCommand, Text command; json::Value params;)                                   // 25
ZEL_EVENT(DomainPeople, std::vector<zel_model::Person> people; Id domain = 0;)             // 26
ZEL_EVENT(SpaceMembers, std::vector<zel_model::Member> members; Id space = 0;)             // 27
ZEL_EVENT(DomainTeams, std::vector<zel_model::TeamListing> teams; Id domain = 0;)          // 28
ZEL_EVENT(TeamMembers, std::vector<zel_model::Member> members; Id team = 0;)               // 29
ZEL_EVENT(TeamChannels, std::vector<zel_model::TeamChannel> channels; Id team = 0;)        // 30
ZEL_EVENT(DeletedChannels, std::vector<zel_model::DeletedChannel> channels; Id team = 0;)  // 31
ZEL_EVENT(TeamActivity, std::vector<zel_model::ChannelWeeks> weeks; Id team = 0;)          // 32
ZEL_EVENT(SpaceTabs, std::vector<zel_model::Tab> tabs; Id space = 0;)                      // 33
ZEL_EVENT(SpaceHooks, std::vector<zel_model::Hook> hooks; Id space = 0;)                   // 34
ZEL_EVENT(SpaceOutHooks, std::vector<zel_model::OutHook> hooks; Id space = 0;)             // 35
ZEL_EVENT(HookAddress, Text label; Text value; Id space = 0; bool outgoing = false;)       // 36
ZEL_EVENT(DomainChannels, std::vector<zel_model::Channel> channels; Id domain = 0;)        // 37
ZEL_EVENT(SpacePinned, std::vector<zel_model::Pinned> pinned; Id space = 0;)               // 38
ZEL_EVENT(SpaceFiles, std::vector<zel_model::Filed> files; Id space = 0;)                  // 39
ZEL_EVENT(DriveFolder, std::int64_t scope_kind = 0; Id scope_id = 0; files::Drive drive;)  // 40
// The library rows are the drive handler's own records; a JSON value until they land.
ZEL_EVENT(DriveHome, json::Value rows; std::vector<files::Recent> recent;)  // 41
ZEL_EVENT(DriveTrash, std::int64_t scope_kind = 0; Id scope_id = 0;
          std::vector<files::Binned> entries;)                                                  // 42
ZEL_EVENT(DriveVersions, Text item; std::vector<files::DriveVersion> versions;)                 // 43
ZEL_EVENT(DriveLinks, Text item; std::vector<files::DriveLink> links;)                          // 44
ZEL_EVENT(DriveSharing, Text item; files::Sharing sharing; files::Nameables people;)            // 45
ZEL_EVENT(DrivePlaces, files::Places places;)                                                   // 46
ZEL_EVENT(DriveKeeping, files::Keeping keeping; std::int64_t scope_kind = 0; Id scope_id = 0;)  // 47
ZEL_EVENT(DriveHistory, Text item; std::vector<files::Story> history;)                          // 48
ZEL_EVENT(FileConversation, Id space = 0; Id thread = 0;)                                       // 49
ZEL_EVENT(DrivePolicy, files::Policy policy;)                                                   // 50
ZEL_EVENT(DeviceList, zel_model::Devices devices;)                                              // 51
ZEL_EVENT(PolicyRefused, Text policy; Text why; Id pending = 0;)                                // 52
ZEL_EVENT(DriveLinkRefused, Text item; Text policy; Text reason;)                               // 53
ZEL_EVENT(DriveRestored, std::int64_t scope_kind = 0; Id scope_id = 0; files::Drive drive;
          Text summary;)                                                                       // 54
ZEL_EVENT(DriveLinkCreated, Text item; Text url; std::vector<files::DriveLink> links;)         // 55
ZEL_EVENT(FilesLoaded, std::vector<zel_model::Filed> files;)                                   // 56
ZEL_EVENT(FileLink, Text link;)                                                                // 57
ZEL_EVENT(CallJoin, Text url; Text kind; Id call = 0; std::optional<Id> thread;)               // 58
ZEL_EVENT(Activity, zel_model::Activity activity; std::optional<Text> filter;)                 // 59
ZEL_EVENT(CallHistory, std::vector<zel_model::CallRecord> calls; std::optional<Text> filter;)  // 60
ZEL_EVENT(Agenda, zel_model::Agenda agenda;)                                                   // 61
// The weather record is not in the model yet; the reply is carried as a JSON value.
ZEL_EVENT(Weather, Held<json::Value> sky;)  // 62
// The booking kinds and colleagues are not in the model yet; carried as JSON values.
ZEL_EVENT(BookingKinds, json::Value kinds; json::Value colleagues;)                   // 63
ZEL_EVENT(Slots, std::vector<Text> slots;)                                            // 64
ZEL_EVENT(BookingChanged)                                                             // 65
ZEL_EVENT(Done)                                                                       // 66
ZEL_EVENT(PhotoChanged)                                                               // 67
ZEL_EVENT(SettingsLoaded, zel_model::Settings settings;)                              // 68
ZEL_EVENT(PersonCard, zel_model::Card card;)                                          // 69
ZEL_EVENT(MessageHistory, std::vector<zel_model::Version> versions; Id message = 0;)  // 70
ZEL_EVENT(Meetings, std::vector<zel_model::Occurrence> meetings;)                     // 71
ZEL_EVENT(FreeBusy, std::vector<zel_model::BusyOf> busy;)                             // 72
ZEL_EVENT(MeetingsChanged)                                                            // 73
// Kind 170's results; the found lists are the search page's records, a JSON value until they land.
ZEL_EVENT(SearchPageResults, SearchQuery query; json::Value found;)                                  // 74
ZEL_EVENT(MessageSent, Id pending = 0;)                                                              // 75
ZEL_EVENT(SendFailed, Text text; Id pending = 0;)                                                    // 76
ZEL_EVENT(Live, zel_model::Live live;)                                                               // 77
ZEL_EVENT(Connection, bool up = false;)                                                              // 78
ZEL_EVENT(OwnerLoadFailed, Text text; Id owner = 0;)                                                 // 79
ZEL_EVENT(Failed, Text text;)                                                                        // 80
ZEL_EVENT(LoadFailed, Text text; std::shared_ptr<const NetCommand> command; int command_class = 0;)  // 81
ZEL_EVENT(JumpFailed, Id thread = 0; Id around = 0;)                                                 // 82
ZEL_EVENT(LoadDone, int command_class = 0;)                                                          // 83
ZEL_EVENT(PostFailed, Text title; Text body; Text text; Id space = 0; bool announcement = false;)    // 84
ZEL_EVENT(SessionEnded)                                                                              // 85

#undef ZEL_EVENT

}  // namespace event

// clang-format off
using NetEvent = std::variant<
    event::ReportSent, event::Branding, event::GameKinds, event::GameUpdated, event::FeedLoaded, event::ChatLoaded,
    event::PostCreated, event::SendProgress, event::SendEnded, event::ThreadReloaded, event::MeLoaded,
    event::InboxLoaded, event::SpaceThreads, event::SearchResults, event::ThreadLoaded, event::OlderMessages,
    event::Notice, event::ThreadStarted, event::OpenSpace, event::FileReadyToOpen, event::FileSaved,
    event::PictureFetched, event::SavedLoaded, event::ThreadCommands, event::ThreadResponders, event::RunCommand,
    event::DomainPeople, event::SpaceMembers, event::DomainTeams, event::TeamMembers, event::TeamChannels,
    event::DeletedChannels, event::TeamActivity, event::SpaceTabs, event::SpaceHooks, event::SpaceOutHooks,
    event::HookAddress, event::DomainChannels, event::SpacePinned, event::SpaceFiles, event::DriveFolder,
    event::DriveHome, event::DriveTrash, event::DriveVersions, event::DriveLinks, event::DriveSharing,
    event::DrivePlaces, event::DriveKeeping, event::DriveHistory, event::FileConversation, event::DrivePolicy,
    event::DeviceList, event::PolicyRefused, event::DriveLinkRefused, event::DriveRestored,
    event::DriveLinkCreated, event::FilesLoaded, event::FileLink, event::CallJoin, event::Activity,
    event::CallHistory, event::Agenda, event::Weather, event::BookingKinds, event::Slots, event::BookingChanged,
    event::Done, event::PhotoChanged, event::SettingsLoaded, event::PersonCard, event::MessageHistory,
    event::Meetings, event::FreeBusy, event::MeetingsChanged, event::SearchPageResults, event::MessageSent,
    event::SendFailed, event::Live, event::Connection, event::OwnerLoadFailed, event::Failed, event::LoadFailed,
    event::JumpFailed, event::LoadDone, event::PostFailed, event::SessionEnded>;
// clang-format on

static_assert(std::variant_size_v<NetEvent> == 86);

template <class T, std::size_t I = 0>
constexpr std::size_t event_index() {
  if constexpr (std::is_same_v<T, std::variant_alternative_t<I, NetEvent>>)
    return I;
  else
    return event_index<T, I + 1>();
}

std::string_view event_name(const NetEvent& event);

}  // namespace zel_model::net
