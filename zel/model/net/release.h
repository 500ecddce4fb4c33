#pragma once

// Process-wide facts about this installation: the update ring the server
// assigned and the folder that holds the product's own data.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel_model::release {

// Keeps the update ring when it is exactly "stable" or "preview"; any other
// text leaves the kept ring as it was.
void set_ring(std::string_view ring);
// The ring the server named last; nothing before it named one.
std::optional<std::string> current_ring();

}  // namespace zel_model::release

namespace zel_model {

// The updater's folder for a product: the local application data folder (else
// the home folder), then the name, then "update". Only builds the path.
std::filesystem::path data_dir(std::string_view product);

// The folder of the product's data: the parent of its update folder, or the
// home folder when that has no parent.
std::filesystem::path product_data_dir();

}  // namespace zel_model
