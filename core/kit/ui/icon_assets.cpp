#include "core/kit/ui/icon_assets.h"

namespace core_ui::icons {
namespace {

#define KIT_SVG(body)                                                                           \
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" " \
  "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "          \
  "stroke-linejoin=\"round\">" body "</svg>"

struct Icon {
  std::string_view path;
  std::string_view svg;
};

constexpr Icon kIcons[] = {
    {"icons/log-out.svg", KIT_SVG("<path d=\"M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4\"/>"
                                  "<path d=\"M16 17l5-5-5-5\"/><path d=\"M21 12H9\"/>")},
    {"icons/keyboard.svg", KIT_SVG("<rect x=\"2\" y=\"5\" width=\"20\" height=\"14\" rx=\"2\"/>"
                                   "<path d=\"M6 9h.01M10 9h.01M14 9h.01M18 9h.01M6 13h.01M18 13h.01\"/>"
                                   "<path d=\"M10 13h4M7 16h10\"/>")},
    {"icons/download.svg", KIT_SVG("<path d=\"M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4\"/>"
                                   "<path d=\"M7 10l5 5 5-5\"/><path d=\"M12 15V3\"/>")},
    {"icons/bug.svg", KIT_SVG("<rect x=\"8\" y=\"6\" width=\"8\" height=\"14\" rx=\"4\"/>"
                              "<path d=\"M9 6.5L7 4M15 6.5L17 4M12 20v-9\"/>"
                              "<path d=\"M8 10H4M8 15H3M16 10h4M16 15h5\"/>")},
    {"icons/settings.svg", KIT_SVG("<circle cx=\"12\" cy=\"12\" r=\"3\"/>"
                                   "<path d=\"M12 2v3M12 19v3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M2 12h3M19 12h3"
                                   "M4.9 19.1L7 17M17 7l2.1-2.1\"/>"
                                   "<circle cx=\"12\" cy=\"12\" r=\"7\"/>")},
    {"icons/palette.svg",
     KIT_SVG("<path d=\"M12 2a10 10 0 0 0 0 20c1.1 0 2-.9 2-2 0-.5-.2-1-.5-1.3-.3-.4-.5-.8-.5-1.3"
             " 0-1.1.9-2 2-2h2.4A5.6 5.6 0 0 0 22 9.8C22 5.5 17.5 2 12 2z\"/>"
             "<circle cx=\"7.5\" cy=\"11\" r=\"1\"/><circle cx=\"10\" cy=\"6.5\" r=\"1\"/>"
             "<circle cx=\"15\" cy=\"6.5\" r=\"1\"/>")},
    {"icons/circle-user.svg",
     KIT_SVG("<circle cx=\"12\" cy=\"12\" r=\"10\"/><circle cx=\"12\" cy=\"10\" r=\"3\"/>"
             "<path d=\"M6.2 18.6a7 7 0 0 1 11.6 0\"/>")},
    {"icons/info.svg", KIT_SVG("<circle cx=\"12\" cy=\"12\" r=\"10\"/><path d=\"M12 16v-5M12 8h.01\"/>")},
    {"icons/message-square.svg",
     KIT_SVG("<path d=\"M21 15a2 2 0 0 1-2 2H7l-4 4V5a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2z\"/>")},
};

#undef KIT_SVG

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class KitIcons final : public ui::AssetSource {
 public:
  std::expected<std::optional<std::span<const std::uint8_t>>, std::string> load(
      std::string_view path) override {
    return icons::load(path);
  }
  std::expected<std::vector<std::string>, std::string> list(std::string_view prefix) override {
    return icons::list(prefix);
  }
};

}  // namespace

std::optional<std::span<const std::uint8_t>> load(std::string_view path) {
  for (const auto& icon : kIcons) {
    if (icon.path == path)
      return bytes_of(icon.svg);
  }
  return std::nullopt;
}

std::vector<std::string> list(std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& icon : kIcons) {
    if (icon.path.starts_with(prefix))
      out.emplace_back(icon.path);
  }
  return out;
}

std::shared_ptr<ui::AssetSource> kit_icon_source() {
  return std::make_shared<KitIcons>();
}

}  // namespace core_ui::icons
