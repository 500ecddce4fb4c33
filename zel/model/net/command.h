#pragma once

// The commands that the UI queues for the HTTP worker. The kind index of a
// command is its place in NetCommand (declaration order, 0 to 170); one line
// per kind declares its fields. Kinds 0-99 and 101-103 are run by the REST
// executor (cmd.h), kind 100 and 104 up by the drive handler and the later
// executor stages.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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

namespace command {

#define ZEL_COMMAND(Name, ...)                           \
  struct Name {                                          \
    static constexpr std::string_view type_name = #Name; \
    __VA_ARGS__                                          \
    bool operator==(const Name&) const = default;        \
  };

using Id = std::int64_t;
using Ids = std::vector<std::int64_t>;
using Text = std::string;

ZEL_COMMAND(LoadMe)                                         // 0
ZEL_COMMAND(LoadBranding)                                   // 1
ZEL_COMMAND(LoadUpdateRing)                                 // 2
ZEL_COMMAND(LoadGameKinds)                                  // 3
ZEL_COMMAND(StartGame, Id space = 0; Text kind;)            // 4
ZEL_COMMAND(AnswerGame, Id game = 0; bool accept = false;)  // 5
ZEL_COMMAND(CreatePoll, std::optional<Id> space; std::optional<Id> thread; Text question;
            std::vector<Text> options;
            bool multiple = false;)                                                                     // 6
ZEL_COMMAND(VotePoll, Id poll = 0; std::vector<std::uint64_t> options;)                                 // 7
ZEL_COMMAND(ClosePoll, Id poll = 0;)                                                                    // 8
ZEL_COMMAND(LoadInbox)                                                                                  // 9
ZEL_COMMAND(LoadThread, Id thread = 0;)                                                                 // 10
ZEL_COMMAND(LoadOlderMessages, Id thread = 0; Id before = 0;)                                           // 11
ZEL_COMMAND(LoadSpaceThreads, Id space = 0;)                                                            // 12
ZEL_COMMAND(LoadSpaceFeed, Id space = 0; std::optional<Id> before;)                                     // 13
ZEL_COMMAND(CreatePost, Id space = 0; Text body; Text title; Ids mentions; bool announcement = false;)  // 14
ZEL_COMMAND(SchedulePost, Id space = 0; Text body; Text title; Id at = 0; bool announcement = false;)   // 15
ZEL_COMMAND(LoadSpaceChat, Id space = 0; std::optional<Id> before;)                                     // 16
ZEL_COMMAND(SendChatMessage, Id space = 0; Text body; std::optional<Id> reply_to; Text priority;
            std::optional<Text> consent;
            Ids mentions;
            Id pending = 0;)                                                      // 17
ZEL_COMMAND(ReloadThread, Id thread = 0;)                                         // 18
ZEL_COMMAND(MarkThreadSeen, Id thread = 0;)                                       // 19
ZEL_COMMAND(ShareFiles, Id space = 0; Text text; std::vector<FileToSend> files;)  // 20
ZEL_COMMAND(SendThreadMessage, Id thread = 0; Text body; std::optional<Id> reply_to;
            std::optional<Id> pending;
            Text priority;
            std::optional<Text> consent;
            Ids mentions;)                                                                   // 21
ZEL_COMMAND(PinMessage, Id message = 0;)                                                     // 22
ZEL_COMMAND(AttachFile, Id thread = 0; FileToSend file;)                                     // 23
ZEL_COMMAND(OpenFile, Id file = 0; Text name;)                                               // 24
ZEL_COMMAND(SaveFile, Id file = 0; Text name;)                                               // 25
ZEL_COMMAND(SetSpaceLoudness, Id space = 0; Text loudness;)                                  // 26
ZEL_COMMAND(SaveMessage, Id message = 0;)                                                    // 27
ZEL_COMMAND(MarkMessageUnread, Id message = 0;)                                              // 28
ZEL_COMMAND(LoadSaved)                                                                       // 29
ZEL_COMMAND(LoadThreadCommands, Id thread = 0;)                                              // 30
ZEL_COMMAND(LoadThreadResponders, Id thread = 0;)                                            // 31
ZEL_COMMAND(LoadFiles)                                                                       // 32
ZEL_COMMAND(SetStatus, Text status; std::optional<Id> until;)                                // 33
ZEL_COMMAND(SendProblemReport, json::Value report;)                                          // 34
ZEL_COMMAND(SendCrashReport)                                                                 // 35
ZEL_COMMAND(SetStatusNote, Text note; std::optional<Id> until;)                              // 36
ZEL_COMMAND(SetNotifySetting, Text name; Text value;)                                        // 37
ZEL_COMMAND(SetReadReceipts, bool on = false;)                                               // 38
ZEL_COMMAND(SetSettingFlag, Text key; bool on = false;)                                      // 39
ZEL_COMMAND(SetStripApps, std::vector<zel_model::AppSlot> apps;)                             // 40
ZEL_COMMAND(SetPersonPriority, Id person = 0; bool on = false;)                              // 41
ZEL_COMMAND(SetWorkTime, Id first = 0; Id second = 0; Id third = 0;)                         // 42
ZEL_COMMAND(SetOutOfOffice, std::optional<OutOfOffice> period;)                              // 43
ZEL_COMMAND(LoadDomainPeople, Id domain = 0;)                                                // 44
ZEL_COMMAND(LoadSpaceMembers, Id space = 0;)                                                 // 45
ZEL_COMMAND(CreateTeamChannel, Id team = 0; Text name; bool private_ = false; Ids members;)  // 46
ZEL_COMMAND(CreateTeamRoom, Id team = 0; Text name; Ids members; bool open = false;)         // 47
ZEL_COMMAND(MakeRoom, Id space = 0; Id team = 0; Text name; bool open = false;)              // 48
ZEL_COMMAND(SetSpacePrivate, Id space = 0; bool private_ = false;)                           // 49
ZEL_COMMAND(SetSpaceOpen, Id space = 0; bool open = false;)                                  // 50
ZEL_COMMAND(LoadDomainTeams, Id domain = 0;)                                                 // 51
ZEL_COMMAND(CreateTeam, Id domain = 0; Text name; bool private_ = false;)                    // 52
ZEL_COMMAND(LoadTeamMembers, Id team = 0;)                                                   // 53
ZEL_COMMAND(RenameTeam, Id team = 0; Text name;)                                             // 54
ZEL_COMMAND(DeleteTeam, Id team = 0;)                                                        // 55
ZEL_COMMAND(ArchiveTeam, Id team = 0; bool archived = false;)                                // 56
ZEL_COMMAND(SaveTeamSettings, Id team = 0; json::Value settings;)                            // 57
ZEL_COMMAND(SetTeamPicture, Id team = 0; std::string picture;)                               // 58
ZEL_COMMAND(HideTeam, Id team = 0; bool on = false;)                                         // 59
ZEL_COMMAND(LoadTeamChannels, Id team = 0;)                                                  // 60
ZEL_COMMAND(LoadTeamActivity, Id team = 0;)                                                  // 61
ZEL_COMMAND(SaveSpaceModeration, Id space = 0; json::Value moderation;)                      // 62
ZEL_COMMAND(SetSpaceModerator, Id space = 0; Id person = 0; bool on = false;)                // 63
ZEL_COMMAND(DeleteSpace, Id space = 0;)                                                      // 64
ZEL_COMMAND(RestoreSpace, Id space = 0;)                                                     // 65
ZEL_COMMAND(LoadDeletedChannels, Id team = 0;)                                               // 66
ZEL_COMMAND(SetSpaceTopic, Id space = 0; Text topic;)                                        // 67
ZEL_COMMAND(LoadSpaceTabs, Id space = 0;)                                                    // 68
ZEL_COMMAND(AddSpaceTab, Id space = 0; Text kind; Text name; Text url;)                      // 69
ZEL_COMMAND(EditTab, Id tab = 0; std::optional<Text> name; std::optional<Text> url;
            std::optional<Text> body;)             // 70
ZEL_COMMAND(RemoveTab, Id space = 0; Id tab = 0;)  // 71
ZEL_COMMAND(ChangeTeamMember, Id team = 0; std::optional<Id> person; bool remove = false;
            std::optional<Text> role;)                                                        // 72
ZEL_COMMAND(ArchiveSpace, Id space = 0; bool archived = false;)                               // 73
ZEL_COMMAND(FetchPicture, Text url;)                                                          // 74
ZEL_COMMAND(RenameSpace, Id space = 0; Text name;)                                            // 75
ZEL_COMMAND(SetSpacePicture, Id space = 0; std::string picture;)                              // 76
ZEL_COMMAND(SetMyPhoto, std::string photo;)                                                   // 77
ZEL_COMMAND(RemoveMyPhoto)                                                                    // 78
ZEL_COMMAND(ChangeSpaceMember, Id space = 0; std::optional<Id> person; bool remove = false;)  // 79
ZEL_COMMAND(LoadHooks, Id space = 0;)                                                         // 80
ZEL_COMMAND(CreateHook, Id space = 0; Text name;)                                             // 81
ZEL_COMMAND(RenameHook, Id space = 0; Id hook = 0; Text name;)                                // 82
ZEL_COMMAND(DeleteHook, Id space = 0; Id hook = 0;)                                           // 83
ZEL_COMMAND(RotateHook, Id space = 0; Id hook = 0; Text name;)                                // 84
ZEL_COMMAND(LoadOutHooks, Id space = 0;)                                                      // 85
ZEL_COMMAND(CreateOutHook, Id space = 0; Text url;)                                           // 86
ZEL_COMMAND(DeleteOutHook, Id space = 0; Id hook = 0;)                                        // 87
ZEL_COMMAND(StartThread, Id space = 0; Text title; Text body;)                                // 88
ZEL_COMMAND(Search, Text query;)                                                              // 89
ZEL_COMMAND(EditMessage, Id message = 0; Text body; Ids mentions;)                            // 90
ZEL_COMMAND(ActOnMessage, Id message = 0; Text name; std::map<Text, json::Value> args;
            std::map<Text, Text> fields;)                                                              // 91
ZEL_COMMAND(DeleteMessage, Id message = 0;)                                                            // 92
ZEL_COMMAND(ReactToMessage, Id message = 0; Text emoji;)                                               // 93
ZEL_COMMAND(OpenDirectChat, Id with = 0; Id domain = 0;)                                               // 94
ZEL_COMMAND(OpenGobrinChat)                                                                            // 95
ZEL_COMMAND(OpenGroupChat, Ids people; Id domain = 0;)                                                 // 96
ZEL_COMMAND(LoadThreadAround, Id thread = 0; Id around = 0;)                                           // 97
ZEL_COMMAND(ForwardMessage, Id message = 0; Id to = 0; Text note;)                                     // 98
ZEL_COMMAND(SaveDraft, Id thread = 0; Text body;)                                                      // 99
ZEL_COMMAND(SetQuietHours, std::optional<Period> period;)                                              // 100
ZEL_COMMAND(LoadDomainChannels, Id domain = 0;)                                                        // 101
ZEL_COMMAND(LoadPinned, Id space = 0;)                                                                 // 102
ZEL_COMMAND(LoadSpaceFiles, Id space = 0;)                                                             // 103
ZEL_COMMAND(DriveHome)                                                                                 // 104
ZEL_COMMAND(DriveOpenFolder, DriveScope scope; Text folder;)                                           // 105
ZEL_COMMAND(DriveUpload, DriveScope scope; Text folder; std::vector<std::filesystem::path> paths;)     // 106
ZEL_COMMAND(DriveNewFolder, DriveScope scope; Text folder; Text name;)                                 // 107
ZEL_COMMAND(DriveRename, DriveScope scope; Text folder; Text item; Text name;)                         // 108
ZEL_COMMAND(DriveTrashItem, DriveScope scope; Text folder; Text item;)                                 // 109
ZEL_COMMAND(DriveRestoreItem, DriveScope scope; Text item;)                                            // 110
ZEL_COMMAND(DriveOpenTrash, DriveScope scope;)                                                         // 111
ZEL_COMMAND(DriveVersions, DriveScope scope; Text item;)                                               // 112
ZEL_COMMAND(DriveLinks, DriveScope scope; Text item;)                                                  // 113
ZEL_COMMAND(DriveSharing, DriveScope scope; Text item;)                                                // 114
ZEL_COMMAND(DriveGrant, DriveScope scope; Text item; Text kind; Text grantee; bool edit = false;)      // 115
ZEL_COMMAND(DriveRevokeGrant, DriveScope scope; Text item; Text grant;)                                // 116
ZEL_COMMAND(DriveConfidential, DriveScope scope; Text folder; Text item; bool on = false;)             // 117
ZEL_COMMAND(DrivePlaces, DriveScope scope; Text folder;)                                               // 118
ZEL_COMMAND(DriveKeeping, DriveScope scope;)                                                           // 119
ZEL_COMMAND(DriveEdit, DriveScope scope; Text item;)                                                   // 120
ZEL_COMMAND(FileConversation, DriveScope scope; Text item;)                                            // 121
ZEL_COMMAND(DriveHistory, DriveScope scope; Text item;)                                                // 122
ZEL_COMMAND(DriveResolveAlarm, DriveScope scope; Text alarm; bool restore = false;)                    // 123
ZEL_COMMAND(DrivePlaceHold, DriveScope scope; Text reason; std::optional<Text> item;)                  // 124
ZEL_COMMAND(DriveLiftHold, DriveScope scope; Text hold;)                                               // 125
ZEL_COMMAND(DriveSetRetention, std::optional<Id> days; DriveScope scope;)                              // 126
ZEL_COMMAND(DrivePurge, DriveScope scope; Text item;)                                                  // 127
ZEL_COMMAND(DriveRestoreLibrary, DriveScope scope; Id seconds_back = 0;)                               // 128
ZEL_COMMAND(DriveMoveCopy, DriveScope scope; Text folder; Text item; Text target; bool copy = false;)  // 129
ZEL_COMMAND(DriveCreateLink, std::optional<Id> days; DriveScope scope; Text item; Text password;
            std::optional<Text> consent;
            Text gives;)                                                                        // 130
ZEL_COMMAND(DrivePolicy)                                                                        // 131
ZEL_COMMAND(ListDevices)                                                                        // 132
ZEL_COMMAND(SignOutDevice, Text device;)                                                        // 133
ZEL_COMMAND(DriveLabel, DriveScope scope; Text folder; Text item; Text label;)                  // 134
ZEL_COMMAND(DriveRevokeLink, DriveScope scope; Text item; Text link;)                           // 135
ZEL_COMMAND(DriveDownload, std::optional<Id> version; DriveScope scope; Text item; Text name;)  // 136
ZEL_COMMAND(LinkFile, Id file = 0;)                                                             // 137
ZEL_COMMAND(ReadDomain, Id domain = 0;)                                                         // 138
ZEL_COMMAND(LoadActivity, std::optional<Text> filter;)                                          // 139
ZEL_COMMAND(MarkActivityRead, std::optional<ActivityItem> item;)                                // 140
ZEL_COMMAND(LoadCalls, std::optional<Text> filter;)                                             // 141
ZEL_COMMAND(PinSpace, Id space = 0; bool on = false;)                                           // 142
ZEL_COMMAND(HideSpace, Id space = 0; bool on = false;)                                          // 143
ZEL_COMMAND(CallSpace, Id space = 0; Text kind;)                                                // 144
ZEL_COMMAND(SetCallPresence, Id call = 0; bool here = false;)                                   // 145
ZEL_COMMAND(DeclineCall, Id call = 0;)                                                          // 146
ZEL_COMMAND(InviteToCall, Id call = 0; Id person = 0;)                                          // 147
ZEL_COMMAND(EndThreadCall, Id thread = 0;)                                                      // 148
ZEL_COMMAND(LoadAgenda)                                                                         // 149
ZEL_COMMAND(LoadWeather)                                                                        // 150
ZEL_COMMAND(SetCalendarKey, Text key;)                                                          // 151
ZEL_COMMAND(LoadBookingKinds)                                                                   // 152
ZEL_COMMAND(LoadSlots, Text slug; Text from; Text to;)                                          // 153
ZEL_COMMAND(Book, Text slug; Text start; Text name; Text email; Text note;)                     // 154
ZEL_COMMAND(MoveBooking, Id booking = 0; Text start;)                                           // 155
ZEL_COMMAND(CancelBooking, Id booking = 0;)                                                     // 156
ZEL_COMMAND(HandOverBooking, Id booking = 0; std::optional<Id> staff; std::optional<Text> start;
            std::optional<std::uint32_t> minutes;)                                         // 157
ZEL_COMMAND(InviteToBooking, Id booking = 0; Text email; Text name; bool remove = false;)  // 158
ZEL_COMMAND(LoadPersonCard, Id person = 0;)                                                // 159
ZEL_COMMAND(SetClockOffset, Id offset = 0;)                                                // 160
ZEL_COMMAND(LoadMessageHistory, Id message = 0;)                                           // 161
ZEL_COMMAND(LoadMeetings)                                                                  // 162
ZEL_COMMAND(LoadFreeBusy, Ids people; Id from = 0; Id to = 0;)                             // 163
ZEL_COMMAND(CreateMeeting, json::Value meeting;)                                           // 164
ZEL_COMMAND(UpdateMeeting, Id meeting_id = 0; json::Value meeting;)                        // 165
ZEL_COMMAND(AnswerMeeting, Id meeting = 0; Text answer; std::optional<Id> occurrence;)     // 166
ZEL_COMMAND(CancelMeeting, Id meeting = 0; std::optional<Id> occurrence;)                  // 167
ZEL_COMMAND(JoinMeeting, Id meeting = 0;)                                                  // 168
ZEL_COMMAND(CallPerson, Id person = 0; Id domain = 0; Text kind;)                          // 169
// The search page's search; the Parts call it Search too, which kind 89 already is.
ZEL_COMMAND(SearchTabbed, SearchQuery query;)  // 170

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

// The name of a command's kind ("LoadMe").
std::string_view kind_name(const NetCommand& command);

}  // namespace zel_model::net
