#pragma once
// Charts drawn from their chart part into graphic items (points, origin at the chart's top left).

#include <vector>

#include "scrivlane/docx/chart_data.h"

namespace scrivlane_docx {

// Never fails: a problem gives fewer items or none.
std::vector<scrivlane_doc::GraphicItem> read_chart_part(const XmlElement& root,
                                                        const ThemeColors& theme,
                                                        float width,
                                                        float height);

}  // namespace scrivlane_docx
