#pragma once

// The frame every sheet over the main window shares: a dimmed backdrop, a
// raised card with an icon and a title, and the row of its buttons.

#include <functional>
#include <string>
#include <string_view>

#include "lib/ui/element.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

using SheetClick = std::function<void(const ::ui::ClickEvent&, ::ui::Window&, ::ui::App&)>;

// The card, 420 px wide, with its title row; the caller adds the body and the buttons.
::ui::Div sheet_card(std::string id, std::string_view title, Icon icon, const Zoom& z);

// A button of the sheet's button row; the primary one is filled with the accent.
::ui::AnyElement sheet_button(std::string id,
                              std::string_view label,
                              bool primary,
                              const Zoom& z,
                              SheetClick click);

// The card centred over the window on the dimmed backdrop.
::ui::AnyElement sheet_backdrop(::ui::AnyElement card);

}  // namespace zel_app::ui
