#pragma once

// Saving files into the user's Downloads folder, never over what is there and
// never outside it, whatever name the server or the UI gives.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "zel/model/net/transfer.h"

namespace zel_model::net::transfer {

// The context's downloads folder when it names one; else $XDG_DOWNLOAD_DIR,
// the XDG_DOWNLOAD_DIR line of "user-dirs.dirs", or ~/Downloads, whichever
// exists first; else the system's temporary folder.
std::filesystem::path downloads_dir(const NetContext& context);
std::filesystem::path downloads_dir();

// The name a saved file may take: the last component of what was given, without
// control characters; "soubor" when nothing usable is left ("..", "/", "").
std::string safe_file_name(std::string_view name);

// The first of name, "stem (2).ext" ... "stem (999).ext" with nothing at
// folder/candidate; the error is the system's description.
std::expected<std::string, std::string> free_file_name(const std::filesystem::path& folder,
                                                       std::string_view name);

// GET "{base}/api/files/{id}" streamed into the Downloads folder under a free
// name. The bytes go to a hidden temporary file first, so a transfer that
// breaks off leaves nothing under the final name.
std::expected<std::filesystem::path, std::string> download_to_folder(const NetContext& context,
                                                                     std::string_view base,
                                                                     std::int64_t file,
                                                                     std::string_view name);

// Writes bytes the UI holds under a free name made from the source's last
// component; the error is the system's description.
std::expected<std::filesystem::path, std::string> save_to_downloads(const NetContext& context,
                                                                    const std::filesystem::path& source,
                                                                    std::string_view bytes);

// Puts bytes under a free name in the folder, created new (never replacing a
// file, also when another thread picks the same name at the same moment); the
// error is the system's description.
std::expected<std::filesystem::path, std::string> save_new_file(const std::filesystem::path& folder,
                                                                std::string_view name,
                                                                std::string_view bytes);

}  // namespace zel_model::net::transfer
