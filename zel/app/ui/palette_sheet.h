#pragma once

// The "Go to anything" palette (Ctrl+P): the component library's command
// palette over the saved messages, every space and person of the loaded
// domains, the loaded thread rows and the plain commands of the command
// table. While a message waits to be forwarded the same palette picks the
// thread it goes to.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lib/ui/element.h"
#include "lib/widgets/command_palette.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

struct PalettePerson {
  std::string name;
  std::int64_t id = 0;
  std::int64_t domain = 0;
};
struct PaletteCommand {
  std::string_view id;
};
using PaletteTarget = std::variant<state::destination::Saved,
                                   state::destination::Space,
                                   state::destination::Thread,
                                   PalettePerson,
                                   PaletteCommand>;

struct PaletteEntry {
  widgets::PaletteItem item;
  PaletteTarget target;
};

// The palette's entries in their order; while forwarding, neither the saved
// messages nor any command.
std::vector<PaletteEntry> palette_entries(const state::Zel& zel);

// Opens the palette afresh (empty query), in place of any other sheet.
void open_palette(state::Zel& zel, ::ui::Context<state::Zel>& cx);
// The query as typed: kept trimmed, searched for from its second character on.
void palette_query_changed(state::Zel& zel, std::string_view query, ::ui::Context<state::Zel>& cx);
// Takes an entry: runs its command, forwards the waiting message to its
// thread, or opens its place.
void take_palette_entry(const ::ui::Entity<state::Zel>& root,
                        const PaletteTarget& target,
                        ::ui::Window& window,
                        ::ui::App& app);
// Closes the palette and forgets a waiting forward.
void dismiss_palette(state::Zel& zel, ::ui::Context<state::Zel>& cx);

// Nothing while the palette is closed and no message waits to be forwarded.
::ui::AnyElement palette_sheet(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
