#pragma once

// Who has read what: the receipt under the user's own message, the read line
// under a conversation, and the quote of a message being answered.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

// All names joined by ", " up to six; else five of them and "{} and {} more".
std::string names_and_more(const std::vector<zel_model::Who>& people);

// The receipt text under a message of the user's own: "Shown" in short form, else "Read by: {n}";
// nothing for another author's message or one nobody has seen.
std::optional<std::string> read_receipt_text(const state::Zel& zel,
                                             const zel_model::Msg& msg,
                                             bool short_form);
// The receipt element; without `always` it shows only while the message row ("msg" group) is hovered.
::ui::AnyElement read_receipt(const state::Zel& zel,
                              const zel_model::Msg& msg,
                              bool short_form,
                              bool always,
                              const Zoom& z);

// The read line's text for a conversation's readers and non-readers, leaving out the user.
std::optional<std::string> read_line_text(const state::Zel& zel,
                                          const std::vector<zel_model::Who>& read_by,
                                          const std::vector<zel_model::Who>& unread_by);
::ui::AnyElement read_line(const state::Zel& zel,
                           const std::vector<zel_model::Who>& read_by,
                           const std::vector<zel_model::Who>& unread_by,
                           const Zoom& z);

::ui::AnyElement quote_box(std::string_view title, std::string_view text, const Zoom& z);

}  // namespace zel_app::ui
