#pragma once

// The conversation's composer: a plain text field that raises the pen events
// the root state turns into typing notices and sent messages. Typing reaches
// it through the window's input method bridge (pre-edit text included); Enter
// sends, Shift+Enter starts a new line, Backspace removes the last character.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "lib/ui/window.h"

namespace zel_app::ui::events {

// The user typed into the composer of this kind.
struct Typing {
  std::uint8_t composer = 0;
};
// The user sent the composer's content.
struct Sent {
  std::optional<std::int64_t> edit;                           // the message being edited, if any
  std::string text;                                           // markup
  std::vector<std::pair<std::string, std::string>> mentions;  // person id text and name
  std::vector<std::string> files;                             // paths of attached files
  std::uint8_t composer = 0;
};
using Pen = std::variant<Typing, Sent>;

}  // namespace zel_app::ui::events

namespace zel_app::ui::compose {

class MessageBox {
 public:
  MessageBox(std::string placeholder, std::uint8_t composer)
      : placeholder(std::move(placeholder)), composer(composer) {}

  std::string placeholder;
  std::uint8_t composer = 0;
  std::string text;                        // UTF-8
  std::optional<::ui::Utf16Range> marked;  // the input method's pre-edit text
  ::ui::FocusHandle focus;

  // Replaces a range (UTF-16 offsets; none: the pre-edit text, else the end) and raises a typing event.
  void replace(std::optional<::ui::Utf16Range> range,
               std::string_view typed,
               bool mark,
               ::ui::Context<MessageBox>& cx);
  void backspace(::ui::Context<MessageBox>& cx);
  // What Enter does: raises the sent event and empties the field, unless the text is blank.
  void submit(::ui::Context<MessageBox>& cx);
  // Replaces the whole text without raising typing.
  void set_text(std::string text, ::ui::Context<MessageBox>& cx);
};

// The field; the caller gives the slot its size.
::ui::AnyElement message_box_view(const ::ui::Entity<MessageBox>& box,
                                  float text_size,
                                  ::ui::Window& window,
                                  ::ui::App& app);

}  // namespace zel_app::ui::compose
