// The settings part, built from the model's settings in schema order, and the theme part, built
// afresh from the theme name, colours and fonts the settings carry.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "scrivlane/docx/settings_merge.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

std::string_view trim_view(std::string_view v) {
  const auto first = v.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  return v.substr(first, v.find_last_not_of(" \t\r\n") - first + 1);
}

bool differs(float v, float from) {
  return std::isfinite(v) && std::abs(v - from) > 0.01f;
}

void note_settings(XmlWriter& out,
                   std::string_view element,
                   const doc::NoteProps& props,
                   doc::NumFmt format,
                   const doc::NoteSeparators& separators,
                   bool present) {
  out.start(element);
  if (props.pos) {
    static constexpr std::string_view kNames[] = {"pageBottom", "beneathText", "sectEnd", "docEnd"};
    out.val_element("w:pos", kNames[static_cast<std::size_t>(*props.pos) % 4]);
  }
  out.val_element("w:numFmt", doc::num_fmt_name(props.numFmt.value_or(format)));
  if (props.numStart)
    out.val_element("w:numStart", std::to_string(*props.numStart));
  if (props.numRestart) {
    static constexpr std::string_view kNames[] = {"continuous", "eachSect", "eachPage"};
    out.val_element("w:numRestart", kNames[static_cast<std::size_t>(*props.numRestart) % 3]);
  }
  if (present) {
    const std::string_view note = element == "w:footnotePr" ? "w:footnote" : "w:endnote";
    out.empty(note, {{"w:id", "-1"}});
    out.empty(note, {{"w:id", "0"}});
    if (separators.continuationNotice)
      out.empty(note, {{"w:id", "1"}});
  }
  out.end(element);
}

}  // namespace

std::string write_settings(const StoryWriterContext& ctx, Relationships& rels) {
  const doc::Settings& s = *ctx.doc.settings;
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("w:settings", root_namespaces());
  XmlWriter::Attrs zoom;
  if (s.zoom && s.zoom->fit)
    zoom.emplace_back("w:val", *s.zoom->fit == doc::ZoomFit::OnePage     ? "fullPage"
                               : *s.zoom->fit == doc::ZoomFit::PageWidth ? "bestFit"
                                                                         : "textFit");
  zoom.emplace_back("w:percent",
                    std::to_string(s.zoom ? std::clamp<std::uint32_t>(s.zoom->percent, 10, 500) : 100));
  out.empty("w:zoom", zoom);
  if (s.removePersonalInfo)
    out.empty("w:removePersonalInformation");
  if (s.removeDateTime)
    out.empty("w:removeDateAndTime");
  if (s.pageColor || s.pagePicture)
    out.empty("w:displayBackgroundShape");
  if (s.mirrorMargins)
    out.empty("w:mirrorMargins");
  if (s.attachedTemplate) {
    const std::string_view t = trim_view(*s.attachedTemplate);
    if (!t.empty())
      out.empty(
          "w:attachedTemplate",
          {{"r:id",
            rels.add("http://schemas.openxmlformats.org/officeDocument/2006/relationships/attachedTemplate",
                     t, true)}});
  }
  if (s.linkStyles)
    out.empty("w:linkStyles");
  if (s.trackChanges)
    out.empty("w:trackRevisions");
  if (!s.trackMoves)
    out.empty("w:doNotTrackMoves");
  if (s.protection) {
    XmlWriter::Attrs attrs;
    if (*s.protection != "none")
      attrs.emplace_back("w:edit", *s.protection);
    if (s.protectFormatting)
      attrs.emplace_back("w:formatting", "1");
    attrs.emplace_back("w:enforcement", "1");
    static constexpr std::string_view kHashNames[] = {"w:algorithmName",
                                                      "w:hashValue",
                                                      "w:saltValue",
                                                      "w:spinCount",
                                                      "w:cryptProviderType",
                                                      "w:cryptAlgorithmClass",
                                                      "w:cryptAlgorithmType",
                                                      "w:cryptAlgorithmSid",
                                                      "w:cryptSpinCount",
                                                      "w:cryptProvider",
                                                      "w:algIdExt",
                                                      "w:algIdExtSource",
                                                      "w:cryptProviderTypeExt",
                                                      "w:cryptProviderTypeExtSource",
                                                      "w:hash",
                                                      "w:salt"};
    for (const auto name : kHashNames)
      for (const auto& [n, v] : s.protectHash)
        if (n == name) {
          attrs.emplace_back(n, v);
          break;
        }
    out.empty("w:documentProtection", attrs);
  }
  out.val_element("w:defaultTabStop", twips(s.defaultTab, 1, 1584));
  if (s.autoHyphenation)
    out.empty("w:autoHyphenation");
  if (s.consecutiveHyphenLimit != 0)
    out.val_element("w:consecutiveHyphenLimit",
                    std::to_string(std::min<std::uint32_t>(s.consecutiveHyphenLimit, 32767)));
  if (differs(s.hyphenationZone, 18))
    out.val_element("w:hyphenationZone", twips(s.hyphenationZone, 0, 1584));
  if (!s.hyphenateCaps)
    out.empty("w:doNotHyphenateCaps");
  if (s.evenOddHeaders)
    out.empty("w:evenAndOddHeaders");
  if (differs(s.gridH, 9))
    out.val_element("w:drawingGridHorizontalSpacing", twips(s.gridH, 0.5f, 1584));
  if (differs(s.gridV, 9))
    out.val_element("w:drawingGridVerticalSpacing", twips(s.gridV, 0.5f, 1584));
  out.val_element("w:characterSpacingControl", "doNotCompress");
  auto has_separators = [](const doc::NoteSeparators& n) {
    return n.separator || n.continuationSeparator || n.continuationNotice;
  };
  note_settings(out, "w:footnotePr", s.footnotePr, s.footnoteFormat, *ctx.doc.footnoteSeparators,
                !ctx.footnote_numbers.empty() || has_separators(*ctx.doc.footnoteSeparators));
  note_settings(out, "w:endnotePr", s.endnotePr, s.endnoteFormat, *ctx.doc.endnoteSeparators,
                !ctx.endnote_numbers.empty() || has_separators(*ctx.doc.endnoteSeparators));
  out.start("w:compat");
  if (s.doNotExpandShiftReturn)
    out.empty("w:doNotExpandShiftReturn");
  if (s.sumParagraphSpacing)
    out.empty("w:doNotUseHTMLParagraphAutoSpacing");
  if (s.allowSpaceOfSameStyleInTable)
    out.empty("w:allowSpaceOfSameStyleInTable");
  out.empty("w:compatSetting",
            {{"w:name", "compatibilityMode"},
             {"w:uri", "http://schemas.microsoft.com/office/word"},
             {"w:val", fmt::format("{:02}", std::clamp<std::uint32_t>(s.compatMode, 11, 15))}});
  out.end("w:compat");
  if (s.math) {
    const auto& m = *s.math;
    out.start("m:mathPr");
    out.empty("m:brkBin", {{"m:val", m.brkBin == doc::BrkBin::After    ? "after"
                                     : m.brkBin == doc::BrkBin::Repeat ? "repeat"
                                                                       : "before"}});
    out.empty("m:brkBinSub", {{"m:val", m.brkBinSub == doc::BrkBinSub::MinusPlus   ? "-+"
                                        : m.brkBinSub == doc::BrkBinSub::PlusMinus ? "+-"
                                                                                   : "--"}});
    if (m.wrapRight)
      out.empty("m:wrapRight");
    else
      out.empty("m:wrapIndent", {{"m:val", twips(std::isfinite(m.wrapIndent) ? m.wrapIndent : 72, 0, 1584)}});
    out.end("m:mathPr");
  }
  out.end("w:settings");
  return merge_settings(ctx.doc, std::move(out).take());
}

std::string write_theme(const doc::Settings& s) {
  static constexpr std::string_view kSlots[] = {"dk1",     "lt1",     "dk2",     "lt2",
                                                "accent1", "accent2", "accent3", "accent4",
                                                "accent5", "accent6", "hlink",   "folHlink"};
  static const doc::Rgb kDefaults[] = {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x0E, 0x28, 0x41},
                                       {0xE8, 0xE8, 0xE8}, {0x15, 0x60, 0x82}, {0xE9, 0x71, 0x32},
                                       {0x19, 0x6B, 0x24}, {0x0F, 0x9E, 0xD5}, {0xA0, 0x2B, 0x93},
                                       {0x4E, 0xA7, 0x2E}, {0x46, 0x78, 0x86}, {0x96, 0x60, 0x7D}};
  const std::string name = s.themeName.empty() ? "Lane" : s.themeName;
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("a:theme",
            {{"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"}, {"name", name}});
  out.start("a:themeElements");
  out.start("a:clrScheme", {{"name", name}});
  for (std::size_t i = 0; i < 12; ++i) {
    const std::string slot = fmt::format("a:{}", kSlots[i]);
    out.start(slot);
    out.empty("a:srgbClr", {{"val", hex_colour(i < s.themeColors.size() ? s.themeColors[i] : kDefaults[i])}});
    out.end(slot);
  }
  out.end("a:clrScheme");
  out.start("a:fontScheme", {{"name", name}});
  for (const auto& [element, face] :
       {std::pair{"a:majorFont", &s.majorFont}, std::pair{"a:minorFont", &s.minorFont}}) {
    out.start(element);
    out.empty("a:latin", {{"typeface", *face}});
    out.empty("a:ea", {{"typeface", ""}});
    out.empty("a:cs", {{"typeface", ""}});
    out.end(element);
  }
  out.end("a:fontScheme");
  out.start("a:fmtScheme", {{"name", name}});
  auto solid = [&] {
    out.start("a:solidFill");
    out.empty("a:schemeClr", {{"val", "phClr"}});
    out.end("a:solidFill");
  };
  out.start("a:fillStyleLst");
  for (int i = 0; i < 3; ++i)
    solid();
  out.end("a:fillStyleLst");
  out.start("a:lnStyleLst");
  for (const char* w : {"6350", "12700", "19050"}) {
    out.start("a:ln", {{"w", w}, {"cap", "flat"}, {"cmpd", "sng"}, {"algn", "ctr"}});
    solid();
    out.empty("a:prstDash", {{"val", "solid"}});
    out.empty("a:miter", {{"lim", "800000"}});
    out.end("a:ln");
  }
  out.end("a:lnStyleLst");
  out.start("a:effectStyleLst");
  for (int i = 0; i < 3; ++i) {
    out.start("a:effectStyle");
    out.empty("a:effectLst");
    out.end("a:effectStyle");
  }
  out.end("a:effectStyleLst");
  out.start("a:bgFillStyleLst");
  for (int i = 0; i < 3; ++i)
    solid();
  out.end("a:bgFillStyleLst");
  out.end("a:fmtScheme");
  out.end("a:themeElements");
  out.empty("a:objectDefaults");
  out.empty("a:extraClrSchemeLst");
  out.end("a:theme");
  return std::move(out).take();
}

}  // namespace scrivlane_docx
