// The settings merge: a source document's settings part, kept when it holds settings the model
// does not, saved again with the model's own settings in place of the ones it replaces, so that a
// save loses none of the source's other settings. Anything that does not fit gives the writer's own.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "scrivlane/docx/settings_merge.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

namespace {

constexpr std::string_view kRoot = "w:settings";
constexpr std::string_view kCompatMode = "w:name=\"compatibilityMode\"";

constexpr std::string_view kReplaced[] = {"w:zoom",
                                          "w:removePersonalInformation",
                                          "w:removeDateAndTime",
                                          "w:mirrorMargins",
                                          "w:attachedTemplate",
                                          "w:linkStyles",
                                          "w:trackRevisions",
                                          "w:doNotTrackMoves",
                                          "w:documentProtection",
                                          "w:defaultTabStop",
                                          "w:autoHyphenation",
                                          "w:consecutiveHyphenLimit",
                                          "w:hyphenationZone",
                                          "w:doNotHyphenateCaps",
                                          "w:evenAndOddHeaders",
                                          "w:drawingGridHorizontalSpacing",
                                          "w:drawingGridVerticalSpacing",
                                          "w:characterSpacingControl",
                                          "w:footnotePr",
                                          "w:endnotePr"};
constexpr std::string_view kKept[] = {"m:mathPr", "w:displayBackgroundShape"};

// The children of a settings element in schema order.
constexpr std::string_view kOrder[] = {"w:writeProtection",
                                       "w:view",
                                       "w:zoom",
                                       "w:removePersonalInformation",
                                       "w:removeDateAndTime",
                                       "w:doNotDisplayPageBoundaries",
                                       "w:displayBackgroundShape",
                                       "w:printPostScriptOverText",
                                       "w:printFractionalCharacterWidth",
                                       "w:printFormsData",
                                       "w:embedTrueTypeFonts",
                                       "w:embedSystemFonts",
                                       "w:saveSubsetFonts",
                                       "w:saveFormsData",
                                       "w:mirrorMargins",
                                       "w:alignBordersAndEdges",
                                       "w:bordersDoNotSurroundHeader",
                                       "w:bordersDoNotSurroundFooter",
                                       "w:gutterAtTop",
                                       "w:hideSpellingErrors",
                                       "w:hideGrammaticalErrors",
                                       "w:activeWritingStyle",
                                       "w:proofState",
                                       "w:formsDesign",
                                       "w:attachedTemplate",
                                       "w:linkStyles",
                                       "w:stylePaneFormatFilter",
                                       "w:stylePaneSortMethod",
                                       "w:documentType",
                                       "w:mailMerge",
                                       "w:revisionView",
                                       "w:trackRevisions",
                                       "w:doNotTrackMoves",
                                       "w:doNotTrackFormatting",
                                       "w:documentProtection",
                                       "w:autoFormatOverride",
                                       "w:styleLockTheme",
                                       "w:styleLockQFSet",
                                       "w:defaultTabStop",
                                       "w:autoHyphenation",
                                       "w:consecutiveHyphenLimit",
                                       "w:hyphenationZone",
                                       "w:doNotHyphenateCaps",
                                       "w:showEnvelope",
                                       "w:summaryLength",
                                       "w:clickAndTypeStyle",
                                       "w:defaultTableStyle",
                                       "w:evenAndOddHeaders",
                                       "w:bookFoldRevPrinting",
                                       "w:bookFoldPrinting",
                                       "w:bookFoldPrintingSheets",
                                       "w:drawingGridHorizontalSpacing",
                                       "w:drawingGridVerticalSpacing",
                                       "w:displayHorizontalDrawingGridEvery",
                                       "w:displayVerticalDrawingGridEvery",
                                       "w:doNotUseMarginsForDrawingGridOrigin",
                                       "w:drawingGridHorizontalOrigin",
                                       "w:drawingGridVerticalOrigin",
                                       "w:doNotShadeFormData",
                                       "w:noPunctuationKerning",
                                       "w:characterSpacingControl",
                                       "w:printTwoOnOne",
                                       "w:strictFirstAndLastChars",
                                       "w:noLineBreaksAfter",
                                       "w:noLineBreaksBefore",
                                       "w:savePreviewPicture",
                                       "w:doNotValidateAgainstSchema",
                                       "w:saveInvalidXml",
                                       "w:ignoreMixedContent",
                                       "w:alwaysShowPlaceholderText",
                                       "w:doNotDemarcateInvalidXml",
                                       "w:saveXmlDataOnly",
                                       "w:useXSLTWhenSaving",
                                       "w:saveThroughXslt",
                                       "w:showXMLTags",
                                       "w:alwaysMergeEmptyNamespace",
                                       "w:updateFields",
                                       "w:hdrShapeDefaults",
                                       "w:footnotePr",
                                       "w:endnotePr",
                                       "w:compat",
                                       "w:docVars",
                                       "w:rsids",
                                       "m:mathPr",
                                       "w:attachedSchema",
                                       "w:themeFontLang",
                                       "w:clrSchemeMapping",
                                       "w:doNotIncludeSubdocsInStats",
                                       "w:doNotAutoCompressPictures",
                                       "w:forceUpgrade",
                                       "w:captions",
                                       "w:readModeInkLockDown",
                                       "w:smartTagType",
                                       "sl:schemaLibrary",
                                       "w:shapeDefaults",
                                       "w:doNotEmbedSmartTags",
                                       "w:decimalSymbol",
                                       "w:listSeparator"};

template <std::size_t N>
bool among(const std::string_view (&list)[N], std::string_view name) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

std::size_t order_of(std::string_view name) {
  const auto it = std::find(std::begin(kOrder), std::end(kOrder), name);
  return static_cast<std::size_t>(it - std::begin(kOrder));
}

bool held(std::string_view name) {
  return among(kReplaced, name) || among(kKept, name) || name == "w:compat";
}

// The end of a tag starting at `from`: its first ">" outside a quoted value.
std::optional<std::size_t> tag_end(std::string_view text, std::size_t from, std::size_t limit) {
  char quote = 0;
  for (std::size_t i = from; i < limit; ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::nullopt;
}

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
    ++n;
  return n;
}

bool on_boundary(std::string_view text, std::size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

std::optional<SettingsScan> scan_settings(std::string_view text) {
  const std::string open = fmt::format("<{}", kRoot);
  const std::size_t root = text.find(open);
  if (root == std::string_view::npos)
    return std::nullopt;
  const auto root_end = tag_end(text, root, text.size());
  if (!root_end || text[*root_end - 1] == '/')
    return std::nullopt;
  SettingsScan scan;
  scan.content_begin = *root_end + 1;
  const std::size_t close = text.rfind(fmt::format("</{}>", kRoot));
  if (close == std::string_view::npos || close < scan.content_begin)
    return std::nullopt;
  scan.content_end = close;
  std::size_t depth = 0, i = scan.content_begin, element_begin = 0;
  std::string element_name;
  while ((i = text.find('<', i)) != std::string_view::npos && i < scan.content_end) {
    const std::string_view rest = text.substr(i, scan.content_end - i);
    if (rest.starts_with("<!--") || rest.starts_with("<?")) {
      const std::string_view end = rest.starts_with("<!--") ? "-->" : "?>";
      const std::size_t stop = rest.find(end);
      if (stop == std::string_view::npos)
        return std::nullopt;
      i += stop + end.size();
      continue;
    }
    if (rest.starts_with("<!"))
      return std::nullopt;
    const auto end = tag_end(text, i, scan.content_end);
    if (!end)
      return std::nullopt;
    if (rest.starts_with("</")) {
      if (depth == 0)
        return std::nullopt;
      if (--depth == 0)
        scan.elements.push_back({element_name, element_begin, *end + 1});
    } else {
      const bool empty = text[*end - 1] == '/';
      std::size_t name_end = i + 1;
      while (name_end < *end && text[name_end] != ' ' && text[name_end] != '\t' && text[name_end] != '\n' &&
             text[name_end] != '\r' && text[name_end] != '/')
        ++name_end;
      if (depth == 0) {
        element_name = std::string(text.substr(i + 1, name_end - i - 1));
        element_begin = i;
        if (empty)
          scan.elements.push_back({element_name, i, *end + 1});
        else
          depth = 1;
      } else if (!empty) {
        ++depth;
      }
    }
    i = *end + 1;
  }
  if (depth != 0)
    return std::nullopt;
  return scan;
}

std::optional<std::pair<std::size_t, std::size_t>> find_compat_mode(std::string_view text) {
  const std::size_t at = text.find(kCompatMode);
  if (at == std::string_view::npos)
    return std::nullopt;
  const std::size_t open = text.rfind('<', at);
  if (open == std::string_view::npos)
    return std::nullopt;
  const std::size_t close = text.find('>', open);
  if (close == std::string_view::npos)
    return std::nullopt;
  return std::pair{open, close + 1};
}

bool settings_has_unmodelled(std::string_view bytes) {
  if (find_invalid_utf8(bytes))
    return false;
  const auto scan = scan_settings(bytes);
  if (!scan)
    return false;
  for (const auto& e : scan->elements) {
    const std::string_view text = bytes.substr(e.begin, e.end - e.begin);
    if (e.name == "w:compat") {
      const std::size_t allowed = 1 + (text.find(kCompatMode) != std::string_view::npos ? 1 : 0);
      if (count(text, "<w:") > allowed)
        return true;
    } else if (!among(kReplaced, e.name) && !among(kKept, e.name)) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> merge_compat(std::string_view kept, std::string_view built) {
  const auto built_mode = find_compat_mode(built);
  if (!built_mode)
    return std::string(kept);
  const std::string_view element = built.substr(built_mode->first, built_mode->second - built_mode->first);
  if (const auto kept_mode = find_compat_mode(kept)) {
    if (!on_boundary(kept, kept_mode->first) || !on_boundary(kept, kept_mode->second))
      return std::nullopt;
    return fmt::format("{}{}{}", kept.substr(0, kept_mode->first), element, kept.substr(kept_mode->second));
  }
  if (const std::size_t end = kept.rfind("</w:compat>"); end != std::string_view::npos)
    return fmt::format("{}{}{}", kept.substr(0, end), element, kept.substr(end));
  if (const std::size_t slash = kept.rfind("/>"); slash != std::string_view::npos)
    return fmt::format("{}>{}</w:compat>", kept.substr(0, slash), element);
  return std::nullopt;
}

std::string merge_settings(const scrivlane_doc::Document& doc, std::string built) {
  const auto entry = doc.passthrough->find("scrivlane:settings.orig");
  if (entry == doc.passthrough->end() || !entry->second)
    return built;
  const std::string_view kept(reinterpret_cast<const char*>(entry->second->data()), entry->second->size());
  if (find_invalid_utf8(kept) || find_invalid_utf8(built))
    return built;
  const auto kept_scan = scan_settings(kept);
  const auto built_scan = scan_settings(built);
  if (!kept_scan || !built_scan)
    return built;
  const std::string_view kept_head = kept.substr(0, kept_scan->content_begin);
  for (const std::string_view prefix : {"w", "m", "r"}) {
    const std::string with_colon = fmt::format("{}:", prefix);
    const bool used = std::any_of(built_scan->elements.begin(), built_scan->elements.end(),
                                  [&](const auto& e) { return e.name.starts_with(with_colon); });
    if (used && kept_head.find(fmt::format("xmlns:{}=", prefix)) == std::string_view::npos)
      return built;
  }
  const auto text_of = [](std::string_view text, const SettingsScan::Element& e) {
    return text.substr(e.begin, e.end - e.begin);
  };
  std::vector<bool> taken(built_scan->elements.size(), false);
  const auto take = [&](std::string_view name) -> std::optional<std::string_view> {
    for (std::size_t i = 0; i < taken.size(); ++i)
      if (!taken[i] && built_scan->elements[i].name == name) {
        taken[i] = true;
        return text_of(built, built_scan->elements[i]);
      }
    return std::nullopt;
  };
  std::vector<std::pair<std::string, std::string>> result;
  for (const auto& e : kept_scan->elements) {
    const std::string_view text = text_of(kept, e);
    if (among(kReplaced, e.name)) {
      if (const auto mine = take(e.name))
        result.emplace_back(e.name, *mine);
    } else if (among(kKept, e.name)) {
      take(e.name);
      result.emplace_back(e.name, text);
    } else if (e.name == "w:compat") {
      if (const auto mine = take(e.name)) {
        auto merged = merge_compat(text, *mine);
        if (!merged)
          return built;
        result.emplace_back(e.name, std::move(*merged));
      } else {
        result.emplace_back(e.name, text);
      }
    } else if (text.find("r:id=") == std::string_view::npos) {
      result.emplace_back(e.name, text);
    }
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const auto& e = built_scan->elements[i];
    if (taken[i] || !held(e.name))
      continue;
    const std::size_t order = order_of(e.name);
    const auto at =
        std::find_if(result.begin(), result.end(), [&](const auto& r) { return order_of(r.first) > order; });
    result.insert(at, {e.name, std::string(text_of(built, e))});
  }
  std::string merged;
  merged.reserve(kept.size() + 256);
  merged += kept_head;
  for (const auto& [name, text] : result)
    merged += text;
  merged += kept.substr(kept_scan->content_end);
  return merged;
}

}  // namespace scrivlane_docx
