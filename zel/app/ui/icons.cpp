#include "zel/app/ui/icons.h"
#include "core/kit/shell/kit.h"

#include <string>

#include "core/kit/shell/kit.h"

namespace zel_app::ui {

namespace {

struct IconData {
  Icon icon;
  std::string_view path;
  std::string_view svg;
};

#define ZEL_SVG(body)                                                                                      \
  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" " \
  "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" body "</svg>"

// In Icon order.
constexpr IconData kIcons[] = {
    {Icon::Chat, "icons/chat.svg", ZEL_SVG("<path d=\"M4 5h16v11H9l-5 4z\"/>")},
    {Icon::Video, "icons/video.svg",
     ZEL_SVG("<rect x=\"3\" y=\"6\" width=\"13\" height=\"12\" rx=\"2\"/><path d=\"M16 10l5-3v10l-5-3\"/>")},
    {Icon::Phone, "icons/phone.svg",
     ZEL_SVG(
         "<path d=\"M5 4h4l2 5-2.5 1.5a11 11 0 0 0 5 5L15 13l5 2v4a2 2 0 0 1-2 2A16 16 0 0 1 3 6a2 2 0 0 1 "
         "2-2z\"/>")},
    {Icon::Mail, "icons/mail.svg",
     ZEL_SVG("<rect x=\"3\" y=\"5\" width=\"18\" height=\"14\" rx=\"2\"/><path d=\"M3 7l9 6 9-6\"/>")},
    {Icon::Globe, "icons/globe.svg",
     ZEL_SVG(
         "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M3 12h18M12 3a14 14 0 0 1 0 18M12 3a14 14 0 0 0 0 "
         "18\"/>")},
    {Icon::Clock, "icons/clock.svg",
     ZEL_SVG("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 7v5l3 2\"/>")},
    {Icon::ChevRight, "icons/chev-right.svg", ZEL_SVG("<path d=\"M9 6l6 6-6 6\"/>")},
    {Icon::ChevLeft, "icons/chev-left.svg", ZEL_SVG("<path d=\"M15 6l-6 6 6 6\"/>")},
    {Icon::Pin, "icons/pin.svg", ZEL_SVG("<path d=\"M9 3h6l-1 6 4 4H6l4-4zM12 13v8\"/>")},
    {Icon::File, "icons/file.svg", ZEL_SVG("<path d=\"M6 3h8l4 4v14H6zM14 3v4h4\"/>")},
    {Icon::Gear, "icons/gear.svg",
     ZEL_SVG("<circle cx=\"12\" cy=\"12\" r=\"3\"/><path d=\"M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 "
             "2.1M17 17l2.1 2.1M4.9 19.1L7 17M17 7l2.1-2.1\"/>")},
    {Icon::Paperclip, "icons/paperclip.svg",
     ZEL_SVG(
         "<path d=\"M20 11l-8.5 8.5a5 5 0 0 1-7-7L13 4a3.5 3.5 0 0 1 5 5l-8.5 8.5a2 2 0 0 1-3-3L14 7\"/>")},
    {Icon::AtSign, "icons/at-sign.svg",
     ZEL_SVG("<circle cx=\"12\" cy=\"12\" r=\"4\"/><path d=\"M16 8v5a3 3 0 0 0 6 0v-1a10 10 0 1 0-4 8\"/>")},
    {Icon::Send, "icons/send.svg", ZEL_SVG("<path d=\"M4 12L20 4l-4 16-4-7zM12 13l8-9\"/>")},
    {Icon::TextPen, "icons/text-pen.svg",
     ZEL_SVG("<path d=\"M4 7V5h12v2M10 5v14M7 19h6M15 19l5-5 1.5 1.5-5 5H15z\"/>")},
    {Icon::Users, "icons/users.svg",
     ZEL_SVG(
         "<circle cx=\"9\" cy=\"8\" r=\"3.5\"/><path d=\"M3 20a6 6 0 0 1 12 0M16 4.5a3.5 3.5 0 0 1 0 7M18 "
         "14a6 6 0 0 1 3 6\"/>")},
    {Icon::Hash, "icons/hash.svg", ZEL_SVG("<path d=\"M5 9h15M4 15h15M10 4L8 20M16 4l-2 16\"/>")},
    {Icon::Bookmark, "icons/bookmark.svg", ZEL_SVG("<path d=\"M6 3h12v18l-6-4-6 4z\"/>")},
    {Icon::Bell, "icons/bell.svg", ZEL_SVG("<path d=\"M6 16V11a6 6 0 0 1 12 0v5l2 2H4zM10 21h4\"/>")},
    {Icon::Search, "icons/search.svg",
     ZEL_SVG("<circle cx=\"11\" cy=\"11\" r=\"7\"/><path d=\"M16 16l5 5\"/>")},
    {Icon::Plus, "icons/plus.svg", ZEL_SVG("<path d=\"M12 5v14M5 12h14\"/>")},
    {Icon::Archive, "icons/archive.svg",
     ZEL_SVG("<rect x=\"3\" y=\"4\" width=\"18\" height=\"5\" rx=\"1\"/><path d=\"M5 9v11h14V9M10 13h4\"/>")},
    {Icon::LogOut, "icons/log-out.svg", ZEL_SVG("<path d=\"M9 21H5V3h4M16 17l5-5-5-5M21 12H9\"/>")},
    {Icon::Pencil, "icons/pencil.svg", ZEL_SVG("<path d=\"M4 20l1-5L16 4l4 4L9 19zM14 6l4 4\"/>")},
    {Icon::Lock, "icons/lock.svg",
     ZEL_SVG("<rect x=\"5\" y=\"11\" width=\"14\" height=\"10\" rx=\"2\"/><path d=\"M8 11V7a4 4 0 0 1 8 "
             "0v4\"/>")},
    {Icon::Funnel, "icons/funnel.svg", ZEL_SVG("<path d=\"M3 4h18l-7 9v6l-4 2v-8z\"/>")},
};

#undef ZEL_SVG

}  // namespace

std::string_view icon_path(Icon icon) {
  return kIcons[static_cast<std::size_t>(icon)].path;
}

std::shared_ptr<::ui::Assets> app_assets() {
  auto source = std::make_shared<::ui::StaticAssets>();
  for (const auto& i : kIcons)
    source->add(std::string(i.path), i.svg);
  // The app's icons over the kit's and the component library's.
  auto assets = std::make_shared<::ui::Assets>();
  assets->push_source(
      std::make_shared<core_shell::ShellAssets>(std::vector<std::shared_ptr<::ui::AssetSource>>{source}));
  return assets;
}

::ui::AnyElement icon_element(Icon icon, float size, ::ui::Rgba colour) {
  return ::ui::svg().path(std::string(icon_path(icon))).size(size).flex_none().text_color(colour);
}

}  // namespace zel_app::ui
