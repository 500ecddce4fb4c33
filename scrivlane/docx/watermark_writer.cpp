// The page watermark: a VML text-path shape in a header, the form word processors recognise.

#include <fmt/format.h>

#include "scrivlane/docx/read_state.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

std::optional<std::string> watermark_text(const doc::Watermark& w) {
  std::string text = cut_chars(w.text, 200);
  if (trim(text).empty())
    return std::nullopt;
  return text;
}

void write_watermark_run(StoryWriterContext& ctx, XmlWriter& out) {
  const auto& mark = ctx.doc.settings->watermark;
  const auto text = mark ? watermark_text(*mark) : std::nullopt;
  if (!text)
    return;
  // Other programs need a box: without a size of its own the watermark gets the one the page
  // derives, which the reader recognises and leaves to the page again.
  const auto [page_w, page_h] = ctx.watermark_page.value_or(std::array<float, 2>{612, 792});
  const auto [w, h] =
      mark->size ? std::pair{(*mark->size)[0], (*mark->size)[1]} : mark->text_size(page_w, page_h);
  std::string style = fmt::format(
      "position:absolute;margin-left:0;margin-top:0;width:{}pt;height:{}pt;z-index:-251651072;"
      "mso-position-horizontal:center;mso-position-horizontal-relative:margin;"
      "mso-position-vertical:center;mso-position-vertical-relative:margin",
      w, h);
  if (mark->diagonal)
    style += ";rotation:315";
  std::string font;
  for (char c : mark->font) {
    if (c == '"' || c == '\\')
      font += '\\';
    font += c;
  }
  ++ctx.watermark_shapes;
  out.start("w:r");
  out.start("w:pict");
  out.start("v:shapetype", {{"id", "_x0000_t136"},
                            {"coordsize", "21600,21600"},
                            {"o:spt", "136"},
                            {"adj", "10800"},
                            {"path", "m@7,l@8,m@5,21600l@6,21600e"}});
  out.empty("v:path", {{"textpathok", "t"}, {"o:connecttype", "custom"}});
  out.empty("v:textpath", {{"on", "t"}, {"fitshape", "t"}});
  out.empty("o:lock", {{"v:ext", "edit"}, {"text", "t"}, {"shapetype", "t"}});
  out.end("v:shapetype");
  out.start("v:shape",
            {{"id", fmt::format("PowerPlusWaterMarkObject{}", ctx.watermark_shapes)},
             {"o:spid", fmt::format("_x0000_s{}", 2048 + ctx.watermark_shapes)},
             {"type", "#_x0000_t136"},
             {"style", style},
             {"o:allowincell", "f"},
             {"fillcolor", fmt::format("#{:02X}{:02X}{:02X}", mark->color.r, mark->color.g, mark->color.b)},
             {"stroked", "f"}});
  if (mark->semitransparent)
    out.empty("v:fill", {{"opacity", ".5"}});
  out.empty("v:textpath",
            {{"style", fmt::format("font-family:\"{}\";font-size:1pt", font)}, {"string", *text}});
  out.empty("w10:wrap", {{"anchorx", "margin"}, {"anchory", "margin"}});
  out.end("v:shape");
  out.end("w:pict");
  out.end("w:r");
}

}  // namespace scrivlane_docx
