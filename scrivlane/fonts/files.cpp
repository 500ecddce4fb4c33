#include "scrivlane/fonts/files.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "lib/platform/paths.h"

namespace scrivlane_fonts::fontdb {

std::vector<std::filesystem::path> system_font_folders() {
  std::optional<std::filesystem::path> user;
  if (auto local = platform::local_app_data())
    user = *local / "fonts";
  std::vector<std::filesystem::path> folders;
  // The configured font folders, without scanning them (no fonts are loaded here).
  if (FcConfig* config = FcInitLoadConfig()) {
    if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
      while (FcChar8* dir = FcStrListNext(dirs)) {
        std::filesystem::path folder(reinterpret_cast<const char*>(dir));
        if (folder != user)
          folders.push_back(std::move(folder));
      }
      FcStrListDone(dirs);
    }
    FcConfigDestroy(config);
  }
  // Machine-wide first, then the user's own folder.
  if (user)
    folders.push_back(*user);
  return folders;
}

std::optional<std::string> read_font_file(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file)
    return std::nullopt;
  if (fseeko(file.get(), 0, SEEK_END) != 0)
    return std::nullopt;
  off_t size = ftello(file.get());
  if (size < 0 || std::uint64_t(size) > MAX_FONT_FILE_SIZE)
    return std::nullopt;
  if (fseeko(file.get(), 0, SEEK_SET) != 0)
    return std::nullopt;
  std::string bytes;
  bytes.reserve(std::size_t(size));
  char buffer[65536];
  // Read through a limit of one byte more than allowed: a file that grew is refused too.
  while (bytes.size() <= MAX_FONT_FILE_SIZE) {
    std::size_t want = std::min<std::size_t>(sizeof buffer, MAX_FONT_FILE_SIZE + 1 - bytes.size());
    std::size_t got = std::fread(buffer, 1, want, file.get());
    bytes.append(buffer, got);
    if (got < want) {
      if (std::ferror(file.get()))
        return std::nullopt;
      break;
    }
  }
  if (bytes.size() > MAX_FONT_FILE_SIZE)
    return std::nullopt;
  return bytes;
}

void merge_ranges(std::vector<CodeRange>& ranges) {
  if (ranges.empty())
    return;
  std::sort(ranges.begin(), ranges.end());
  std::vector<CodeRange> out;
  out.reserve(ranges.size());
  out.push_back(ranges.front());
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    auto& last = out.back();
    std::uint32_t after =
        last.second == std::numeric_limits<std::uint32_t>::max() ? last.second : last.second + 1;
    if (after < ranges[i].first) {
      out.push_back(ranges[i]);
    } else {
      last.second = std::max(last.second, ranges[i].second);
    }
  }
  ranges = std::move(out);
}

}  // namespace scrivlane_fonts::fontdb
