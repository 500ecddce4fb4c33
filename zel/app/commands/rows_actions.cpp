#include "zel/app/commands/rows.h"

#include "zel/app/ui/actions.h"

namespace zel_app::commands {

namespace {

namespace a = zel_app::ui::actions;
namespace nb = zel_app::ui::neighbours;

template <class A>
std::unique_ptr<::ui::Action> make() {
  return std::make_unique<A>();
}

constexpr Check always = core_ui::command::always<Zel>;

}  // namespace

std::vector<Command> action_rows() {
  // clang-format off
  return {
      {Action{make<nb::field::NextField>}, "field.next", "Next field", "Window", {"tab"}, {}, "{}", always, false},
      {Action{make<nb::field::PreviousField>}, "field.previous", "Previous field", "Window", {"shift-tab"}, {}, "{}", always, false},
      {Action{make<a::Send>}, "composer.send", "Send", "Compose", {"enter"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::SendNow>}, "composer.send-now", "Send when Enter makes a new line", "Compose", {"ctrl-enter"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::StartThread>}, "thread.start", "Start thread", "Compose › Subject", {"enter"}, {"Title"}, "{}", always, true},
      {Action{make<a::Bold>}, "composer.bold", "Bold", "Compose", {"ctrl-b", "cmd-b"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Italic>}, "composer.italic", "Italic", "Compose", {"ctrl-i", "cmd-i"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Strike>}, "composer.strike", "Strikethrough", "Compose", {"ctrl-d"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Code>}, "composer.code", "Code", "Compose", {}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Fence>}, "composer.fence", "Code block", "Compose", {"ctrl-shift-e"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Link>}, "composer.link", "Link", "Compose", {"ctrl-k", "cmd-k"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Quote>}, "composer.quote", "Quote", "Compose", {"ctrl-shift-."}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Bullet>}, "composer.bullet", "Bullets", "Compose", {"ctrl-shift-8", "ctrl-*", "ctrl-(", "ctrl-8"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Numbered>}, "composer.numbered", "Numbered list", "Compose", {"ctrl-7", "ctrl-shift-7", "ctrl-&"}, {"Composer", "Channel"}, "{}", always, true},
      {Action{make<a::Bold>}, "note.bold", "Bold", "Note", {"ctrl-b"}, {"Note"}, "{}", always, true},
      {Action{make<a::Italic>}, "note.italic", "Italic", "Note", {"ctrl-i"}, {"Note"}, "{}", always, true},
      {Action{make<a::Strike>}, "note.strike", "Strikethrough", "Note", {"ctrl-d"}, {"Note"}, "{}", always, true},
      {Action{make<a::Bullet>}, "note.bullet", "Bullets", "Note", {"ctrl-8"}, {"Note"}, "{}", always, true},
      {Action{make<a::Numbered>}, "note.numbered", "Numbered list", "Note", {"ctrl-7"}, {"Note"}, "{}", always, true},
      {Action{make<a::Escape>}, "window.escape", "Close what is open", "Window", {"escape"}, {"Zel"}, "{}", always, false},
      {Action{make<a::CallHand>}, "call.hand", "Raise, lower hand", "Call", {"ctrl-shift-k"}, {}, "{}", always, true},
      {Action{make<a::CallMute>}, "call.mute", "Mute, unmute microphone", "Call", {"ctrl-shift-m"}, {}, "{}", always, true},
      {Action{make<a::CallCamera>}, "call.camera", "Turn camera off, on", "Call", {"ctrl-shift-o"}, {}, "{}", always, true},
      {Action{make<a::CallShare>}, "call.share", "Share screen", "Call", {"ctrl-shift-e"}, {"Zel"}, "{}", always, true},
      {Action{make<a::CallLeave>}, "call.leave", "Leave call", "Call", {"ctrl-shift-h"}, {}, "{}", always, true},
      {Action{make<a::FocusFinder>}, "search.focus", "Search", "Header", {"ctrl-e"}, {}, "{}", always, false},
      {Action{make<a::FocusFinder>}, "search.focus-k", "Search", "Header", {"ctrl-k"}, {"Zel"}, "{}", always, false},
      {Action{make<a::Refresh>}, "window.refresh", "Reload", "Window", {"ctrl-r"}, {}, "{}", always, false},
      {Action{make<a::NewThread>}, "thread.new", "New thread", "Channel", {"ctrl-n"}, {}, "{}", always, true},
      {Action{make<a::NextRow>}, "row.next", "Down a row", "List", {"alt-down"}, {}, "{}", always, false},
      {Action{make<a::PrevRow>}, "row.previous", "Up a row", "List", {"alt-up"}, {}, "{}", always, false},
      {Action{make<a::OpenRow>}, "row.open", "Open first row", "Go to anything", {"enter"}, {"Palette"}, "{}", always, false},
      {Action{make<a::NextSpace>}, "space.next", "Next conversation", "List", {}, {}, "{}", always, false},
      {Action{make<a::PrevSpace>}, "space.previous", "Previous conversation", "List", {}, {}, "{}", always, false},
      {Action{make<a::ZoomIn>}, "view.zoom-in", "Zoom in", "Window", {"ctrl-=", "ctrl-+", "ctrl-shift-="}, {}, "{}", always, false},
      {Action{make<a::ZoomOut>}, "view.zoom-out", "Zoom out", "Window", {"ctrl--"}, {}, "{}", always, false},
      {Action{make<a::ZoomReset>}, "view.zoom-reset", "Actual size", "Window", {"ctrl-0"}, {}, "{}", always, false},
      {Action{make<a::OpenSettings>}, "app.settings", "Settings", "Header › Profile", {"ctrl-,", "cmd-,"}, {}, "{}", always, false},
      {Action{make<a::GoInbox>}, "go.inbox", "Inbox", "App bar", {}, {}, "{}", always, false},
      {Action{make<a::GoSaved>}, "go.saved", "Saved", "App bar", {"ctrl-shift-s"}, {}, "{}", always, false},
      {Action{make<a::GoBack>}, "go.back", "Back", "Header", {"alt-left", "ctrl-["}, {}, "{}", always, false},
      {Action{make<a::GoForward>}, "go.forward", "Forward", "Header", {"alt-right", "ctrl-]"}, {}, "{}", always, false},
      {Action{make<a::Palette>}, "palette.open", "Go to anything", "Window", {"ctrl-p", "cmd-p"}, {}, "{}", always, false},
      {Action{make<a::Keys>}, "app.keys", "Keyboard shortcuts", "Header › Profile", {"ctrl-/", "cmd-/"}, {}, "{}", always, false},
      {Action{make<a::ReportProblem>}, "app.report", "Report a problem", "Header › Profile", {"ctrl-shift-f", "cmd-shift-f"}, {}, "{}", always, true},
      {Action{make<a::GiveFeedback>}, "app.feedback", "Give feedback", "Header › Profile", {}, {}, "{}", always, true},
      {Action{make<a::MarkUnread>}, "thread.mark-unread", "Mark as unread", "Thread", {"ctrl-u"}, {}, "{}", always, true},
      {Action{make<a::Domain1>}, "domain.1", "First domain", "App bar", {"ctrl-1"}, {}, "{}", always, false},
      {Action{make<a::Domain2>}, "domain.2", "Second domain", "App bar", {"ctrl-2"}, {}, "{}", always, false},
      {Action{make<a::Domain3>}, "domain.3", "Third domain", "App bar", {"ctrl-3"}, {}, "{}", always, false},
      {Action{make<a::Domain4>}, "domain.4", "Fourth domain", "App bar", {"ctrl-4"}, {}, "{}", always, false},
      {Action{make<a::Domain5>}, "domain.5", "Fifth domain", "App bar", {"ctrl-5"}, {}, "{}", always, false},
      {Action{make<a::Find>}, "find.open", "Find in conversation", "Conversation", {"ctrl-f"}, {}, "{}", always, false},
      {Action{make<a::FindNext>}, "find.next", "Next match", "Conversation › Find", {"enter"}, {"Find"}, "{}", always, false},
      {Action{make<a::FindPrev>}, "find.previous", "Previous match", "Conversation › Find", {"shift-enter"}, {"Find"}, "{}", always, false},
      {Action{make<nb::files_viewer::ViewerPrev>}, "viewer.previous", "Previous picture", "Viewer", {"left"}, {"Viewer"}, "{}", always, false},
      {Action{make<nb::files_viewer::ViewerNext>}, "viewer.next", "Next picture", "Viewer", {"right"}, {"Viewer"}, "{}", always, false},
      {Action{make<nb::toast::ToastSend>}, "toast.send", "Reply", "Notifications", {"enter"}, {"ToastReply"}, "{}", always, true},
      {Action{make<zel_app::ui::popout::PopSend>}, "popout.send", "Send", "Separate window", {"enter"}, {"PopComposer"}, "{}", always, true},
  };
  // clang-format on
}

}  // namespace zel_app::commands
