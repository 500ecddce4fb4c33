#pragma once

// The commands that the UI queues for the HTTP worker. The kind index of a
// command is its place in NetCommand (declaration order, 0 to 170); one line
// per kind declares its class, its handler group and its fields.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "lib/json/value.h"
#include "zel/model/settings.h"

namespace zel_model::net {

// Whose files library: kind 0 the user's own, 1 a space's, 2 a team's (id of that space or team).
struct DriveScope {
  std::int64_t kind = 0;
  std::int64_t id = 0;
  bool operator==(const DriveScope&) const = default;
};

// A local file to send, with the text that goes with it.
struct FileToSend {
  std::filesystem::path path;
  std::string caption;
  bool operator==(const FileToSend&) const = default;
};

struct Period {
  std::int64_t from = 0;
  std::int64_t to = 0;
  bool operator==(const Period&) const = default;
};

struct OutOfOffice {
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::string note;
  bool operator==(const OutOfOffice&) const = default;
};

struct ActivityItem {
  std::string kind;
  std::int64_t id = 0;
  bool operator==(const ActivityItem&) const = default;
};

// What the search page asks for (kind 170).
struct SearchQuery {
  std::string tab;
  std::string text;
  std::optional<std::int64_t> space;
  std::optional<std::int64_t> after;
  std::optional<std::string> from;
  bool files = false;
  bool mentions = false;
  bool operator==(const SearchQuery&) const = default;
};

// What the HTTP worker does with a command's outcome: a load (List, View) reports its end and a
// failure with the command; a post or share keeps its text on failure; a background look only
// logs its failure; a plain command's failure is a plain failure event.
enum class CommandClass : std::uint8_t { List = 0, View = 1, Post = 2, Background = 3, Plain = 4 };

// The handler groups, each in files by area: conversations (the account, messages, polls and games,
// files, spaces, hooks, teams), the drive's libraries, and people (people, activity, calls, calendar,
// meetings, search).
enum class HandlerGroup : std::uint8_t { Conversations, Drive, People };

namespace command {

// Each command states next to its fields what the HTTP worker does with its outcome (its class)
// and which handler runs it (its group); the dispatch follows the group, so a command whose
// group has no handler for it does not compile.
#define ZEL_COMMAND(Name, Class, Group, ...)                           \
  struct Name {                                                        \
    static constexpr std::string_view type_name = #Name;               \
    static constexpr CommandClass command_class = CommandClass::Class; \
    static constexpr HandlerGroup handler_group = HandlerGroup::Group; \
    __VA_ARGS__                                                        \
    bool operator==(const Name&) const = default;                      \
  };

using Id = std::int64_t;
using Ids = std::vector<std::int64_t>;
using Text = std::string;

ZEL_COMMAND(LoadMe, List, Conversations)
ZEL_COMMAND(LoadBranding, Background, Conversations)
ZEL_COMMAND(LoadUpdateRing, Background, Conversations)
ZEL_COMMAND(LoadGameKinds, Background, Conversations)
ZEL_COMMAND(StartGame, Plain, Conversations, Id space = 0; Text kind;)
ZEL_COMMAND(AnswerGame, Plain, Conversations, Id game = 0; bool accept = false;)
ZEL_COMMAND(CreatePoll, Plain, Conversations, std::optional<Id> space; std::optional<Id> thread;
            Text question;
            std::vector<Text> options;
            bool multiple = false;)
ZEL_COMMAND(VotePoll, Plain, Conversations, Id poll = 0; std::vector<std::uint64_t> options;)
ZEL_COMMAND(ClosePoll, Plain, Conversations, Id poll = 0;)
ZEL_COMMAND(LoadInbox, List, Conversations)
ZEL_COMMAND(LoadThread, View, Conversations, Id thread = 0;)
ZEL_COMMAND(LoadOlderMessages, View, Conversations, Id thread = 0; Id before = 0;)
ZEL_COMMAND(LoadSpaceThreads, View, Conversations, Id space = 0;)
ZEL_COMMAND(LoadSpaceFeed, View, Conversations, Id space = 0; std::optional<Id> before;)
ZEL_COMMAND(CreatePost, Post, Conversations, Id space = 0; Text body; Text title; Ids mentions;
            bool announcement = false;)
ZEL_COMMAND(SchedulePost, Plain, Conversations, Id space = 0; Text body; Text title; Id at = 0;
            bool announcement = false;)
ZEL_COMMAND(LoadSpaceChat, View, Conversations, Id space = 0; std::optional<Id> before;)
ZEL_COMMAND(SendChatMessage, Plain, Conversations, Id space = 0; Text body; std::optional<Id> reply_to;
            Text priority;
            std::optional<Text> consent;
            Ids mentions;
            Id pending = 0;)
ZEL_COMMAND(ReloadThread, View, Conversations, Id thread = 0;)
ZEL_COMMAND(MarkThreadSeen, Background, Conversations, Id thread = 0;)
ZEL_COMMAND(ShareFiles, Post, Conversations, Id space = 0; Text text; std::vector<FileToSend> files;)
ZEL_COMMAND(SendThreadMessage, Plain, Conversations, Id thread = 0; Text body; std::optional<Id> reply_to;
            std::optional<Id> pending;
            Text priority;
            std::optional<Text> consent;
            Ids mentions;)
ZEL_COMMAND(PinMessage, Plain, Conversations, Id message = 0;)
ZEL_COMMAND(AttachFile, Plain, Conversations, Id thread = 0; FileToSend file;)
ZEL_COMMAND(OpenFile, Background, Conversations, Id file = 0; Text name;)
ZEL_COMMAND(SaveFile, Plain, Conversations, Id file = 0; Text name;)
ZEL_COMMAND(SetSpaceLoudness, Plain, Conversations, Id space = 0; Text loudness;)
ZEL_COMMAND(SaveMessage, Plain, Conversations, Id message = 0;)
ZEL_COMMAND(MarkMessageUnread, Plain, Conversations, Id message = 0;)
ZEL_COMMAND(LoadSaved, List, Conversations)
ZEL_COMMAND(LoadThreadCommands, Plain, Conversations, Id thread = 0;)
ZEL_COMMAND(LoadThreadResponders, Plain, Conversations, Id thread = 0;)
ZEL_COMMAND(LoadFiles, View, Conversations)
ZEL_COMMAND(SetStatus, Plain, Conversations, Text status; std::optional<Id> until;)
ZEL_COMMAND(SendProblemReport, Plain, Conversations, json::Value report;)
ZEL_COMMAND(SendCrashReport, Plain, Conversations)
ZEL_COMMAND(SetStatusNote, Plain, Conversations, Text note; std::optional<Id> until;)
ZEL_COMMAND(SetNotifySetting, Plain, Conversations, Text name; Text value;)
ZEL_COMMAND(SetReadReceipts, Plain, Conversations, bool on = false;)
ZEL_COMMAND(SetSettingFlag, Plain, Conversations, Text key; bool on = false;)
ZEL_COMMAND(SetStripApps, Plain, Conversations, std::vector<zel_model::AppSlot> apps;)
ZEL_COMMAND(SetPersonPriority, Plain, Conversations, Id person = 0; bool on = false;)
ZEL_COMMAND(SetWorkTime, Plain, Conversations, Id first = 0; Id second = 0; Id third = 0;)
ZEL_COMMAND(SetOutOfOffice, Plain, Conversations, std::optional<OutOfOffice> period;)
ZEL_COMMAND(LoadDomainPeople, List, Conversations, Id domain = 0;)
ZEL_COMMAND(LoadSpaceMembers, View, Conversations, Id space = 0;)
ZEL_COMMAND(CreateTeamChannel, Plain, Conversations, Id team = 0; Text name; bool private_ = false;
            Ids members;)
ZEL_COMMAND(CreateTeamRoom, Plain, Conversations, Id team = 0; Text name; Ids members; bool open = false;)
ZEL_COMMAND(MakeRoom, Plain, Conversations, Id space = 0; Id team = 0; Text name; bool open = false;)
ZEL_COMMAND(SetSpacePrivate, Plain, Conversations, Id space = 0; bool private_ = false;)
ZEL_COMMAND(SetSpaceOpen, Plain, Conversations, Id space = 0; bool open = false;)
ZEL_COMMAND(LoadDomainTeams, List, Conversations, Id domain = 0;)
ZEL_COMMAND(CreateTeam, Plain, Conversations, Id domain = 0; Text name; bool private_ = false;)
ZEL_COMMAND(LoadTeamMembers, View, Conversations, Id team = 0;)
ZEL_COMMAND(RenameTeam, Plain, Conversations, Id team = 0; Text name;)
ZEL_COMMAND(DeleteTeam, Plain, Conversations, Id team = 0;)
ZEL_COMMAND(ArchiveTeam, Plain, Conversations, Id team = 0; bool archived = false;)
ZEL_COMMAND(SaveTeamSettings, Plain, Conversations, Id team = 0; json::Value settings;)
ZEL_COMMAND(SetTeamPicture, Plain, Conversations, Id team = 0; std::string picture;)
ZEL_COMMAND(HideTeam, Plain, Conversations, Id team = 0; bool on = false;)
ZEL_COMMAND(LoadTeamChannels, View, Conversations, Id team = 0;)
ZEL_COMMAND(LoadTeamActivity, View, Conversations, Id team = 0;)
ZEL_COMMAND(SaveSpaceModeration, Background, Conversations, Id space = 0; json::Value moderation;)
ZEL_COMMAND(SetSpaceModerator, Plain, Conversations, Id space = 0; Id person = 0; bool on = false;)
ZEL_COMMAND(DeleteSpace, Plain, Conversations, Id space = 0;)
ZEL_COMMAND(RestoreSpace, Plain, Conversations, Id space = 0;)
ZEL_COMMAND(LoadDeletedChannels, Background, Conversations, Id team = 0;)
ZEL_COMMAND(SetSpaceTopic, Plain, Conversations, Id space = 0; Text topic;)
ZEL_COMMAND(LoadSpaceTabs, Background, Conversations, Id space = 0;)
ZEL_COMMAND(AddSpaceTab, Plain, Conversations, Id space = 0; Text kind; Text name; Text url;)
ZEL_COMMAND(EditTab, Plain, Conversations, Id tab = 0; std::optional<Text> name; std::optional<Text> url;
            std::optional<Text> body;)
ZEL_COMMAND(RemoveTab, Plain, Conversations, Id space = 0; Id tab = 0;)
ZEL_COMMAND(ChangeTeamMember, Plain, Conversations, Id team = 0; std::optional<Id> person;
            bool remove = false;
            std::optional<Text> role;)
ZEL_COMMAND(ArchiveSpace, Plain, Conversations, Id space = 0; bool archived = false;)
ZEL_COMMAND(FetchPicture, Background, Conversations, Text url;)
ZEL_COMMAND(RenameSpace, Plain, Conversations, Id space = 0; Text name;)
ZEL_COMMAND(SetSpacePicture, Plain, Conversations, Id space = 0; std::string picture;)
ZEL_COMMAND(SetMyPhoto, Plain, Conversations, std::string photo;)
ZEL_COMMAND(RemoveMyPhoto, Plain, Conversations)
ZEL_COMMAND(ChangeSpaceMember, Plain, Conversations, Id space = 0; std::optional<Id> person;
            bool remove = false;)
ZEL_COMMAND(LoadHooks, Background, Conversations, Id space = 0;)
ZEL_COMMAND(CreateHook, Plain, Conversations, Id space = 0; Text name;)
ZEL_COMMAND(RenameHook, Plain, Conversations, Id space = 0; Id hook = 0; Text name;)
ZEL_COMMAND(DeleteHook, Plain, Conversations, Id space = 0; Id hook = 0;)
ZEL_COMMAND(RotateHook, Plain, Conversations, Id space = 0; Id hook = 0; Text name;)
ZEL_COMMAND(LoadOutHooks, Background, Conversations, Id space = 0;)
ZEL_COMMAND(CreateOutHook, Plain, Conversations, Id space = 0; Text url;)
ZEL_COMMAND(DeleteOutHook, Plain, Conversations, Id space = 0; Id hook = 0;)
ZEL_COMMAND(StartThread, Plain, Conversations, Id space = 0; Text title; Text body;)
ZEL_COMMAND(Search, List, Conversations, Text query;)
ZEL_COMMAND(EditMessage, Plain, Conversations, Id message = 0; Text body; Ids mentions;)
ZEL_COMMAND(ActOnMessage, Plain, Conversations, Id message = 0; Text name; std::map<Text, json::Value> args;
            std::map<Text, Text> fields;)
ZEL_COMMAND(DeleteMessage, Plain, Conversations, Id message = 0;)
ZEL_COMMAND(ReactToMessage, Plain, Conversations, Id message = 0; Text emoji;)
ZEL_COMMAND(OpenDirectChat, Plain, Conversations, Id with = 0; Id domain = 0;)
ZEL_COMMAND(OpenGobrinChat, Plain, Conversations)
ZEL_COMMAND(OpenGroupChat, Plain, Conversations, Ids people; Id domain = 0;)
ZEL_COMMAND(LoadThreadAround, Background, Conversations, Id thread = 0; Id around = 0;)
ZEL_COMMAND(ForwardMessage, Plain, Conversations, Id message = 0; Id to = 0; Text note;)
ZEL_COMMAND(SaveDraft, Background, Conversations, Id thread = 0; Text body;)
ZEL_COMMAND(SetQuietHours, Plain, People, std::optional<Period> period;)
ZEL_COMMAND(LoadDomainChannels, List, Conversations, Id domain = 0;)
ZEL_COMMAND(LoadPinned, Background, Conversations, Id space = 0;)
ZEL_COMMAND(LoadSpaceFiles, View, Conversations, Id space = 0;)
ZEL_COMMAND(DriveHome, View, Drive)
ZEL_COMMAND(DriveOpenFolder, View, Drive, DriveScope scope; Text folder;)
ZEL_COMMAND(DriveUpload, Plain, Drive, DriveScope scope; Text folder;
            std::vector<std::filesystem::path> paths;)
ZEL_COMMAND(DriveNewFolder, Plain, Drive, DriveScope scope; Text folder; Text name;)
ZEL_COMMAND(DriveRename, Plain, Drive, DriveScope scope; Text folder; Text item; Text name;)
ZEL_COMMAND(DriveTrashItem, Plain, Drive, DriveScope scope; Text folder; Text item;)
ZEL_COMMAND(DriveRestoreItem, Plain, Drive, DriveScope scope; Text item;)
ZEL_COMMAND(DriveOpenTrash, View, Drive, DriveScope scope;)
ZEL_COMMAND(DriveVersions, Background, Drive, DriveScope scope; Text item;)
ZEL_COMMAND(DriveLinks, Background, Drive, DriveScope scope; Text item;)
ZEL_COMMAND(DriveSharing, Background, Drive, DriveScope scope; Text item;)
ZEL_COMMAND(DriveGrant, Plain, Drive, DriveScope scope; Text item; Text kind; Text grantee;
            bool edit = false;)
ZEL_COMMAND(DriveRevokeGrant, Plain, Drive, DriveScope scope; Text item; Text grant;)
ZEL_COMMAND(DriveConfidential, Plain, Drive, DriveScope scope; Text folder; Text item; bool on = false;)
ZEL_COMMAND(DrivePlaces, Background, Drive, DriveScope scope; Text folder;)
ZEL_COMMAND(DriveKeeping, Background, Drive, DriveScope scope;)
ZEL_COMMAND(DriveEdit, Plain, Drive, DriveScope scope; Text item;)
ZEL_COMMAND(FileConversation, Background, Drive, DriveScope scope; Text item;)
ZEL_COMMAND(DriveHistory, Background, Drive, DriveScope scope; Text item;)
ZEL_COMMAND(DriveResolveAlarm, Plain, Drive, DriveScope scope; Text alarm; bool restore = false;)
ZEL_COMMAND(DrivePlaceHold, Plain, Drive, DriveScope scope; Text reason; std::optional<Text> item;)
ZEL_COMMAND(DriveLiftHold, Plain, Drive, DriveScope scope; Text hold;)
ZEL_COMMAND(DriveSetRetention, Plain, Drive, std::optional<Id> days; DriveScope scope;)
ZEL_COMMAND(DrivePurge, Plain, Drive, DriveScope scope; Text item;)
ZEL_COMMAND(DriveRestoreLibrary, Plain, Drive, DriveScope scope; Id seconds_back = 0;)
ZEL_COMMAND(DriveMoveCopy, Plain, Drive, DriveScope scope; Text folder; Text item; Text target;
            bool copy = false;)
ZEL_COMMAND(DriveCreateLink, Plain, Drive, std::optional<Id> days; DriveScope scope; Text item; Text password;
            std::optional<Text> consent;
            Text gives;)
ZEL_COMMAND(DrivePolicy, Background, Drive)
ZEL_COMMAND(ListDevices, Plain, Drive)
ZEL_COMMAND(SignOutDevice, Plain, Drive, Text device;)
ZEL_COMMAND(DriveLabel, Plain, Drive, DriveScope scope; Text folder; Text item; Text label;)
ZEL_COMMAND(DriveRevokeLink, Plain, Drive, DriveScope scope; Text item; Text link;)
ZEL_COMMAND(DriveDownload, Background, Drive, std::optional<Id> version; DriveScope scope; Text item;
            Text name;)
ZEL_COMMAND(LinkFile, Plain, People, Id file = 0;)
ZEL_COMMAND(ReadDomain, Plain, People, Id domain = 0;)
ZEL_COMMAND(LoadActivity, List, People, std::optional<Text> filter;)
ZEL_COMMAND(MarkActivityRead, Background, People, std::optional<ActivityItem> item;)
ZEL_COMMAND(LoadCalls, List, People, std::optional<Text> filter;)
ZEL_COMMAND(PinSpace, Plain, People, Id space = 0; bool on = false;)
ZEL_COMMAND(HideSpace, Plain, People, Id space = 0; bool on = false;)
ZEL_COMMAND(CallSpace, Plain, People, Id space = 0; Text kind;)
ZEL_COMMAND(SetCallPresence, Background, People, Id call = 0; bool here = false;)
ZEL_COMMAND(DeclineCall, Plain, People, Id call = 0;)
ZEL_COMMAND(InviteToCall, Plain, People, Id call = 0; Id person = 0;)
ZEL_COMMAND(EndThreadCall, Plain, People, Id thread = 0;)
ZEL_COMMAND(LoadAgenda, View, People)
ZEL_COMMAND(LoadWeather, Background, People)
ZEL_COMMAND(SetCalendarKey, Plain, People, Text key;)
ZEL_COMMAND(LoadBookingKinds, Background, People)
ZEL_COMMAND(LoadSlots, Background, People, Text slug; Text from; Text to;)
ZEL_COMMAND(Book, Plain, People, Text slug; Text start; Text name; Text email; Text note;)
ZEL_COMMAND(MoveBooking, Plain, People, Id booking = 0; Text start;)
ZEL_COMMAND(CancelBooking, Plain, People, Id booking = 0;)
ZEL_COMMAND(HandOverBooking, Plain, People, Id booking = 0; std::optional<Id> staff;
            std::optional<Text> start;
            std::optional<std::uint32_t> minutes;)
ZEL_COMMAND(InviteToBooking, Plain, People, Id booking = 0; Text email; Text name; bool remove = false;)
ZEL_COMMAND(LoadPersonCard, Background, People, Id person = 0;)
ZEL_COMMAND(SetClockOffset, Background, People, Id offset = 0;)
ZEL_COMMAND(LoadMessageHistory, View, People, Id message = 0;)
ZEL_COMMAND(LoadMeetings, View, People)
ZEL_COMMAND(LoadFreeBusy, Background, People, Ids people; Id from = 0; Id to = 0;)
ZEL_COMMAND(CreateMeeting, Plain, People, json::Value meeting;)
ZEL_COMMAND(UpdateMeeting, Plain, People, Id meeting_id = 0; json::Value meeting;)
ZEL_COMMAND(AnswerMeeting, Plain, People, Id meeting = 0; Text answer; std::optional<Id> occurrence;)
ZEL_COMMAND(CancelMeeting, Plain, People, Id meeting = 0; std::optional<Id> occurrence;)
ZEL_COMMAND(JoinMeeting, Plain, People, Id meeting = 0;)
ZEL_COMMAND(CallPerson, Plain, People, Id person = 0; Id domain = 0; Text kind;)
// The search page's search; the Parts call it Search too, which kind 89 already is.
ZEL_COMMAND(SearchTabbed, List, People, SearchQuery query;)

#undef ZEL_COMMAND

}  // namespace command

// clang-format off
using NetCommand = std::variant<
    command::LoadMe, command::LoadBranding, command::LoadUpdateRing, command::LoadGameKinds, command::StartGame,
    command::AnswerGame, command::CreatePoll, command::VotePoll, command::ClosePoll, command::LoadInbox,
    command::LoadThread, command::LoadOlderMessages, command::LoadSpaceThreads, command::LoadSpaceFeed,
    command::CreatePost, command::SchedulePost, command::LoadSpaceChat, command::SendChatMessage,
    command::ReloadThread, command::MarkThreadSeen, command::ShareFiles, command::SendThreadMessage,
    command::PinMessage, command::AttachFile, command::OpenFile, command::SaveFile, command::SetSpaceLoudness,
    command::SaveMessage, command::MarkMessageUnread, command::LoadSaved, command::LoadThreadCommands,
    command::LoadThreadResponders, command::LoadFiles, command::SetStatus, command::SendProblemReport,
    command::SendCrashReport, command::SetStatusNote, command::SetNotifySetting, command::SetReadReceipts,
    command::SetSettingFlag, command::SetStripApps, command::SetPersonPriority, command::SetWorkTime,
    command::SetOutOfOffice, command::LoadDomainPeople, command::LoadSpaceMembers, command::CreateTeamChannel,
    command::CreateTeamRoom, command::MakeRoom, command::SetSpacePrivate, command::SetSpaceOpen,
    command::LoadDomainTeams, command::CreateTeam, command::LoadTeamMembers, command::RenameTeam,
    command::DeleteTeam, command::ArchiveTeam, command::SaveTeamSettings, command::SetTeamPicture,
    command::HideTeam, command::LoadTeamChannels, command::LoadTeamActivity, command::SaveSpaceModeration,
    command::SetSpaceModerator, command::DeleteSpace, command::RestoreSpace, command::LoadDeletedChannels,
    command::SetSpaceTopic, command::LoadSpaceTabs, command::AddSpaceTab, command::EditTab, command::RemoveTab,
    command::ChangeTeamMember, command::ArchiveSpace, command::FetchPicture, command::RenameSpace,
    command::SetSpacePicture, command::SetMyPhoto, command::RemoveMyPhoto, command::ChangeSpaceMember,
    command::LoadHooks, command::CreateHook, command::RenameHook, command::DeleteHook, command::RotateHook,
    command::LoadOutHooks, command::CreateOutHook, command::DeleteOutHook, command::StartThread, command::Search,
    command::EditMessage, command::ActOnMessage, command::DeleteMessage, command::ReactToMessage,
    command::OpenDirectChat, command::OpenGobrinChat, command::OpenGroupChat, command::LoadThreadAround,
    command::ForwardMessage, command::SaveDraft, command::SetQuietHours, command::LoadDomainChannels,
    command::LoadPinned, command::LoadSpaceFiles, command::DriveHome, command::DriveOpenFolder,
    command::DriveUpload, command::DriveNewFolder, command::DriveRename, command::DriveTrashItem,
    command::DriveRestoreItem, command::DriveOpenTrash, command::DriveVersions, command::DriveLinks,
    command::DriveSharing, command::DriveGrant, command::DriveRevokeGrant, command::DriveConfidential,
    command::DrivePlaces, command::DriveKeeping, command::DriveEdit, command::FileConversation,
    command::DriveHistory, command::DriveResolveAlarm, command::DrivePlaceHold, command::DriveLiftHold,
    command::DriveSetRetention, command::DrivePurge, command::DriveRestoreLibrary, command::DriveMoveCopy,
    command::DriveCreateLink, command::DrivePolicy, command::ListDevices, command::SignOutDevice,
    command::DriveLabel, command::DriveRevokeLink, command::DriveDownload, command::LinkFile, command::ReadDomain,
    command::LoadActivity, command::MarkActivityRead, command::LoadCalls, command::PinSpace, command::HideSpace,
    command::CallSpace, command::SetCallPresence, command::DeclineCall, command::InviteToCall,
    command::EndThreadCall, command::LoadAgenda, command::LoadWeather, command::SetCalendarKey,
    command::LoadBookingKinds, command::LoadSlots, command::Book, command::MoveBooking, command::CancelBooking,
    command::HandOverBooking, command::InviteToBooking, command::LoadPersonCard, command::SetClockOffset,
    command::LoadMessageHistory, command::LoadMeetings, command::LoadFreeBusy, command::CreateMeeting,
    command::UpdateMeeting, command::AnswerMeeting, command::CancelMeeting, command::JoinMeeting,
    command::CallPerson, command::SearchTabbed>;
// clang-format on

static_assert(std::variant_size_v<NetCommand> == 171);

// The kind index of a command type: its place in NetCommand.
template <class T, std::size_t I = 0>
constexpr std::size_t kind_of() {
  if constexpr (std::is_same_v<T, std::variant_alternative_t<I, NetCommand>>)
    return I;
  else
    return kind_of<T, I + 1>();
}

// The commands of one handler group, as a variant of their own: a group's handler visits it
// without a catch-all, so it must handle each of them.
namespace detail {
template <HandlerGroup G, class V>
struct GroupOf;
template <HandlerGroup G, class... T>
struct GroupOf<G, std::variant<T...>> {
  template <class... U>
  static std::variant<U...> as_variant(std::tuple<U...>*);
  using Members = decltype(std::tuple_cat(
      std::declval<std::conditional_t<T::handler_group == G, std::tuple<T>, std::tuple<>>>()...));
  using type = decltype(as_variant(static_cast<Members*>(nullptr)));
};
}  // namespace detail
template <HandlerGroup G>
using GroupCommand = typename detail::GroupOf<G, NetCommand>::type;

// The class of a command's kind.
CommandClass command_class(const NetCommand& command);

// The name of a command's kind ("LoadMe").
std::string_view kind_name(const NetCommand& command);

}  // namespace zel_model::net
