#pragma once

// Choosing a picture for a photo, preparing it for the editor off the UI
// thread, and turning the framed square into the JPEG the service takes.

#include <expected>
#include <filesystem>
#include <string>

#include "lib/ui/app.h"
#include "zel/app/ui/state/photo_edit.h"

namespace zel_app::ui::state {
class Zel;
}

namespace zel_app::ui::photo {

// Reads, decodes and scales the picture (at most 1600 px a side) and draws its first preview;
// a failure is the user's text.
std::expected<state::PhotoEdit, std::string> open_photo(state::PhotoPurpose purpose,
                                                        const std::filesystem::path& path);

// The framed square as a 512 x 512 JPEG (quality 88); a failure is the user's text.
std::expected<std::string, std::string> prepare_photo(const state::PhotoEdit& edit);

// Lets the user choose the picture (the path in ZEL_PICK when set, else the file chooser) and
// opens the photo editor with it once it is prepared; a cancelled choice changes nothing.
void pick_photo(state::PhotoPurpose purpose, ::ui::Context<state::Zel>& cx);

// The photo task for a path already known: prepares it off the UI thread and hands the
// outcome to the root state.
void prepare_and_open(state::PhotoPurpose purpose, std::filesystem::path path, ::ui::Context<state::Zel>& cx);

}  // namespace zel_app::ui::photo
