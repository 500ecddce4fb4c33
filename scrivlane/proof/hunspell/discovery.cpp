#include "scrivlane/proof/hunspell/discovery.h"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace scrivlane_proof {
namespace {

std::shared_mutex& folder_lock() {
  static std::shared_mutex lock;
  return lock;
}

std::optional<std::string>& folder_value() {
  static std::optional<std::string> value;
  return value;
}

std::vector<std::filesystem::path> default_office_folders() {
  std::vector<std::filesystem::path> offices = {"/usr/lib/libreoffice"};
  std::error_code error;
  for (std::filesystem::directory_iterator it("/opt", error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().starts_with("libreoffice"))
      offices.push_back(it->path());
  return offices;
}

std::vector<std::filesystem::path>& system_folders() {
  static std::vector<std::filesystem::path> folders = {
      "/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts", "/usr/local/share/hunspell",
      "/usr/local/share/myspell"};
  return folders;
}

std::vector<std::filesystem::path>& office_folders() {
  static std::vector<std::filesystem::path> folders = default_office_folders();
  return folders;
}

std::optional<std::filesystem::path> env_folder(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value)
    return std::nullopt;
  return std::filesystem::path(value);
}

// The desktop stand-ins of the per-user data (LOCALAPPDATA) and settings (APPDATA) folders.
std::vector<std::filesystem::path> user_data_folders() {
  std::vector<std::filesystem::path> out;
  auto home = env_folder("HOME");
  if (auto data = env_folder("XDG_DATA_HOME"))
    out.push_back(*data);
  else if (home)
    out.push_back(*home / ".local" / "share");
  if (auto config = env_folder("XDG_CONFIG_HOME"))
    out.push_back(*config);
  else if (home)
    out.push_back(*home / ".config");
  return out;
}

bool is_plain_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool is_folder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

std::vector<std::string> extension_folder_names(const std::vector<std::string_view>& tags) {
  std::vector<std::string> names;
  if (tags.empty())
    return names;
  std::string_view first = tags.front();
  std::string language(first.substr(0, first.find_first_of("_-")));
  std::string hyphenated(first);
  for (char& c : hyphenated)
    if (c == '_')
      c = '-';
  names.push_back("dict-" + language);
  if (hyphenated != language)
    names.push_back("dict-" + hyphenated);
  return names;
}

std::vector<std::filesystem::path> dictionary_search_folders(
    const std::vector<std::string>& extension_names) {
  std::vector<std::filesystem::path> folders;
  if (auto chosen = dictionary_folder())
    folders.emplace_back(*chosen);
  if (auto env = env_folder("SCRIVLANE_DICTIONARIES"))
    folders.push_back(*env);
  for (const auto& base : user_data_folders()) {
    folders.push_back(base / "ScrivLane" / "dictionaries");
    folders.push_back(base / "hunspell");
  }
  std::vector<std::filesystem::path> system;
  std::vector<std::filesystem::path> offices;
  {
    std::shared_lock lock(folder_lock());
    system = system_folders();
    offices = office_folders();
  }
  folders.insert(folders.end(), system.begin(), system.end());
  for (const auto& office : offices) {
    std::filesystem::path extensions = office / "share" / "extensions";
    if (!is_folder(extensions))
      continue;
    for (const auto& name : extension_names)
      folders.push_back(extensions / name);
  }
  return folders;
}

std::optional<DictionaryFiles> find_dictionary_in_folder(const std::filesystem::path& folder,
                                                         const std::vector<std::string_view>& tags) {
  for (auto tag : tags) {
    DictionaryFiles files{folder / (std::string(tag) + ".aff"), folder / (std::string(tag) + ".dic")};
    if (is_plain_file(files.aff) && is_plain_file(files.dic))
      return files;
  }
  return std::nullopt;
}

std::optional<DictionaryFiles> find_hunspell_dictionary(const std::vector<std::string_view>& tags) {
  if (tags.empty())
    return std::nullopt;
  for (const auto& folder : dictionary_search_folders(extension_folder_names(tags)))
    if (auto found = find_dictionary_in_folder(folder, tags))
      return found;
  return std::nullopt;
}

void set_dictionary_folder(std::optional<std::string> folder) {
  std::unique_lock lock(folder_lock());
  folder_value() = std::move(folder);
}

void set_system_dictionary_folders(std::vector<std::filesystem::path> dictionaries,
                                   std::vector<std::filesystem::path> offices) {
  std::unique_lock lock(folder_lock());
  system_folders() = std::move(dictionaries);
  office_folders() = std::move(offices);
}

std::optional<std::string> dictionary_folder() {
  std::shared_lock lock(folder_lock());
  return folder_value();
}

}  // namespace scrivlane_proof
