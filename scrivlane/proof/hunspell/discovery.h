#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/proof/hunspell/dict.h"

namespace scrivlane_proof {

// Folders searched for "{tag}.aff" and "{tag}.dic", earlier folders first:
//  1. the user-chosen dictionaries folder (the `dictionariesFolder` option);
//  2. $SCRIVLANE_DICTIONARIES, when set and not empty;
//  3. the user's data and configuration folders ($XDG_DATA_HOME, default ~/.local/share, then
//     $XDG_CONFIG_HOME, default ~/.config), each with ScrivLane/dictionaries and hunspell below it;
//  4. the system's dictionary folders: /usr/share/hunspell, /usr/share/myspell,
//     /usr/share/myspell/dicts, /usr/local/share/hunspell, /usr/local/share/myspell;
//  5. the dictionary extensions of an installed LibreOffice (/usr/lib/libreoffice,
//     /opt/libreoffice*, listed only when the installation's extensions folder exists),
//     under dict-{language} and dict-{tag with hyphens}.
std::vector<std::filesystem::path> dictionary_search_folders(const std::vector<std::string>& extension_names);
std::vector<std::string> extension_folder_names(const std::vector<std::string_view>& tags);
std::optional<DictionaryFiles> find_dictionary_in_folder(const std::filesystem::path& folder,
                                                         const std::vector<std::string_view>& tags);
std::optional<DictionaryFiles> find_hunspell_dictionary(const std::vector<std::string_view>& tags);

// The user-chosen dictionaries folder; none clears it.
void set_dictionary_folder(std::optional<std::string> folder);
std::optional<std::string> dictionary_folder();
// Replaces the system's dictionary folders and office installations (tests run without them).
void set_system_dictionary_folders(std::vector<std::filesystem::path> dictionaries,
                                   std::vector<std::filesystem::path> offices);

}  // namespace scrivlane_proof
