#include "scrivlane/docx/bibliography.h"

#include <fmt/format.h>

#include <array>

#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

constexpr std::string_view kTarget = "scrivlane_docx::bibliography";

const XmlElement* first_named(const XmlElement& e, std::string_view local) {
  for (const auto& node : e.children)
    if (const XmlElement* c = node.element(); c && c->local_name() == local)
      return c;
  return nullptr;
}

std::string text_of(const XmlElement& e, std::string_view local) {
  const XmlElement* c = first_named(e, local);
  return c ? c->text() : std::string();
}

std::string person_text(const XmlElement& person) {
  const std::string last = text_of(person, "Last"), first = text_of(person, "First"),
                    middle = text_of(person, "Middle");
  if (first.empty())
    return last;
  return middle.empty() ? fmt::format("{}, {}", last, first) : fmt::format("{}, {} {}", last, first, middle);
}

std::string role_names(const XmlElement* role) {
  return role ? format_name_list(*role) : std::string();
}

std::string accessed_of(const XmlElement& source) {
  if (std::string accessed = text_of(source, "Accessed"); !accessed.empty())
    return accessed;
  const std::string year = text_of(source, "YearAccessed"), month = text_of(source, "MonthAccessed"),
                    day = text_of(source, "DayAccessed");
  if (year.empty() || month.empty())
    return year;
  return day.empty() ? fmt::format("{}-{}", year, month) : fmt::format("{}-{}-{}", year, month, day);
}

scrivlane_doc::Source read_source(const XmlElement& e) {
  scrivlane_doc::Source s;
  s.tag = text_of(e, "Tag");
  s.kind = source_kind_from_type(text_of(e, "SourceType"));
  const XmlElement* roles = first_named(e, "Author");
  if (roles) {
    s.author = role_names(first_named(*roles, "Author"));
    if (s.author.empty())
      s.author = format_name_list(*roles);
    s.editor = role_names(first_named(*roles, "Editor"));
  }
  if (s.editor.empty())
    s.editor = role_names(first_named(e, "Editor"));
  s.title = text_of(e, "Title");
  s.year = text_of(e, "Year");
  s.publisher = text_of(e, "Publisher");
  s.city = text_of(e, "City");
  s.journal = text_of(e, "JournalName");
  s.volume = text_of(e, "Volume");
  s.pages = text_of(e, "Pages");
  s.url = text_of(e, "URL");
  s.edition = text_of(e, "Edition");
  s.issue = text_of(e, "Issue");
  s.month = text_of(e, "Month");
  s.day = text_of(e, "Day");
  s.accessed = accessed_of(e);
  s.doi = text_of(e, "DOI");
  if (s.doi.empty())
    s.doi = text_of(e, "StandardNumber");
  return s;
}

}  // namespace

std::string source_kind_from_type(std::string_view type) {
  struct Kind {
    std::string_view type, kind;
  };
  // Each listed type matches as written and in lower case; any other spelling is lowered.
  static constexpr std::array<Kind, 21> kKinds = {{
      {"", "book"},
      {"Book", "book"},
      {"Case", "case"},
      {"Film", "film"},
      {"Misc", "other"},
      {"Report", "report"},
      {"Patent", "patent"},
      {"Thesis", "thesis"},
      {"article", "article"},
      {"website", "website"},
      {"Standard", "standard"},
      {"Interview", "interview"},
      {"BookSection", "bookSection"},
      {"Performance", "performance"},
      {"InternetSite", "website"},
      {"JournalArticle", "article"},
      {"SoundRecording", "soundrecording"},
      {"ElectronicSource", "electronicsource"},
      {"ArticleInAPeriodical", "periodical"},
      {"ConferenceProceedings", "conference"},
      {"DocumentFromInternetSite", "website"},
  }};
  const std::string_view t = trim(type);
  std::string lowered(t);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  for (const auto& k : kKinds) {
    std::string lowered_type(k.type);
    for (char& c : lowered_type)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    if (t == k.type || t == lowered_type)
      return std::string(k.kind);
  }
  return lowered;
}

std::string format_name_list(const XmlElement& role) {
  std::vector<const XmlElement*> persons;
  role.for_each_child([&](const XmlElement& list) {
    if (list.local_name() == "NameList")
      list.for_each_child([&](const XmlElement& p) {
        if (p.local_name() == "Person")
          persons.push_back(&p);
      });
  });
  if (persons.empty())
    role.for_each_child([&](const XmlElement& p) {
      if (p.local_name() == "Person")
        persons.push_back(&p);
    });
  std::string out;
  for (const XmlElement* p : persons) {
    const std::string text = person_text(*p);
    if (text.empty())
      continue;
    if (!out.empty())
      out += "; ";
    out += text;
  }
  return out;
}

BibliographySources read_bibliography_sources(const XmlElement& root, SourceKeys& keys, std::size_t budget) {
  BibliographySources result;
  for (const auto& [name, value] : root.attrs) {
    const std::string_view local = std::string_view(name).substr(name.rfind(':') + 1);
    if (local != "StyleName")
      continue;
    if (const std::string_view v = trim(value); !v.empty())
      result.style = cut_chars(v, 64);
    break;
  }
  for (const auto& node : root.children) {
    const XmlElement* e = node.element();
    if (!e || e->local_name() != "Source")
      continue;
    if (result.sources.size() >= budget) {
      warn(kTarget, fmt::format("docx: more than {} bibliography sources; the rest are dropped",
                                kMaxBibliographySources));
      break;
    }
    scrivlane_doc::Source s = read_source(*e);
    if (!s.tag.empty()) {
      if (!keys.tags.insert(s.tag).second)
        continue;
    } else {
      std::string names = s.author.empty() ? s.editor : s.author;
      if (s.title.empty() && names.empty())
        continue;
      if (!keys.titles_and_names.emplace(s.title, std::move(names)).second)
        continue;
    }
    result.sources.push_back(std::move(s));
  }
  return result;
}

DocxResult<BibliographySources> read_bibliography_xml(std::string_view text) {
  auto root =
      parse_xml_tree(text, {{"b", "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"}});
  if (!root)
    return std::unexpected(root.error());
  if (root->name != "b:Sources")
    return std::unexpected(DocxError::not_word(fmt::format("root element is {}", root->name)));
  SourceKeys keys;
  return read_bibliography_sources(*root, keys, kMaxBibliographySources);
}

}  // namespace scrivlane_docx
