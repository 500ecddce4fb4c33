#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/i18n/i18n.h"
#include "core/i18n/store.h"

namespace core_i18n {
namespace {

// The nine bytes of a header entry's first line; the carried catalogues end
// their lines with CR LF and so never contain it.
constexpr std::string_view kHeaderLine = "msgid \"\"\n";
constexpr std::string_view kDefaultHeader =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

struct PoEntry {
  std::string id;
  bool has_id = false;
  bool has_plural = false;
  bool has_str = false;
  bool fuzzy = false;
  std::string str;  // msgstr, or msgstr[0] of a plural entry
};

class PoReader {
 public:
  explicit PoReader(std::string_view text) : text_(text) {}

  std::expected<std::vector<PoEntry>, std::string> read() {
    while (next_line()) {
      std::string_view line = trim_ascii(line_);
      if (line.empty()) {
        if (auto done = finish_entry(); !done)
          return std::unexpected(done.error());
        continue;
      }
      if (line.front() == '#') {
        if (auto done = finish_entry(); !done)
          return std::unexpected(done.error());
        if (line.starts_with("#,"))
          read_flags(line.substr(2));
        continue;
      }
      if (line.front() == '"') {
        if (!target_)
          return fail("a string continues nothing");
        auto piece = unquote(line);
        if (!piece)
          return std::unexpected(piece.error());
        target_->append(*piece);
        continue;
      }
      auto keyword_end = line.find_first_of(" \t");
      if (keyword_end == std::string_view::npos)
        return fail(fmt::format("`{}` has no string", line));
      std::string_view keyword = line.substr(0, keyword_end);
      auto value = unquote(trim_ascii(line.substr(keyword_end)));
      if (!value)
        return std::unexpected(value.error());
      if (keyword == "msgctxt" || keyword == "msgid") {
        if (entry_.has_str || (keyword == "msgid" && entry_.has_id)) {
          if (auto done = finish_entry(); !done)
            return std::unexpected(done.error());
        }
        if (keyword == "msgctxt") {
          // The context plays no part in look-ups: the key is the msgid alone.
          context_ = *value;
          target_ = &context_;
        } else {
          entry_.has_id = true;
          entry_.id = *value;
          target_ = &entry_.id;
        }
      } else if (keyword == "msgid_plural") {
        if (!entry_.has_id || entry_.has_str)
          return fail("msgid_plural without msgid");
        entry_.has_plural = true;
        plural_ = *value;
        target_ = &plural_;
      } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
        if (!entry_.has_id)
          return fail("msgstr without msgid");
        bool indexed = keyword != "msgstr";
        if (indexed && (!keyword.ends_with("]") || keyword.size() < 9))
          return fail("bad msgstr index");
        if (indexed != entry_.has_plural) {
          return fail(indexed ? "msgstr[n] without msgid_plural" : "plural entry without msgstr[n]");
        }
        if (!indexed && entry_.has_str)
          return fail("a second msgstr");
        bool first = !indexed || keyword == "msgstr[0]";
        entry_.has_str = true;
        if (first) {
          entry_.str = *value;
          target_ = &entry_.str;
        } else {
          other_ = *value;
          target_ = &other_;
        }
      } else {
        return fail(fmt::format("unknown keyword `{}`", keyword));
      }
    }
    if (auto done = finish_entry(); !done)
      return std::unexpected(done.error());
    return std::move(entries_);
  }

 private:
  bool next_line() {
    if (pos_ >= text_.size())
      return false;
    auto end = text_.find('\n', pos_);
    if (end == std::string_view::npos)
      end = text_.size();
    line_ = text_.substr(pos_, end - pos_);
    if (line_.ends_with('\r'))
      line_.remove_suffix(1);
    pos_ = end + 1;
    ++line_number_;
    return true;
  }

  static std::string_view trim_ascii(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
      s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
      s.remove_suffix(1);
    return s;
  }

  void read_flags(std::string_view flags) {
    while (!flags.empty()) {
      auto comma = flags.find(',');
      if (trim_ascii(flags.substr(0, comma)) == "fuzzy")
        pending_fuzzy_ = true;
      if (comma == std::string_view::npos)
        break;
      flags.remove_prefix(comma + 1);
    }
  }

  std::expected<std::string, std::string> unquote(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
      return fail("a string is not quoted");
    s = s.substr(1, s.size() - 2);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      if (c == '"')
        return fail("an unescaped quotation mark inside a string");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (++i == s.size())
        return fail("a string ends in a backslash");
      switch (s[i]) {
        case 'n':
          out.push_back('\n');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 'a':
          out.push_back('\a');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'v':
          out.push_back('\v');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '"':
          out.push_back('"');
          break;
        default:
          return fail(fmt::format("unknown escape `\\{}`", s[i]));
      }
    }
    return out;
  }

  std::unexpected<std::string> fail(std::string what) const {
    return std::unexpected(fmt::format("line {}: {}", line_number_, what));
  }

  std::expected<void, std::string> finish_entry() {
    if (!entry_.has_id) {
      // Only a msgctxt sets a target before the msgid does.
      if (target_)
        return fail("msgctxt without msgid");
      return {};
    }
    if (!entry_.has_str)
      return fail("msgid without msgstr");
    // Flags are written before the entry they belong to.
    entry_.fuzzy = pending_fuzzy_;
    if (entries_.empty() && (!entry_.id.empty() || entry_.str.empty())) {
      return fail("the catalog does not begin with a header entry");
    }
    entries_.push_back(std::move(entry_));
    entry_ = {};
    context_.clear();
    pending_fuzzy_ = false;
    target_ = nullptr;
    return {};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string_view line_;
  int line_number_ = 0;
  PoEntry entry_;
  std::string context_;
  std::string plural_;
  std::string other_;
  std::string* target_ = nullptr;
  bool pending_fuzzy_ = false;
  std::vector<PoEntry> entries_;
};

bool is_unicode_space_at(std::string_view s, std::size_t i, std::size_t& length) {
  auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  unsigned char c = byte(i);
  if (c == ' ' || (c >= 0x09 && c <= 0x0d))
    return length = 1, true;
  if (c == 0xc2 && (byte(i + 1) == 0x85 || byte(i + 1) == 0xa0))
    return length = 2, true;
  if (c == 0xe1 && byte(i + 1) == 0x9a && byte(i + 2) == 0x80)
    return length = 3, true;
  if (c == 0xe2 && byte(i + 1) == 0x80) {
    unsigned char d = byte(i + 2);
    if ((d >= 0x80 && d <= 0x8a) || d == 0xa8 || d == 0xa9 || d == 0xaf)
      return length = 3, true;
  }
  if (c == 0xe2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9f)
    return length = 3, true;
  if (c == 0xe3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80)
    return length = 3, true;
  return false;
}

std::string_view trim_unicode_space(std::string_view s) {
  std::size_t length = 0;
  while (!s.empty() && is_unicode_space_at(s, 0, length))
    s.remove_prefix(length);
  // Trailing: find the last position that starts white space reaching the end.
  bool trimmed = true;
  while (trimmed && !s.empty()) {
    trimmed = false;
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
      std::size_t at = s.size() - back;
      if (is_unicode_space_at(s, at, length) && at + length == s.size()) {
        s.remove_suffix(back);
        trimmed = true;
        break;
      }
    }
  }
  return s;
}

std::optional<std::string_view> system_code_from_environment() {
  // The first of the user's preferred UI languages: LANGUAGE lists them in
  // order, the locale variables name one.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value)
      continue;
    std::string_view first(value);
    first = first.substr(0, first.find(':'));
    if (first == "C" || first.starts_with("C.") || first == "POSIX")
      return std::nullopt;
    auto code = normalize_language(first);
    if (code.empty())
      return std::nullopt;
    return intern_language(code);
  }
  return std::nullopt;
}

std::shared_mutex intern_lock;
// The language codes handed out, each kept (and so reachable) for the process's life.
std::vector<std::unique_ptr<const std::string>>& intern_list() {
  static auto* list = new std::vector<std::unique_ptr<const std::string>>();
  return *list;
}

}  // namespace

std::atomic<bool> g_loaded{false};

CatalogStore& store() {
  // Made by the first operation that needs it; the system language is taken then, once.
  static CatalogStore* instance = [] {
    auto system = system_code_from_environment();
    auto* made = new CatalogStore();
    made->system = system;
    return made;
  }();
  return *instance;
}

std::expected<Catalog, std::string> parse_catalog(std::string_view text) {
  try {
    std::string with_header;
    if (text.find(kHeaderLine) == std::string_view::npos) {
      with_header.reserve(kDefaultHeader.size() + text.size());
      with_header.append(kDefaultHeader).append(text);
      text = with_header;
    }
    auto entries = PoReader(text).read();
    if (!entries)
      return std::unexpected("PO parse error: " + entries.error());
    Catalog catalog;
    for (auto& entry : *entries) {
      if (entry.id.empty() || entry.fuzzy || entry.has_plural || entry.str.empty())
        continue;
      auto& text = catalog.texts.emplace_back(std::make_unique<const std::string>(std::move(entry.str)));
      catalog.messages.insert_or_assign(std::move(entry.id), std::string_view(*text));
    }
    return catalog;
  } catch (...) {
    return std::unexpected(std::string("the catalog does not read"));
  }
}

std::expected<void, std::string> load_catalog(std::string_view language, std::string_view text) {
  auto code = intern_language(normalize_language(language));
  auto parsed = parse_catalog(text);
  if (!parsed)
    return std::unexpected(parsed.error());
  auto& s = store();
  std::unique_lock lock(s.lock);
  auto& catalog = s.catalogs[code];
  for (auto& [id, translation] : parsed->messages)
    catalog.messages.insert_or_assign(id, translation);
  // A replaced translation stays: a text handed out earlier may still be shown.
  for (auto& text : parsed->texts)
    catalog.texts.push_back(std::move(text));
  g_loaded.store(true, std::memory_order_release);
  return {};
}

void load_catalogs(std::span<const CatalogSource> catalogs) {
  for (const auto& [language, text] : catalogs) {
    if (auto loaded = load_catalog(language, text); !loaded) {
      spdlog::default_logger()
          ->clone("core_i18n")
          ->warn("the {} catalog was left out: {}", language, loaded.error());
    }
  }
}

void set_language(std::optional<std::string_view> code) {
  std::optional<std::string_view> chosen;
  if (code) {
    auto normal = normalize_language(*code);
    if (!normal.empty())
      chosen = intern_language(normal);
  }
  auto& s = store();
  std::unique_lock lock(s.lock);
  s.chosen = chosen;
}

void set_fallback_language(std::string_view code) {
  std::optional<std::string_view> fallback;
  auto normal = normalize_language(code);
  if (!normal.empty())
    fallback = intern_language(normal);
  auto& s = store();
  std::unique_lock lock(s.lock);
  s.fallback = fallback;
}

std::optional<std::string_view> resolve_locked(const CatalogStore& s) {
  auto primary = s.chosen ? s.chosen : s.system;
  if (primary && s.catalogs.contains(*primary))
    return primary;
  if (s.fallback && s.catalogs.contains(*s.fallback))
    return s.fallback;
  return std::nullopt;
}

std::optional<std::string_view> language() {
  auto& s = store();
  std::shared_lock lock(s.lock);
  return resolve_locked(s);
}

std::optional<std::string_view> fallback_language() {
  auto& s = store();
  std::shared_lock lock(s.lock);
  return s.fallback;
}

std::optional<std::string_view> system_language() {
  auto& s = store();
  std::shared_lock lock(s.lock);
  return s.system;
}

std::string normalize_language(std::string_view code) {
  code = code.substr(0, code.find_first_of("-._"));
  code = trim_unicode_space(code);
  std::string out(code);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view intern_language(std::string_view code) {
  {
    std::shared_lock lock(intern_lock);
    for (const auto& known : intern_list()) {
      if (*known == code)
        return *known;
    }
  }
  std::unique_lock lock(intern_lock);
  // Another thread may have added the same code between the two locks.
  for (const auto& known : intern_list()) {
    if (*known == code)
      return *known;
  }
  return *intern_list().emplace_back(std::make_unique<const std::string>(code));
}

void start(std::span<const CatalogSource> app,
           std::string_view fallback,
           std::optional<std::string_view> setting) {
  std::vector<CatalogSource> kit;
  for (auto& source : kit_catalogs()) {
    bool wanted = source.first == fallback;
    for (const auto& a : app)
      wanted = wanted || source.first == a.first;
    if (wanted)
      kit.push_back(std::move(source));
  }
  load_catalogs(kit);
  load_catalogs(app);
  set_fallback_language(fallback);
  set_language(setting);
}

}  // namespace core_i18n
