#include "scrivlane/docx/package.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace scrivlane_docx {
namespace {

constexpr std::string_view kTarget = "scrivlane_docx::package";

std::string_view strip_slashes(std::string_view name) {
  while (name.starts_with('/'))
    name.remove_prefix(1);
  return name;
}

bool iequal_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y + 32);
    if (x != y)
      return false;
  }
  return true;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return out;
}

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

DocxResult<Package> Package::from_zip(std::string_view bytes) {
  // The zip reader would take an empty file for an empty archive.
  if (bytes.empty())
    return std::unexpected(DocxError::invalid_zip("the file is empty"));
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected(DocxError::invalid_zip(text));
  }
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    zip_source_free(source);
    return std::unexpected(DocxError::invalid_zip(text));
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0)
    return std::unexpected(DocxError::invalid_zip("the central directory cannot be read"));
  if (static_cast<std::uint64_t>(count) > PackageLimits::kParts)
    return std::unexpected(DocxError::limit(fmt::format("{} zip entries", count)));

  Package package;
  std::uint64_t total = 0;
  std::string chunk(65536, '\0');
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), index, ZIP_FL_ENC_STRICT, &st) != 0) {
      warn(kTarget,
           fmt::format("docx: skipping unreadable zip entry {}: {}", i, zip_strerror(archive.get())));
      continue;
    }
    const std::string_view raw_name = (st.valid & ZIP_STAT_NAME) && st.name ? std::string_view(st.name) : "";
    // Only stored and deflated entries without encryption are ours to read.
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE &&
        st.comp_method != ZIP_CM_DEFLATE) {
      warn(kTarget,
           fmt::format("docx: skipping unreadable zip entry {}: Compression method not supported", i));
      continue;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      warn(kTarget,
           fmt::format("docx: skipping unreadable zip entry {}: Encryption method not supported", i));
      continue;
    }
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), index, 0));
    if (!file) {
      warn(kTarget,
           fmt::format("docx: skipping unreadable zip entry {}: {}", i, zip_strerror(archive.get())));
      continue;
    }
    if (raw_name.ends_with('/') || raw_name.ends_with('\\'))
      continue;
    std::string name(strip_slashes(raw_name));
    const std::uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (declared > PackageLimits::kPartBytes)
      return std::unexpected(DocxError::limit(fmt::format("part {} declares {} bytes", name, declared)));
    const std::uint64_t left = total >= PackageLimits::kTotalBytes ? 0 : PackageLimits::kTotalBytes - total;
    const std::uint64_t limit = std::min(PackageLimits::kPartBytes, left);
    auto data = std::make_shared<std::string>();
    std::string failure;
    try {
      data->reserve(static_cast<std::size_t>(std::min(declared, PackageLimits::kFirstBuffer)));
      for (;;) {
        // Never ask for more than one byte past the limit.
        const std::uint64_t room = limit + 1 - data->size();
        const auto want = static_cast<zip_uint64_t>(std::min<std::uint64_t>(chunk.size(), room));
        if (want == 0)
          break;
        const zip_int64_t got = zip_fread(file.get(), chunk.data(), want);
        if (got < 0) {
          const zip_error_t* e = zip_file_get_error(file.get());
          if (zip_error_code_system(e) == EINTR)
            continue;
          failure = zip_error_strerror(const_cast<zip_error_t*>(e));
          break;
        }
        if (got == 0)
          break;
        data->append(chunk.data(), static_cast<std::size_t>(got));
      }
    } catch (const std::bad_alloc&) {
      failure = "out of memory";
    }
    if (!failure.empty()) {
      warn(kTarget, fmt::format("docx: zip entry {} unreadable: {}", name, failure));
      continue;
    }
    if (data->size() > limit)
      return std::unexpected(DocxError::limit(fmt::format("part {} decompresses past the size limit", name)));
    total = total + data->size() < total ? UINT64_MAX : total + data->size();
    package.insert(std::move(name), std::move(data));
  }
  return package;
}

PartBytes Package::part(std::string_view name) const {
  if (parts_.empty())
    return nullptr;
  name = strip_slashes(name);
  if (auto it = parts_.find(name); it != parts_.end())
    return it->second;
  for (const auto& [n, bytes] : parts_)
    if (iequal_ascii(n, name))
      return bytes;
  return nullptr;
}

std::optional<DocxResult<XmlElement>> Package::xml_part(std::string_view name, bool strict) const {
  const PartBytes bytes = part(name);
  if (!bytes)
    return std::nullopt;
  return parse_xml_tree(*bytes, {}, strict);
}

std::string rels_part_name(std::string_view part) {
  part = strip_slashes(part);
  const std::size_t slash = part.rfind('/');
  if (slash == std::string_view::npos)
    return fmt::format("_rels/{}.rels", part);
  return fmt::format("{}/_rels/{}.rels", part.substr(0, slash), part.substr(slash + 1));
}

std::string resolve_target(std::string_view source, std::string_view target) {
  target = target.substr(0, target.find('#'));
  std::vector<std::string_view> segments;
  auto split_into = [&](std::string_view path, bool climb) {
    std::size_t i = 0;
    while (i <= path.size()) {
      std::size_t j = path.find('/', i);
      if (j == std::string_view::npos)
        j = path.size();
      const std::string_view piece = path.substr(i, j - i);
      if (piece.empty() || piece == ".") {
      } else if (piece == ".." && climb) {
        if (!segments.empty())
          segments.pop_back();
      } else {
        segments.push_back(piece);
      }
      i = j + 1;
    }
  };
  if (!target.starts_with('/')) {
    source = strip_slashes(source);
    const std::size_t slash = source.rfind('/');
    if (slash != std::string_view::npos)
      split_into(source.substr(0, slash), false);
  }
  split_into(target, true);
  std::string out;
  for (const auto s : segments) {
    if (!out.empty())
      out += '/';
    out += s;
  }
  return out;
}

Relationships read_rels(const Package& package, std::string_view part) {
  Relationships rels;
  const std::string name = rels_part_name(part);
  auto tree = package.xml_part(name);
  if (!tree)
    return rels;
  if (!*tree) {
    warn(kTarget, fmt::format("docx: ignoring unreadable relationships {}: {}", name, tree->error().text()));
    return rels;
  }
  (*tree)->for_each_child([&](const XmlElement& c) {
    if (c.local_name() != "Relationship")
      return;
    const auto id = c.attr("Id");
    const auto target = c.attr("Target");
    if (!id || !target)
      return;
    Relationship r;
    r.id = *id;
    r.type = c.attr("Type").value_or("");
    const auto mode = c.attr("TargetMode");
    r.external = mode && iequal_ascii(*mode, "External");
    r.target = r.external ? std::string(*target) : resolve_target(part, *target);
    rels.list.push_back(std::move(r));
  });
  return rels;
}

std::string relative_part_path(std::string_view source, std::string_view target) {
  const auto split = [](std::string_view s) {
    std::vector<std::string_view> segments;
    for (;;) {
      const auto slash = s.find('/');
      segments.push_back(s.substr(0, slash));
      if (slash == std::string_view::npos)
        return segments;
      s.remove_prefix(slash + 1);
    }
  };
  const auto from = split(source);
  const auto to = split(target);
  const std::size_t from_folders = from.size() - 1, to_folders = to.size() - 1;
  std::size_t common = 0;
  while (common < std::min(from_folders, to_folders) && from[common] == to[common])
    ++common;
  std::vector<std::string_view> out(from_folders - common, "..");
  out.insert(out.end(), to.begin() + static_cast<std::ptrdiff_t>(common), to.end());
  std::string path = fmt::format("{}", fmt::join(out, "/"));
  // A colon in the first segment would read as a URI scheme.
  if (out.front().find(':') != std::string_view::npos)
    path.insert(0, "./");
  return path;
}

bool rel_type_matches(std::string_view type, std::string_view expected) {
  if (type == expected)
    return true;
  const auto tail = [](std::string_view s) { return s.substr(s.rfind('/') + 1); };
  return tail(type) == tail(expected);
}

const Relationship* Relationships::by_type(std::string_view type) const {
  for (const auto& r : list)
    if (rel_type_matches(r.type, type))
      return r.external ? nullptr : &r;
  return nullptr;
}

const Relationship* Relationships::by_id(std::string_view id) const {
  for (const auto& r : list)
    if (r.id == id)
      return &r;
  return nullptr;
}

std::string Relationships::add(std::string_view type, std::string_view target, bool external) {
  for (const auto& r : list)
    if (r.type == type && r.target == target && r.external == external)
      return r.id;
  std::string id = fmt::format("rId{}", list.size() + 1);
  list.push_back({id, std::string(type), std::string(target), external});
  return id;
}

std::string Relationships::to_xml() const {
  XmlWriter w;
  w.push_str(xml_declaration());
  w.start("Relationships", {{"xmlns", "http://schemas.openxmlformats.org/package/2006/relationships"}});
  for (const auto& r : list) {
    XmlWriter::Attrs a = {{"Id", r.id}, {"Type", r.type}, {"Target", r.target}};
    if (r.external)
      a.emplace_back("TargetMode", "External");
    w.empty("Relationship", a);
  }
  w.end("Relationships");
  return std::move(w).take();
}

ContentTypes ContentTypes::read(const Package& package) {
  ContentTypes types;
  auto tree = package.xml_part("[Content_Types].xml");
  if (!tree)
    return types;
  if (!*tree) {
    warn(kTarget, fmt::format("docx: ignoring unreadable [Content_Types].xml: {}", tree->error().text()));
    return types;
  }
  (*tree)->for_each_child([&](const XmlElement& c) {
    auto key = c.attr("PartName");
    if (!key)
      key = c.attr("Extension");
    const auto type = c.attr("ContentType");
    if (!key || !type)
      return;
    auto& map = c.local_name() == "Override" ? types.overrides_ : types.defaults_;
    map.emplace(lower_ascii(strip_slashes(*key)), std::string(*type));
  });
  return types;
}

std::optional<std::string> ContentTypes::content_type_of(std::string_view part) const {
  const std::string key = lower_ascii(strip_slashes(part));
  if (auto it = overrides_.find(key); it != overrides_.end())
    return it->second;
  const std::size_t dot = key.rfind('.');
  if (dot == std::string::npos)
    return std::nullopt;
  if (auto it = defaults_.find(std::string_view(key).substr(dot + 1)); it != defaults_.end())
    return it->second;
  return std::nullopt;
}

}  // namespace scrivlane_docx
