#pragma once

// The app's named UI actions. Key bindings and the command table make them;
// the root view's listeners carry them out on the root state. They carry no
// data and register before main, so the key bindings always find them.

#include "lib/ui/keymap.h"

// An action with a line of documentation for the key-binding help.
#define ZEL_DOCUMENTED_ACTION(Type, qualified_name, text)                                                  \
  struct Type final : ::ui::UnitAction<Type> {                                                             \
    static constexpr std::string_view kName = qualified_name;                                              \
    static constexpr std::string_view kDocumentation = text;                                               \
    std::string_view name() const override { return kName; }                                               \
  };                                                                                                       \
  inline const ::ui::detail::ActionRegistration Type##_registration{                                       \
      ::ui::ActionInfo{std::string(qualified_name),                                                        \
                       [](std::string_view) -> std::expected<std::unique_ptr<::ui::Action>, std::string> { \
                         return std::make_unique<Type>();                                                  \
                       },                                                                                  \
                       {},                                                                                 \
                       {},                                                                                 \
                       {},                                                                                 \
                       std::string(text)}};

namespace zel_app::ui::actions {

UI_ACTION(Refresh, "zel::Refresh")
UI_ACTION(Strike, "zel::Strike")
UI_ACTION(Code, "zel::Code")
UI_ACTION(Fence, "zel::Fence")
UI_ACTION(NewThread, "zel::NewThread")
UI_ACTION(Attach, "zel::Attach")
UI_ACTION(Bold, "zel::Bold")
UI_ACTION(Italic, "zel::Italic")
UI_ACTION(Link, "zel::Link")
UI_ACTION(Quote, "zel::Quote")
UI_ACTION(OpenRow, "zel::OpenRow")
UI_ACTION(NextSpace, "zel::NextSpace")
UI_ACTION(PrevSpace, "zel::PrevSpace")
UI_ACTION(Bullet, "zel::Bullet")
UI_ACTION(Numbered, "zel::Numbered")
UI_ACTION(NextRow, "zel::NextRow")
UI_ACTION(PrevRow, "zel::PrevRow")
UI_ACTION(GoInbox, "zel::GoInbox")
UI_ACTION(GoSaved, "zel::GoSaved")
UI_ACTION(Keys, "zel::Keys")
UI_ACTION(ReportProblem, "zel::ReportProblem")
UI_ACTION(GiveFeedback, "zel::GiveFeedback")
UI_ACTION(MarkUnread, "zel::MarkUnread")
UI_ACTION(GoBack, "zel::GoBack")
UI_ACTION(GoForward, "zel::GoForward")
UI_ACTION(Palette, "zel::Palette")
UI_ACTION(Domain1, "zel::Domain1")
UI_ACTION(Domain2, "zel::Domain2")
UI_ACTION(OpenSettings, "zel::OpenSettings")
UI_ACTION(ZoomIn, "zel::ZoomIn")
UI_ACTION(ZoomOut, "zel::ZoomOut")
UI_ACTION(ZoomReset, "zel::ZoomReset")
UI_ACTION(Domain3, "zel::Domain3")
UI_ACTION(Domain4, "zel::Domain4")
UI_ACTION(Domain5, "zel::Domain5")
ZEL_DOCUMENTED_ACTION(SendNow, "zel::SendNow", "Ctrl+Enter in a composer: sends when Enter makes new lines.")
UI_ACTION(Send, "zel::Send")
ZEL_DOCUMENTED_ACTION(Find,
                      "zel::Find",
                      "Ctrl+F: find in the conversation on screen, and step through what it found.")
UI_ACTION(FindNext, "zel::FindNext")
UI_ACTION(FindPrev, "zel::FindPrev")
UI_ACTION(CallHand, "zel::CallHand")
UI_ACTION(StartThread, "zel::StartThread")
UI_ACTION(Escape, "zel::Escape")
UI_ACTION(FocusFinder, "zel::FocusFinder")
UI_ACTION(CallMute, "zel::CallMute")
UI_ACTION(CallCamera, "zel::CallCamera")
UI_ACTION(CallShare, "zel::CallShare")
UI_ACTION(CallLeave, "zel::CallLeave")

}  // namespace zel_app::ui::actions

// The composer of a conversation shown in a separate window answers this one.
namespace zel_app::ui::popout {
UI_ACTION(PopSend, "popout::PopSend")
}  // namespace zel_app::ui::popout

// Actions the command table binds for other parts of the program: the text
// fields step through the fields, the picture viewer through its pictures, and
// a message notification's reply field sends. They are named here until those
// parts declare them.
namespace zel_app::ui::neighbours {
namespace field {
UI_ACTION(NextField, "field::NextField")
UI_ACTION(PreviousField, "field::PreviousField")
}  // namespace field
namespace files_viewer {
UI_ACTION(ViewerPrev, "files_viewer::ViewerPrev")
UI_ACTION(ViewerNext, "files_viewer::ViewerNext")
}  // namespace files_viewer
namespace toast {
UI_ACTION(ToastSend, "toast::ToastSend")
}  // namespace toast
}  // namespace zel_app::ui::neighbours
