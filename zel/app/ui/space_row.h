#pragma once

// The rows of the navigation rail: one space with its mark or face, name,
// latest message and mention count, the foldable sections that hold them, and
// the row's menu.

#include <cstdint>
#include <optional>
#include <string>

#include "core/kit/ui/sidebar.h"
#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

::ui::AnyElement space_row(const state::Zel& zel,
                           const zel_model::Space& space,
                           const ::ui::Entity<state::Zel>& root,
                           ::ui::Window& window,
                           ::ui::App& app);

// A section of one domain; the "New conversation" button only for the chats. The caller adds the rows.
core_ui::sidebar::Section rail_section(const state::Zel& zel,
                                       std::int64_t domain,
                                       state::SectionKind kind,
                                       std::string title,
                                       std::uint64_t mentions,
                                       bool new_conversation_button,
                                       const ::ui::Entity<state::Zel>& root);
// The section under its element id "sec-{domain}-{kind}".
::ui::AnyElement section_element(core_ui::sidebar::Section section,
                                 std::int64_t domain,
                                 state::SectionKind kind,
                                 ::ui::Window& window,
                                 ::ui::App& app);

// "14:05" today, the weekday's short name within a week, else "18. 12.".
std::string recent_time_text(const state::Zel& zel, std::int64_t at);

// A pill with the count of mentions; nothing for 0.
::ui::AnyElement mention_pill(std::uint64_t count);

// How a row shows, worked out from the root state.
struct SpaceRowLook {
  bool open = false;
  bool chosen = false;
  bool bold = false;
  bool soft = false;
  std::uint64_t mentions = 0;
  std::optional<std::string> preview;
  std::string time;
};
SpaceRowLook space_row_look(const state::Zel& zel, const zel_model::Space& space);

}  // namespace zel_app::ui
