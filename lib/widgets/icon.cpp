#include "lib/widgets/icon.h"

namespace widgets {
namespace {

struct IconData {
  IconName name;
  std::string_view path;
  std::string_view svg;
};

#define WIDGETS_SVG(body)                                                                                  \
  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" " \
  "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" body "</svg>"

// In IconName order.
constexpr IconData kIcons[] = {
    {IconName::Close, "icons/close.svg", WIDGETS_SVG("<path d=\"M6 6l12 12M18 6L6 18\"/>")},
    {IconName::Check, "icons/check.svg", WIDGETS_SVG("<path d=\"M5 12.5l4.5 4.5L19 7.5\"/>")},
    {IconName::ChevronDown, "icons/chevron-down.svg", WIDGETS_SVG("<path d=\"M6 9l6 6 6-6\"/>")},
    {IconName::ChevronRight, "icons/chevron-right.svg", WIDGETS_SVG("<path d=\"M9 6l6 6-6 6\"/>")},
    {IconName::ChevronLeft, "icons/chevron-left.svg", WIDGETS_SVG("<path d=\"M15 6l-6 6 6 6\"/>")},
    {IconName::ChevronUp, "icons/chevron-up.svg", WIDGETS_SVG("<path d=\"M6 15l6-6 6 6\"/>")},
    {IconName::ExternalLink, "icons/external-link.svg",
     WIDGETS_SVG("<path d=\"M14 4h6v6M20 4l-9 9\"/><path d=\"M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 "
                 "0 1 1-1h5\"/>")},
    {IconName::ArrowDown, "icons/arrow-down.svg", WIDGETS_SVG("<path d=\"M12 4v16M6 14l6 6 6-6\"/>")},
    {IconName::ArrowUp, "icons/arrow-up.svg", WIDGETS_SVG("<path d=\"M12 20V4M6 10l6-6 6 6\"/>")},
    {IconName::WindowMinimize, "icons/window-minimize.svg",
     WIDGETS_SVG("<line x1=\"5\" y1=\"12\" x2=\"19\" y2=\"12\"/>")},
    {IconName::WindowMaximize, "icons/window-maximize.svg",
     WIDGETS_SVG("<rect x=\"5\" y=\"5\" width=\"14\" height=\"14\" rx=\"1\"/>")},
    {IconName::WindowRestore, "icons/window-restore.svg",
     WIDGETS_SVG("<rect x=\"5\" y=\"8\" width=\"11\" height=\"11\" rx=\"1\"/><path d=\"M8 8V5h11v11h-3\"/>")},
    {IconName::WindowClose, "icons/window-close.svg", WIDGETS_SVG("<path d=\"M6 6l12 12M18 6L6 18\"/>")},
    {IconName::TriangleAlert, "icons/triangle-alert.svg",
     WIDGETS_SVG(
         "<path d=\"M10.3 4.2L2.6 18a2 2 0 0 0 1.7 3h15.4a2 2 0 0 0 1.7-3L13.7 4.2a2 2 0 0 0-3.4 0z\"/>"
         "<line x1=\"12\" y1=\"9.5\" x2=\"12\" y2=\"13.5\"/><line x1=\"12\" y1=\"17\" x2=\"12.01\" "
         "y2=\"17\"/>")},
    {IconName::Download, "icons/download.svg", WIDGETS_SVG("<path d=\"M12 4v11M7 10l5 5 5-5M5 20h14\"/>")},
    {IconName::Search, "icons/search.svg",
     WIDGETS_SVG("<circle cx=\"10.5\" cy=\"10.5\" r=\"6\"/><line x1=\"15\" y1=\"15\" x2=\"20\" y2=\"20\"/>")},
    {IconName::Plus, "icons/plus.svg", WIDGETS_SVG("<path d=\"M12 5v14M5 12h14\"/>")},
    {IconName::Minus, "icons/minus.svg", WIDGETS_SVG("<path d=\"M5 12h14\"/>")},
    {IconName::Info, "icons/info.svg",
     WIDGETS_SVG("<circle cx=\"12\" cy=\"12\" r=\"9\"/><line x1=\"12\" y1=\"11\" x2=\"12\" y2=\"16.5\"/>"
                 "<line x1=\"12\" y1=\"7.5\" x2=\"12.01\" y2=\"7.5\"/>")},
    {IconName::Copy, "icons/copy.svg",
     WIDGETS_SVG(
         "<rect x=\"9\" y=\"9\" width=\"11\" height=\"11\" rx=\"2\"/><path d=\"M5 15V6a2 2 0 0 1 2-2h8\"/>")},
    {IconName::Ellipsis, "icons/ellipsis.svg",
     WIDGETS_SVG("<circle cx=\"5.5\" cy=\"12\" r=\"1\"/><circle cx=\"12\" cy=\"12\" r=\"1\"/><circle "
                 "cx=\"18.5\" cy=\"12\" r=\"1\"/>")},
};
#undef WIDGETS_SVG

constexpr bool in_name_order() {
  for (std::size_t i = 0; i < std::size(kIcons); ++i)
    if (static_cast<std::size_t>(kIcons[i].name) != i)
      return false;
  return std::size(kIcons) == static_cast<std::size_t>(IconName::Ellipsis) + 1;
}
static_assert(in_name_order());

}  // namespace

std::string_view icon_path(IconName name) {
  return kIcons[static_cast<std::size_t>(name)].path;
}

std::optional<IconName> icon_by_index(std::uint16_t index) {
  if (index >= std::size(kIcons))
    return std::nullopt;
  return kIcons[index].name;
}

std::size_t icon_count() {
  return std::size(kIcons);
}

std::shared_ptr<ui::AssetSource> icon_source() {
  auto source = std::make_shared<ui::StaticAssets>();
  for (const auto& i : kIcons)
    source->add(std::string(i.path), i.svg);
  return source;
}

float icon_px(ControlSize size) {
  switch (size) {
    case ControlSize::XSmall:
      return 12;
    case ControlSize::Small:
      return 14;
    case ControlSize::Medium:
      return 16;
    case ControlSize::Large:
      return 20;
  }
  return 16;
}

ui::Svg icon(IconName name, ControlSize size) {
  return ui::svg().path(std::string(icon_path(name))).size(icon_px(size)).flex_none();
}

}  // namespace widgets
