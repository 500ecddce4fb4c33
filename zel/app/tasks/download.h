#pragma once

// A fetched file saved into the user's Downloads folder off the UI thread; the
// saved file is then opened, or the failure becomes the notice.

#include <filesystem>
#include <string>

#include "zel/app/ui/state/zel.h"

namespace zel_app::tasks {

// `folder`: where to save; the user's Downloads folder when empty.
void save_to_downloads(std::string name,
                       std::string bytes,
                       std::filesystem::path folder,
                       ::ui::Context<ui::state::Zel>& cx);

}  // namespace zel_app::tasks
