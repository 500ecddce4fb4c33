#pragma once

// The client's root UI state: one entity, made when the main window opens and
// kept until it closes. Every view of the main window reads it; network events,
// timers and commands change it through updates on the UI thread.

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lib/ui/app.h"
#include "lib/ui/executor.h"
#include "lib/ui/image.h"
#include "lib/ui/window.h"
#include "zel/app/calls/session.h"
#include "zel/app/input/field.h"
#include "zel/app/nit/links.h"
#include "zel/app/ui/compose.h"
#include "zel/app/ui/state/frames.h"
#include "zel/app/ui/state/photo_edit.h"
#include "zel/app/ui/state/sync_app.h"
#include "zel/model/net/engine.h"

namespace widgets {
class CommandPaletteState;
}
namespace core_shell::report {
class Page;
}

namespace zel_app::ui::state {

// A person's presence kind, in the order the views and the server count them.
enum class Presence : std::uint8_t {
  Available = 0,
  Away = 1,
  Busy = 2,
  DoNotDisturb = 3,
  BeRightBack = 4,
  Offline = 5,
  InCall = 6,
};
// A status word as the service writes it; an unknown word reads as available.
Presence parse_presence(std::string_view status);
std::string_view presence_label(Presence presence);
// The status word the service takes: "available", "away", "busy", "do-not-disturb", ...
std::string_view presence_word(Presence presence);

// What the main view shows.
enum class PlaceKind : std::uint8_t {
  Inbox = 0,
  Space = 1,
  Search = 2,
  Saved = 3,
  Calendar = 4,
  Files = 5,
  Activity = 6,
  Calls = 7,
  Team = 8,
  SpaceSettings = 9,
};

// `id` names the space (Space, SpaceSettings) or the team (Team); nothing for the other kinds.
struct Place {
  PlaceKind kind = PlaceKind::Inbox;
  std::optional<std::int64_t> id;
  bool operator==(const Place&) const = default;
};

// Which spaces the rail keeps.
enum class RailFilter : std::uint8_t { Unread = 0, Muted = 1, None = 2 };

// A section of the rail; with a domain id it names one section of one organisation.
enum class SectionKind : std::uint8_t { Chats = 0, Archive = 3, Pinned = 5, HiddenTeams = 6 };

// Where `go_to` takes the user.
namespace destination {
struct Saved {};
struct Space {
  std::int64_t id = 0;
};
struct Thread {
  std::int64_t id = 0;
};
struct Person {
  std::string name;
  std::int64_t id = 0;
};
}  // namespace destination
using Destination =
    std::variant<destination::Saved, destination::Space, destination::Thread, destination::Person>;

// A message on its way to the server; `pending` is the local id the send events name.
struct Outgoing {
  std::int64_t pending = 0;
  std::int64_t space = 0;
  std::optional<std::int64_t> thread;
  std::string body;
  bool sent = false;
  std::optional<std::string> failure;
};

// Someone typing in a thread, and when it was last seen.
struct Typing {
  std::string name;
  ::ui::Clock::time_point at;
};

// A notice shown inside the window for a message, a missed call, a nudge or an invitation.
enum class ToastKind : std::uint8_t { Message, MissedCall, Nudge, Invitation };
struct Toast {
  ToastKind kind = ToastKind::Message;
  std::string author;
  std::string title;
  std::string body;
  std::int64_t target = 0;
  bool reply_box = false;
  ::ui::Clock::time_point at;
};

// The ringing call, until it is answered, declined, changed or expired.
struct Ring {
  zel_model::Who from;
  std::string title;
  std::string kind;
  std::int64_t call = 0;
  std::int64_t thread = 0;
};

struct CurrentCall {
  std::int64_t id = 0;
  bool meeting = false;
  bool own = false;
};

// The last picture of a participant's tile, and when it came.
struct TileFrame {
  std::shared_ptr<::ui::Image> picture;
  ::ui::Clock::time_point at;
};

// A short text on the call stage, until it expires.
struct CallNotice {
  std::string text;
  ::ui::Clock::time_point until;
};

// The settings sheet's page of the call devices, whose level meter follows the user's voice.
inline constexpr int kDeviceSettingsPage = 4;

// The panel beside the call stage.
enum class CallPanel : std::uint8_t { Chat = 0, Devices = 2, Effects = 3, None = 255 };

// The sheet over the main view; at most one is open.
enum class SheetKind : std::uint8_t {
  Settings,
  AddMember,
  NewChannel,
  NewRoom,
  NewTeam,
  BrowseTeams,
  Tab,
  PhotoEditor,
  StatusMessage,
  Planner,
  Palette,
};
struct Sheet {
  SheetKind kind = SheetKind::Settings;
  std::int64_t id = 0;                 // the team, space, domain or tab it is about
  int page = 0;                        // the settings page
  std::optional<std::int64_t> second;  // a room's group chat, a tab's space
  std::int64_t domain = 0;             // a new room's organisation; 0 for none
  bool operator==(const Sheet&) const = default;
};

// A meeting being planned: its channel and how it repeats (0 none, 1 daily, 2 weekdays, 3 weekly, 4 monthly).
struct Planner {
  std::optional<std::int64_t> channel;
  int repeat = 0;
  bool operator==(const Planner&) const = default;
};

// A thread of a channel post, opened beside the channel.
struct PostThread {
  std::optional<zel_model::Conversation> conversation;
  std::optional<std::int64_t> pending;
  std::optional<std::int64_t> show_message;
};

// A subject and text that the server refused for a space, kept until that space is opened.
struct RefusedPost {
  std::string subject;
  std::string text;
  std::string failure;
};

// A failed command waiting for a retry.
struct FailureSlot {
  Place place;
  std::string text;
  std::shared_ptr<const zel_model::net::NetCommand> command;
};

// The loaded page of the open space: a chat (direct chats and rooms) or a channel's feed.
using SpaceDetail = std::variant<zel_model::Chat, zel_model::Feed>;

// The clock of the root state; tests replace it.
struct WallClock {
  std::function<std::int64_t()> unix_now;
  // Minutes after local midnight of a Unix time in the user's zone.
  std::function<std::int64_t(std::int64_t)> local_minutes;
  // The zone's current offset from UTC in whole minutes.
  std::function<std::int64_t()> utc_offset_minutes;
  static WallClock system();
};

// The preferences the root state starts from.
struct StartPrefs {
  std::optional<std::int64_t> thread;
  std::optional<std::int64_t> space;
  bool compact = false;
  bool follow_system = false;
  bool ctrl_enter = false;
  std::optional<std::int64_t> calendar;
  std::optional<std::int64_t> time_scale;
};

// "2026-01-01T00:00:00Z"
std::string rfc3339_utc_text(std::int64_t unix_seconds);
// A loaded meeting's key in the calendar's agenda: negative, so it never meets an entry's id.
std::int64_t agenda_key(const zel_model::Occurrence& meeting);
// The update of a meeting moved to [start, end) in a domain: the meeting's record as read, moved.
zel_model::net::command::UpdateMeeting meeting_update_command(const zel_model::Occurrence& meeting,
                                                              std::int64_t domain,
                                                              std::int64_t start,
                                                              std::int64_t end);

struct CalendarState {
  int view = 2;         // 0 month, 1 work week, 2 week, 3 day
  int time_scale = 30;  // minutes per row
  std::int64_t made_at = 0;
  float first_scroll = 0;  // the grid's first vertical offset, pixels
};
CalendarState make_calendar_state(const StartPrefs& prefs, std::int64_t now, int zoom);

class Zel;
// Makes the space composer, the note editor and the post-reply composer, each with the send key of the
// preference; their pen events reach `Zel::on_composer_event`.
void make_other_composers(Zel& zel, ::ui::Context<Zel>& cx);

class Zel {
 public:
  // What `make` needs from the main window's opener.
  struct Inputs {
    zel_model::net::NetHandle net;
    std::string server_base;
    std::string account_name;
    StartPrefs prefs;
    int zoom = 100;
    WallClock clock = WallClock::system();
    // Starts the root state's tasks; tests drive the state by hand without them.
    bool start_tasks = true;
    // Asks the core service about the user, off the UI thread: its answer's text, none on failure.
    std::function<std::optional<std::string>()> fetch_core_me;
  };

  // Queues the start commands and starts the tasks; runs inside the entity's creation.
  static Zel make(Inputs inputs, ::ui::Context<Zel>& cx);

  // ---- session and identity
  zel_model::net::NetHandle command_sender;
  std::string server_base;
  std::string account_name;
  std::string prefs_name;  // the name the preferences are written under
  std::optional<zel_model::Me> account;
  std::optional<std::string> my_account_id;
  Presence my_presence = Presence::Available;
  bool own_online = false;
  WallClock clock;

  // ---- navigation and what is shown
  Place place;
  std::optional<std::int64_t> reopen_thread;
  std::optional<std::int64_t> reopen_space;
  bool reopened = false;  // the remembered space was tried once
  std::optional<zel_model::Conversation> open_thread;
  std::optional<SpaceDetail> open_space_detail;
  std::optional<std::int64_t> side_thread_asked;
  std::optional<zel_model::Conversation> side_thread;
  PostThread post_thread;
  std::optional<std::int64_t> current_domain;
  bool pending_new_thread = false;
  std::optional<std::int64_t> pending_scroll;
  std::optional<std::int64_t> pending_link_thread;
  std::optional<nit::OpenLink> pending_open;  // a link that waits for the lists to load
  std::optional<std::pair<std::int64_t, std::string>> pending_forward;
  // The go-to palette's state, new on every opening, and its last query, trimmed.
  std::optional<::ui::Entity<widgets::CommandPaletteState>> palette;
  std::string palette_query;
  std::optional<std::string> notice;
  std::optional<std::vector<zel_model::Row>> search_results;
  std::string last_search;  // the search field's text
  // The message hits of the last search run with the filters, until the next one.
  std::optional<zel_model::net::SearchQuery> search_query;
  std::optional<std::vector<zel_model::Hit>> search_hits;
  std::optional<std::string> activity_filter;
  std::optional<std::string> calls_filter;
  std::optional<::ui::WindowHandle> main_window;
  bool window_active = true;
  // The place the main pane showed last, and the places before and after it.
  Place last_shown;
  std::vector<Place> back_stack;
  std::vector<Place> forward_stack;

  // ---- the rail
  RailFilter rail_filter = RailFilter::None;
  std::set<std::pair<std::int64_t, SectionKind>> folded_sections;  // (domain id, section)
  std::set<std::int64_t> folded_teams;
  // The people picked for a new conversation in one domain.
  struct NewConversation {
    std::int64_t domain = 0;
    std::vector<zel_model::Who> people;
  };
  std::optional<NewConversation> new_conversation;
  // The space whose row menu is open; while none is, `hide_open_highlight` keeps the open space's row plain.
  std::optional<std::int64_t> row_menu;
  bool hide_open_highlight = false;
  ::ui::FocusHandle focus;

  // ---- composers
  std::optional<::ui::Entity<compose::MessageBox>> composer;  // the conversation's
  ::ui::Subscription composer_events;
  std::optional<std::int64_t> typing_sent_at;  // unix seconds of the last typing notice
  // The other editors, by composer kind: 1 the space's, 2 the note editor, 3 a post's replies.
  std::optional<::ui::Entity<compose::MessageBox>> space_composer;
  std::optional<::ui::Entity<compose::MessageBox>> note_editor;
  std::optional<::ui::Entity<compose::MessageBox>> reply_composer;
  std::vector<::ui::Subscription> other_composer_events;
  bool format_toolbar = false;    // the conversation composer's formatting buttons are shown
  bool background_check = false;  // the last result of the background check
  // Which composer edits which message; 255: none.
  struct EditTarget {
    std::uint8_t composer = 255;
    std::int64_t message = 0;
  };
  EditTarget edit_target;
  // The message the conversation composer answers, with its quoted text.
  struct ReplyTarget {
    std::int64_t message = 0;
    std::string quote;
  };
  std::optional<ReplyTarget> reply_target;

  // ---- the app's text fields
  std::optional<input::PlanFields> plan_fields;
  std::optional<::ui::Entity<input::Field>> report_field;  // the problem report's and feedback's text
  std::vector<::ui::Subscription> field_events;

  // ---- sheets and panels of the chat views
  struct CardSheet {
    std::string name;  // shown until the person's record has loaded
    std::int64_t person = 0;
  };
  std::optional<CardSheet> person_card;
  ::ui::Point card_anchor;
  ::ui::Point last_pointer;  // window position, recorded by the root view
  bool me_menu = false;
  std::optional<std::int64_t> settings_panel;  // the space it is open for
  std::map<std::int64_t, zel_model::Card> cards_by_person;

  // ---- loaded data
  std::map<std::int64_t, std::vector<zel_model::Person>> people_by_domain;
  std::map<std::int64_t, std::vector<zel_model::Member>> members_by_space;
  std::map<std::int64_t, std::vector<zel_model::TeamListing>> teams_by_domain;
  std::map<std::int64_t, std::vector<zel_model::Member>> members_by_team;
  std::map<std::int64_t, std::vector<zel_model::TeamChannel>> channels_by_team;
  std::map<std::int64_t, std::vector<zel_model::Tab>> tabs_by_space;
  std::map<std::int64_t, std::vector<zel_model::Conversation>> replies_by_thread;
  std::map<std::int64_t, Typing> typing_by_thread;
  std::map<std::int64_t, std::int64_t> expanded_threads;
  std::map<std::int64_t, zel_model::Chat> popped_out;
  std::map<std::int64_t, ::ui::WindowHandle> popped_windows;  // the window of each popped-out chat
  std::set<std::int64_t> online_people;
  std::vector<zel_model::Row> inbox;
  std::vector<zel_model::Row> space_threads;
  std::vector<zel_model::Row> saved;
  std::vector<zel_model::Registered> bot_commands;
  std::vector<std::string> responders;
  std::optional<zel_model::Activity> activity;
  std::vector<zel_model::CallRecord> calls;
  std::vector<zel_model::Occurrence> meetings;
  std::optional<zel_model::Agenda> agenda;
  std::vector<std::pair<std::string, std::string>> game_kinds;
  std::optional<std::string> branding_logo;
  std::vector<std::string> problems;
  std::vector<FailureSlot> failure_slots;
  std::map<std::int64_t, std::string> failures_by_id;
  std::map<std::int64_t, RefusedPost> refused_posts;
  std::optional<std::pair<std::int64_t, std::string>> send_failure;
  std::vector<Outgoing> outbox;
  std::int64_t next_pending = 1;
  std::map<std::string, std::shared_ptr<::ui::Image>> pictures;  // address to the decoded picture
  std::set<std::string> pictures_asked;
  std::vector<Toast> toasts;

  // ---- calls
  std::optional<CurrentCall> current_call;
  std::optional<Ring> pending_ring;
  bool speaker_view = false;
  std::optional<std::int64_t> spotlight;
  CallPanel call_panel = CallPanel::None;
  bool call_enlarged = false;
  bool call_popped_out = false;
  std::optional<std::int64_t> meeting_call_thread;
  FrameImages frame_images;  // the call tiles' pictures
  // The running call's session; each join makes a new session number, and the tasks of an
  // older one stop at their next step.
  std::shared_ptr<calls::CallHandle> call;
  std::uint64_t call_session_id = 0;
  std::optional<std::int64_t> call_server_id;
  bool meeting_host = false;    // the user started the running meeting
  std::size_t most_others = 0;  // the most other participants seen in this call
  std::map<std::int64_t, TileFrame> call_frames;
  std::optional<CallNotice> call_notice;
  std::optional<::ui::Clock::time_point> mic_notice_at;
  float own_level = 0;                        // the user's own microphone
  std::vector<std::string> pending_messages;  // shown by the main window, then emptied
  bool window_forward_requested = false;
  calls::Services call_services = calls::Services::quiet();

  // ---- what the sheets and dialogs pick
  std::optional<std::vector<std::pair<std::string, std::int64_t>>>
      add_members;  // while the add-members sheet is open
  std::int64_t add_members_domain = 0;
  struct NewRoom {
    std::optional<std::int64_t> team;
    std::vector<std::int64_t> people;
    bool whole_team = false;
    bool operator==(const NewRoom&) const = default;
  };
  std::optional<NewRoom> new_room;
  std::vector<std::pair<std::string, std::int64_t>> team_add_picked;
  std::map<std::int64_t, std::vector<zel_model::DeletedChannel>> deleted_channels;  // by team
  std::optional<std::pair<std::string, std::string>> made_hook;                     // the webhook just made

  // ---- what the command surface opens and narrows
  std::optional<Sheet> sheet;
  std::optional<Planner> planner;
  std::string composer_priority;  // "", "important" or "urgent"
  std::optional<std::int64_t> open_tab;
  std::optional<std::int64_t> hook_renaming;
  std::string hook_rename_text;
  std::optional<std::string> files_person_filter;
  std::optional<std::string> files_place_filter;
  std::optional<std::string> search_from;
  std::optional<std::int64_t> search_space;
  std::uint8_t search_when = 0;  // 0 any time, 1 today, 2 this week, 3 this month
  std::optional<std::int64_t> selected_event;
  std::vector<zel_model::AppSlot> strip_places;  // the app bar's order and pins
  int team_tab = 0;
  int space_settings_tab = 0;
  std::optional<int> status_reset_after;  // the row of "Reset status after"
  std::optional<std::int64_t> status_reset_at;

  // ---- what the app's tasks bring in
  std::optional<PhotoEdit> photo_editor;  // while the photo editor sheet works on a picture
  std::optional<std::string> core_me;     // the core service's answer about the user
  bool recorder_on = false;               // the recording assistant wants steps
  std::optional<SyncAppState> sync_app;
  std::set<LibraryKey> files_libraries;     // the libraries the files page knows
  std::uint8_t files_section = 0;           // 0 recent, 1 my files, 2 a library, 3 from chats
  std::optional<LibraryKey> files_library;  // the library chosen on the files page
  std::map<LibraryKey, SyncLine> sync_lines;
  std::set<std::pair<std::int64_t, std::uint8_t>> toggled_sections;  // (section id, kind) of the spaces list
  std::optional<::ui::WindowHandle> stage_window;                    // the popped-out call stage
  struct DiagnosticsOutcome {
    bool ok = false;
    std::string text;  // the bundle's path, or why it could not be made
    bool operator==(const DiagnosticsOutcome&) const = default;
  };
  std::optional<DiagnosticsOutcome> diagnostics_outcome;
  // The problem report or feedback page while it is open, and the window it is over.
  std::optional<::ui::Entity<core_shell::report::Page>> report_page;
  std::optional<::ui::WindowHandle> report_window;
  ::ui::Subscription report_closed;

  // ---- tasks, timers and flags
  bool idle = false;  // the presence last announced on the live socket
  bool connected = false;
  bool connected_once = false;
  bool sign_out_started = false;
  bool first_account = true;
  bool restored_compose = false;
  CalendarState calendar_state;
  bool compact = false;
  bool follow_system = false;
  bool ctrl_enter = false;

  // ---- operations other parts share
  void send(zel_model::net::NetCommand command) const;
  const zel_model::Space* find_space(std::int64_t id) const;
  // "direct" and "room" spaces show a chat page; everything else a feed.
  bool is_chat_space(std::int64_t id) const;
  std::optional<std::int64_t> my_id() const;
  bool in_quiet_hours() const;
  // The thread is on screen: the window is active and the thread is open or shown in the open space.
  bool on_screen(std::int64_t thread) const;
  void flash_window(::ui::App& app) const;
  void show_toast(Toast toast, ::ui::App& app);
  // The spaces of the chosen domain in list order.
  std::vector<const zel_model::Space*> spaces_in_order() const;
  // A person's picture address; asked for once when `fetch`.
  std::string picture_url(std::int64_t person) const;
  void fetch_picture(const std::string& url);
  void fetch_pictures_of(const std::vector<zel_model::Msg>& messages);

  void go_to(const Destination& destination, ::ui::Context<Zel>& cx);
  // Opens what the link names, or keeps it until the lists have loaded; false when it names nothing to
  // open, after telling the user so.
  bool open_link(const nit::OpenLink& link, ::ui::Context<Zel>& cx);
  void open_space(std::int64_t id);
  // The team's page on one of its tabs (0 channels and members, 1 hidden channels, 2 settings).
  void open_team(std::int64_t team, int tab);
  void open_thread_by_id(std::int64_t id);
  // The next (+1) or previous (-1) space of the list; before the first comes the inbox.
  void step_conversation(int step, ::ui::Context<Zel>& cx);
  void reload_open_space() const;
  void reload_activity() const;
  // Searches messages for the search field's text (trimmed, also when empty) with the three filters.
  void run_search(::ui::Context<Zel>& cx);
  // The inbox, the activity feed, the calls page on it and the open space's page.
  void queue_refresh_set() const;
  // A text the user wrote for the open thread, else the open space; false when nothing is open.
  bool send_text(std::string text,
                 std::vector<std::int64_t> mentions = {},
                 std::optional<std::int64_t> reply_to = std::nullopt);
  // The thread the composer writes into, when it has one: the open thread, else the open chat's.
  std::optional<std::int64_t> composer_thread() const;
  // Typing becomes a typing notice at most once in two seconds; a sent text becomes a message.
  void on_composer_event(const events::Pen& event, ::ui::Context<Zel>& cx);

  // The rail's steps (defined beside the rail).
  // The selected domain when it is loaded, else the first one; none before the account has loaded.
  const zel_model::Domain* shown_domain() const;
  // The rail's spaces top to bottom; with `honour_folds`, without those in folded sections and teams.
  std::vector<std::int64_t> rail_order(std::int64_t domain, bool honour_folds) const;
  // Back (0) or forward (any other value) through the shown places.
  void step_history(std::uint8_t direction, ::ui::Context<Zel>& cx);
  // A place shown for the first time goes on top of the history; false when it was shown already.
  bool note_shown_place();
  // Asks the service for what a place shows.
  void load_place(const Place& target);
  // The new-room sheet for a domain (0 for none): without a team, the domain's first team that is not
  // archived; the members of the team it is for are asked for.
  void open_new_room(std::int64_t domain, std::optional<std::int64_t> team, std::optional<std::int64_t> chat);

  // The chat views' steps (defined beside the views).
  void open_person_card(const zel_model::Who& who, ::ui::Context<Zel>& cx);
  // The first of the user's domains whose people list holds the person.
  std::optional<std::int64_t> team_of_person(std::int64_t person) const;
  std::optional<std::string> person_detail_text(std::int64_t person) const;
  const zel_model::Person* find_person(std::int64_t person) const;
  // The composer routing (defined beside the composers): the editor of a composer kind (0 to 3).
  const ::ui::Entity<compose::MessageBox>* composer_of(std::uint8_t kind) const;
  // The kind whose editor holds the window's focus; the conversation composer (0) otherwise.
  std::uint8_t focused_composer_kind(const ::ui::Window& window, ::ui::App& app, bool with_note) const;
  // A formatting action (a `compose::Format` code) on the focused editor.
  void route_composer_action(std::uint8_t code, ::ui::Window& window, ::ui::Context<Zel>& cx);
  void run_editor_action(std::uint8_t kind, std::uint8_t code, ::ui::Window& window, ::ui::Context<Zel>& cx);
  // What Enter does in the focused composer (never the note editor).
  void send_from_focused_composer(::ui::Window& window, ::ui::Context<Zel>& cx);
  // Hands the Ctrl+Enter-sends preference to the three composers' editors.
  void apply_send_key_preference(::ui::Context<Zel>& cx);
  void set_send_key_preference(bool ctrl_enter_sends, ::ui::Context<Zel>& cx);
  // Ends the composer's edit and reply modes, keeping its text as the thread's draft when it was not editing.
  void cancel_edit(::ui::Context<Zel>& cx);

  // The updates the app's tasks and the settings controls run.
  void store_core_me(std::string text, ::ui::Context<Zel>& cx);
  void store_recorder_state(bool on, ::ui::Context<Zel>& cx);
  // Replaces the sibling application's state and its libraries' lines when anything differs.
  void store_sync_app_state(SyncAppState state, ::ui::Context<Zel>& cx);
  void push_sync_status();
  // Idle after 300 s without input; the change (only) goes out as {"t":"idle"} or {"t":"active"}.
  void apply_idle(std::optional<std::uint32_t> idle_seconds);
  // The meetings every 5th minute; the agenda with them and the weather every 15th while the calendar is
  // connected.
  void minute_tick(std::uint32_t count, ::ui::Context<Zel>& cx);
  // A file saved to Downloads is opened; a failure becomes the notice.
  void finish_download(const std::expected<std::filesystem::path, std::string>& saved,
                       ::ui::Context<Zel>& cx);
  // A prepared picture opens the photo editor; a picture that cannot be used is shown as a failure.
  void finish_photo(std::expected<PhotoEdit, std::string> prepared, ::ui::Context<Zel>& cx);
  void toggle_section(std::int64_t section, std::uint8_t kind, bool on, ::ui::Context<Zel>& cx);
  void store_stage_window(::ui::WindowHandle window, ::ui::Context<Zel>& cx);
  // 0 light, 1 dark, 2 follow the system; the high-contrast flag is read again each time.
  void set_look_choice(int choice, ::ui::Context<Zel>& cx);
  void set_zoom(int percent, ::ui::Context<Zel>& cx);
  // A step of the working hours on the settings page: nothing unless allowed; the loaded
  // settings follow at once and the service is told.
  void hours_step(std::int64_t days,
                  std::int64_t start,
                  std::int64_t end,
                  bool allowed,
                  ::ui::Context<Zel>& cx);

  // What the calendar's agenda list needs: the user's working days (bits from Monday) and hours
  // (minutes after midnight), the defaults while the account has not loaded, and whether the
  // calendar is connected (its state exactly "ok").
  struct AgendaInputs {
    std::int64_t work_days = 31;
    std::int64_t work_start = 480;
    std::int64_t work_end = 1020;
    bool agenda_ready = false;
    bool operator==(const AgendaInputs&) const = default;
  };
  AgendaInputs agenda_inputs() const;

  // The four buttons that move the working hours by half an hour, with what each would set.
  struct HoursStep {
    std::string_view id;
    std::string_view label;
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool allowed = false;
  };
  static std::array<HoursStep, 4> hours_steps(std::int64_t start, std::int64_t end);

  // Moves a calendar entry (id 0 or more) or one of the user's own meetings (its agenda key) to
  // start at `start`, in unix seconds; a meeting keeps its length.
  void move_event(std::int64_t entry, std::int64_t start, ::ui::Context<Zel>& cx);

  // The call's session and ring (defined beside the call tasks).
  void join_call(std::int64_t call, bool video, bool meeting_host, ::ui::Context<Zel>& cx);
  void leave_call(::ui::Context<Zel>& cx);
  // False, with nothing applied, for a report of an older session: its pump then ends.
  bool apply_call_event(calls::CallSeamEvent event, std::uint64_t session, ::ui::Context<Zel>& cx);
  // Reactions and notices age; false once the session is over.
  bool call_tick(std::uint64_t session, ::ui::Context<Zel>& cx);
  void stop_ringing();
  // Ends the ring only while it is still this call's.
  void expire_ring(std::int64_t call, ::ui::Context<Zel>& cx);
  // A ring toast's answer: 0 accept with video, 1 without, 2 decline, else only come forward.
  void answer_ring_toast(std::int64_t call, std::uint8_t answer, ::ui::Context<Zel>& cx);
  void accept_ring_later(bool video, ::ui::Context<Zel>& cx);
  void accept_ring(bool video, ::ui::Context<Zel>& cx);

  // Each applies one event (network replies and push events) in one update.
  void apply_net_event(zel_model::net::NetEvent event, ::ui::Context<Zel>& cx);
  void apply_event(zel_model::Live live, ::ui::Context<Zel>& cx);

 private:
  void open_space_page(std::int64_t id) const;
};

}  // namespace zel_app::ui::state
