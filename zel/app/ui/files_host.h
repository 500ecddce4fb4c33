#pragma once

// The list column of the files page: recent files, the user's own, files from
// chats, and the libraries the page knows. Choosing a row sets the page's
// section; the page itself (its list of files) is not drawn yet, so the main
// side names the section chosen.

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// A library's label: "My files" for the user's own, else the channel's or team's name; empty while unknown.
std::string library_label(const state::Zel& zel, const state::LibraryKey& library);

::ui::AnyElement files_page_host(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

// The main side beside the host while the files page is shown.
::ui::AnyElement files_page_placeholder(const state::Zel& zel, ::ui::App& app);

}  // namespace zel_app::ui
