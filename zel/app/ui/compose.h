#pragma once

// The conversation's composer: a plain text field that raises the pen events
// the root state turns into typing notices and sent messages. Typing reaches
// it through the window's input method bridge (pre-edit text included); Enter
// sends, Shift+Enter starts a new line, Backspace removes the last character.

#include <cstdint>
#include <functional>
#include <map>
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

// One entry of the list a trigger character opens.
struct ShortlistEntry {
  std::string insert;  // replaces the trigger and the query when taken
  std::string label;
  std::string hint;
  std::optional<std::string> detail;
  std::optional<std::pair<std::string, std::string>> mention;  // person id text and name
  std::optional<std::string> picture;
  std::uint8_t mark = 2;  // people: 1 online, 0 offline; responders and special words 0
  std::uint8_t spare = 255;
  bool operator==(const ShortlistEntry&) const = default;
};

// The open list: what was typed after which trigger, and the entries offered for it.
struct Shortlist {
  std::string trigger;
  std::string query;
  std::size_t at = 0;  // byte offset of the trigger in the text
  std::vector<ShortlistEntry> entries;
  std::size_t highlighted = 0;
};

// A mentioned person's name to that person's id (decimal text), when known.
using NameResolver = std::function<std::optional<std::string>(std::string_view name)>;
// Answers none for every name.
NameResolver empty_resolver();
// Looks the name up in the table (name to id), comparing bytes; the table is copied.
NameResolver map_resolver(std::map<std::string, std::string> table);

// The formatting operations a key or toolbar button asks of an editor, by code.
enum class Format : std::uint8_t {
  Bold = 0,
  Italic = 1,
  Strike = 2,
  Code = 3,
  Quote = 4,
  Bullet = 5,
  Numbered = 6,
  Fence = 7,
  Link = 8,
};

// Asked for the entries of a trigger and the query typed after it.
using ShortlistProvider =
    std::function<std::vector<ShortlistEntry>(std::string_view trigger, std::string_view query)>;

// The composer kind of the note editor, which never sends.
inline constexpr std::uint8_t kNoteEditor = 2;

class MessageBox {
 public:
  MessageBox(std::string placeholder, std::uint8_t composer)
      : placeholder(std::move(placeholder)), composer(composer) {}

  std::string placeholder;
  std::uint8_t composer = 0;
  std::string text;                        // UTF-8
  std::optional<::ui::Utf16Range> marked;  // the input method's pre-edit text
  ::ui::FocusHandle focus;
  ShortlistProvider provider;
  std::optional<Shortlist> shortlist;
  // People taken from the list; sent as mentions while "@name" is still in the text.
  std::vector<std::pair<std::string, std::string>> mentions;
  // Set: Enter starts a new line and Ctrl+Enter sends; clear: Enter sends.
  bool new_line_on_enter = false;
  // The texts that `set_text` replaced, oldest first.
  std::vector<std::string> set_texts;
  // A request the composer waits to start (picking files to attach); taken when started.
  std::function<void(::ui::App&)> pending;

  // Replaces a range (UTF-16 offsets; none: the pre-edit text, else the end) and raises a typing event.
  void replace(std::optional<::ui::Utf16Range> range,
               std::string_view typed,
               bool mark,
               ::ui::Context<MessageBox>& cx);
  void backspace(::ui::Context<MessageBox>& cx);
  // What Enter does: takes the highlighted entry while the list is open, else raises the sent
  // event and empties the field, unless the text is blank.
  void submit(::ui::Context<MessageBox>& cx);
  // Writes the entry over the trigger and its query and closes the list.
  void take(std::size_t entry, ::ui::Context<MessageBox>& cx);
  void move_highlight(int step, ::ui::Context<MessageBox>& cx);
  void close_shortlist(::ui::Context<MessageBox>& cx);
  // Inserts text at the caret (the end) as if typed.
  void insert(std::string_view text, ::ui::Context<MessageBox>& cx);
  // Replaces the whole text without raising typing.
  void set_text(std::string text, ::ui::Context<MessageBox>& cx);
  // The same, keeping a different previous text on `set_texts`; "@Name" spans whose name the
  // resolver knows become the composer's mentions.
  void set_text(std::string text, const NameResolver& resolve, ::ui::Context<MessageBox>& cx);
  // Writes the markup of a formatting operation at the caret (the end): an inline mark wraps the
  // word before the caret, or opens and later closes a span; a block mark toggles the last line's prefix.
  void format(Format format, ::ui::Context<MessageBox>& cx);
  // Starts the pending request on the app's queue when there is one.
  void start_pending_task(::ui::App& app);

 private:
  // Asks the provider again for the trigger before the caret, or closes the list.
  void refresh_shortlist();
};

// The field; the caller gives the slot its size.
::ui::AnyElement message_box_view(const ::ui::Entity<MessageBox>& box,
                                  float text_size,
                                  ::ui::Window& window,
                                  ::ui::App& app);

}  // namespace zel_app::ui::compose
