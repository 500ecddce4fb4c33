#pragma once
// SmartArt diagrams shown from their drawing part: the laid-out "dsp:" shapes as graphic items in
// points inside the diagram's frame, shrunk to fit it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/docx/chart_data.h"

namespace scrivlane_docx {

// A picture relationship id of the drawing part to a media name ("" when there is none).
using MediaHook = std::function<std::string(std::string_view)>;

struct DiagramTransform {
  double sx = 1, ox = 0, sy = 1, oy = 0;
  double x(double v) const { return sx * v + ox; }
  double y(double v) const { return sy * v + oy; }
};

struct DiagramBox {
  double x = 0, y = 0, cx = 0, cy = 0;
};

std::vector<scrivlane_doc::GraphicItem> read_diagram_drawing(const XmlElement& root,
                                                             const ThemeColors& theme,
                                                             float width,
                                                             float height,
                                                             const MediaHook& media);
// One shape's outline, fill, line, picture and text, appended to `out`; `to_points` maps its EMU
// coordinates into the frame.
void read_diagram_shape(const XmlElement& shape,
                        const DiagramTransform& to_points,
                        const DiagramBox& box,
                        const ThemeColors& theme,
                        double scale,
                        std::vector<scrivlane_doc::GraphicItem>& out,
                        const MediaHook& media);

}  // namespace scrivlane_docx
