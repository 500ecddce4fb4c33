#include "lib/ui/style.h"

namespace ui {

void TextStyleRefinement::merge(const TextStyleRefinement& o) {
  if (o.color)
    color = o.color;
  if (o.size)
    size = o.size;
  if (o.weight)
    weight = o.weight;
  if (o.italic)
    italic = o.italic;
  if (o.family)
    family = o.family;
  if (o.line_height)
    line_height = o.line_height;
  if (o.nowrap)
    nowrap = o.nowrap;
  if (o.ellipsis)
    ellipsis = o.ellipsis;
  if (o.underline)
    underline = o.underline;
  if (o.strikethrough)
    strikethrough = o.strikethrough;
  if (o.background)
    background = o.background;
  if (o.align)
    align = o.align;
}

void TextStyle::apply(const TextStyleRefinement& r, float rem) {
  if (r.color)
    color = *r.color;
  if (r.size) {
    const Length& l = *r.size;
    size = l.kind == Length::Kind::Rem       ? l.value * rem
           : l.kind == Length::Kind::Percent ? l.value * size
                                             : l.value;
  }
  if (r.weight)
    weight = *r.weight;
  if (r.italic)
    italic = *r.italic;
  if (r.family)
    family = *r.family;
  if (r.line_height)
    line_height = *r.line_height;
  if (r.nowrap)
    nowrap = *r.nowrap;
  if (r.ellipsis)
    ellipsis = *r.ellipsis;
  if (r.underline)
    underline = r.underline;
  if (r.strikethrough)
    strikethrough = r.strikethrough;
  if (r.background)
    background = r.background;
  if (r.align)
    align = *r.align;
}

}  // namespace ui
