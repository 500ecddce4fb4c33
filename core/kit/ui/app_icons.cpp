#include "core/kit/ui/app_icons.h"

#include <array>

namespace core_ui::app_icons {
namespace {

#define ICON_SVG(width, body)                                                                              \
  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" " \
  "stroke-width=\"" width "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" body "</svg>\r\n"
// Most pictures: thin outlines.
#define THIN(body) ICON_SVG("1.6", body)
// The text-formatting, microphone, chat and screen pictures, a little heavier.
#define MID(body) ICON_SVG("1.7", body)
// The chevrons, which are small and need the weight.
#define BOLD(body) ICON_SVG("2", body)
#define CIRCLE9 "<circle cx=\"12\" cy=\"12\" r=\"9\"/>"
#define SLASH "<path d=\"M3 3l18 18\"/>"
#define TRAY "<path d=\"M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4\"/>"

struct Icon {
  std::string_view path;
  std::string_view svg;
};

// Shortest paths first: a look-up only compares paths of its own length.
constexpr Icon kIcons[] = {
    // 11
    {"icons/x.svg", THIN("<path d=\"M6 6l12 12M18 6L6 18\"/>")},
    // 13
    {"icons/pin.svg", THIN("<path d=\"M9 3h6l-1 6 4 4H6l4-4zM12 13v8\"/>")},
    {"icons/mic.svg", MID("<rect x=\"9\" y=\"3\" width=\"6\" height=\"11\" rx=\"3\"/>"
                          "<path d=\"M5 11a7 7 0 0 0 14 0M12 18v3M9 21h6\"/>")},
    // 14
    {"icons/more.svg", THIN("<circle cx=\"5\" cy=\"12\" r=\"1\"/><circle cx=\"12\" cy=\"12\" r=\"1\"/>"
                            "<circle cx=\"19\" cy=\"12\" r=\"1\"/>")},
    {"icons/plus.svg", THIN("<path d=\"M12 5v14M5 12h14\"/>")},
    {"icons/hash.svg", THIN("<path d=\"M5 9h15M4 15h15M10 4L8 20M16 4l-2 16\"/>")},
    {"icons/bell.svg", THIN("<path d=\"M6 16V11a6 6 0 0 1 12 0v5l2 2H4zM10 21h4\"/>")},
    {"icons/copy.svg", THIN("<rect x=\"9\" y=\"9\" width=\"11\" height=\"11\" rx=\"2\"/>"
                            "<path d=\"M5 15H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v1\"/>")},
    {"icons/file.svg", THIN("<path d=\"M6 3h8l4 4v14H6zM14 3v4h4\"/>")},
    {"icons/gear.svg", THIN("<circle cx=\"12\" cy=\"12\" r=\"3\"/><path d=\"M12 2v3M12 19v3M2 12h3M19 12h3"
                            "M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1L7 17M17 7l2.1-2.1\"/>")},
    {"icons/moon.svg", THIN("<path d=\"M20 14.5A8 8 0 0 1 9.5 4a8 8 0 1 0 10.5 10.5z\"/>")},
    {"icons/link.svg", THIN("<path d=\"M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1\"/>"
                            "<path d=\"M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1\"/>")},
    {"icons/bold.svg", MID("<path d=\"M7 4h6a4 4 0 0 1 0 8H7zM7 12h7a4 4 0 0 1 0 8H7z\"/>")},
    {"icons/code.svg", MID("<path d=\"M9 7l-5 5 5 5M15 7l5 5-5 5\"/>")},
    {"icons/list.svg", MID("<path d=\"M9 6h11M9 12h11M9 18h11M4.5 6h.01M4.5 12h.01M4.5 18h.01\"/>")},
    {"icons/send.svg", THIN("<path d=\"M4 12L20 4l-4 16-4-7zM12 13l8-9\"/>")},
    {"icons/lock.svg", THIN("<rect x=\"5\" y=\"11\" width=\"14\" height=\"10\" rx=\"2\"/>"
                            "<path d=\"M8 11V7a4 4 0 0 1 8 0v4\"/>")},
    {"icons/door.svg", THIN("<path d=\"M4 21h16M7 21V4a1 1 0 0 1 1-1h8a1 1 0 0 1 1 1v17\"/>"
                            "<circle cx=\"14\" cy=\"12\" r=\".8\"/>")},
    {"icons/chat.svg", MID("<path d=\"M4 5h16v11H9l-5 4z\"/>")},
    {"icons/info.svg", THIN(CIRCLE9 "<path d=\"M12 16v-5M12 8h.01\"/>")},
    {"icons/hand.svg", THIN("<path d=\"M8 13V6a1.5 1.5 0 0 1 3 0v5M11 11V4.5a1.5 1.5 0 0 1 3 0V11"
                            "M14 11V6a1.5 1.5 0 0 1 3 0v7a7 7 0 0 1-7 7h-.5a6 6 0 0 1-4.6-2.2L4 14.5"
                            "a1.5 1.5 0 0 1 2.3-1.9L8 14.5\"/>")},
    {"icons/mail.svg", THIN("<rect x=\"3\" y=\"5\" width=\"18\" height=\"14\" rx=\"2\"/>"
                            "<path d=\"M3 7l9 6 9-6\"/>")},
    // 15
    {"icons/reply.svg", THIN("<path d=\"M9 17l-5-5 5-5\"/><path d=\"M4 12h11a5 5 0 0 1 5 5v2\"/>")},
    {"icons/trash.svg", THIN("<path d=\"M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3\"/>")},
    {"icons/smile.svg", THIN(CIRCLE9 "<path d=\"M8.5 14a4 4 0 0 0 7 0M9 9.5h.01M15 9.5h.01\"/>")},
    {"icons/users.svg", THIN("<circle cx=\"9\" cy=\"8\" r=\"3.5\"/><path d=\"M3 20a6 6 0 0 1 12 0"
                             "M16 4.5a3.5 3.5 0 0 1 0 7M18 14a6 6 0 0 1 3 6\"/>")},
    {"icons/check.svg", THIN("<path d=\"M5 12.5l4.5 4.5L19 7.5\"/>")},
    {"icons/image.svg", THIN("<rect x=\"3\" y=\"4\" width=\"18\" height=\"16\" rx=\"2\"/>"
                             "<circle cx=\"9\" cy=\"9.5\" r=\"1.5\"/><path d=\"M21 16l-5-5-9 9\"/>")},
    {"icons/inbox.svg", THIN("<path d=\"M3 13h5l1.5 3h5l1.5-3h5\"/><path d=\"M5.5 5h13L21 13v6a1 1 0 0 1-1 1"
                             "H4a1 1 0 0 1-1-1v-6z\"/>")},
    {"icons/fence.svg", MID("<rect x=\"3\" y=\"4\" width=\"18\" height=\"16\" rx=\"2\"/>"
                            "<path d=\"M10 10l-2 2 2 2M14 10l2 2-2 2\"/>")},
    {"icons/quote.svg", MID("<path d=\"M5 5v14M9 8h10M9 12h10M9 16h6\"/>")},
    {"icons/phone.svg", THIN("<path d=\"M5 4h4l2 5-2.5 1.5a11 11 0 0 0 5 5L15 13l5 2v4a2 2 0 0 1-2 2"
                             "A16 16 0 0 1 3 6a2 2 0 0 1 2-2z\"/>")},
    {"icons/video.svg", THIN("<rect x=\"3\" y=\"6\" width=\"13\" height=\"12\" rx=\"2\"/>"
                             "<path d=\"M16 10l5-3v10l-5-3\"/>")},
    {"icons/globe.svg", THIN(CIRCLE9 "<path d=\"M3 12h18M12 3a14 14 0 0 1 0 18M12 3a14 14 0 0 0 0 18\"/>")},
    {"icons/notes.svg", THIN("<rect x=\"5\" y=\"3\" width=\"14\" height=\"18\" rx=\"2\"/>"
                             "<path d=\"M9 8h6M9 12h6M9 16h4\"/>")},
    {"icons/clock.svg", THIN(CIRCLE9 "<path d=\"M12 7v5l3 2\"/>")},
    // 16
    {"icons/pencil.svg", THIN("<path d=\"M4 20l1-5L16 4l4 4L9 19zM14 6l4 4\"/>")},
    {"icons/search.svg", THIN("<circle cx=\"11\" cy=\"11\" r=\"7\"/><path d=\"M16 16l5 5\"/>")},
    {"icons/folder.svg", THIN("<path d=\"M3 6a1 1 0 0 1 1-1h5l2 2h9a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H4"
                              "a1 1 0 0 1-1-1z\"/>")},
    {"icons/upload.svg", THIN(TRAY "<path d=\"M17 8l-5-5-5 5M12 3v12\"/>")},
    {"icons/italic.svg", MID("<path d=\"M10 4h8M6 20h8M14 4l-4 16\"/>")},
    {"icons/strike.svg", MID("<path d=\"M5 12h14\"/><path d=\"M16 7.5C15.5 5.8 14 4.5 12 4.5c-2.5 0-4 1.3-4 3"
                             " 0 1.4.8 2.4 2.6 3M8 16.5c.5 1.7 2 3 4 3 2.5 0 4-1.3 4-3\"/>")},
    {"icons/expand.svg", MID("<path d=\"M14 4h6v6M10 20H4v-6M20 4l-7 7M4 20l7-7\"/>")},
    {"icons/shrink.svg", MID("<path d=\"M4 14h6v6M20 10h-6V4M10 14l-7 7M14 10l7-7\"/>")},
    // The one solid picture: a receiver laid down.
    {"icons/hangup.svg",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"currentColor\">"
     "<path d=\"M3.5 14.5c-.6-.6-.6-1.6 0-2.2C5.8 10 8.8 8.8 12 8.8s6.2 1.2 8.5 3.5c.6.6.6 1.6 0 2.2l-1.6 1.6"
     "c-.5.5-1.3.6-1.9.2l-2-1.3c-.4-.3-.7-.8-.7-1.3V12c-1.4-.4-3.2-.4-4.6 0v1.7c0 .5-.3 1-.7 1.3l-2 1.3"
     "c-.6.4-1.4.3-1.9-.2z\"/></svg>\r\n"},
    {"icons/screen.svg", MID("<rect x=\"3\" y=\"4\" width=\"18\" height=\"12\" rx=\"2\"/>"
                             "<path d=\"M8 20h8M12 16v4\"/>")},
    {"icons/funnel.svg", THIN("<path d=\"M3 4h18l-7 9v6l-4 2v-8z\"/>")},
    {"icons/repeat.svg", THIN("<path d=\"M17 2l3 3-3 3M4 11V9a4 4 0 0 1 4-4h12M7 22l-3-3 3-3"
                              "M20 13v2a4 4 0 0 1-4 4H4\"/>")},
    // 17
    {"icons/at-sign.svg", THIN("<circle cx=\"12\" cy=\"12\" r=\"4\"/>"
                               "<path d=\"M16 8v5a3 3 0 0 0 6 0v-1a10 10 0 1 0-4 8\"/>")},
    {"icons/archive.svg", THIN("<rect x=\"3\" y=\"4\" width=\"18\" height=\"5\" rx=\"1\"/>"
                               "<path d=\"M5 9v11h14V9M10 13h4\"/>")},
    {"icons/log-out.svg", THIN("<path d=\"M9 21H5V3h4M16 17l5-5-5-5M21 12H9\"/>")},
    {"icons/history.svg", THIN("<path d=\"M3 12a9 9 0 1 0 3-6.7L3 8M3 3v5h5M12 7v5l3 2\"/>")},
    {"icons/forward.svg", THIN("<path d=\"M15 7l5 5-5 5\"/><path d=\"M20 12H9a5 5 0 0 0-5 5v2\"/>")},
    {"icons/mic-off.svg", MID(SLASH "<path d=\"M9 9v2a3 3 0 0 0 5.1 2.1M15 9.3V6a3 3 0 0 0-5.7-1.3"
                                    "M5 11a7 7 0 0 0 11.5 5.3M19 11a7 7 0 0 1-.6 2.8M12 18v3M9 21h6\"/>")},
    {"icons/eye-off.svg",
     THIN(SLASH "<path d=\"M10.6 6.1A10 10 0 0 1 12 6c5 0 8.5 4 9.5 6-.4.9-1.2 2.1-2.3 3.3"
                "M6.6 6.6C4.5 8 3.1 10.1 2.5 12c1 2 4.5 6 9.5 6 1.9 0 3.6-.6 5-1.5"
                "M9.9 9.9a3 3 0 0 0 4.2 4.2\"/>")},
    {"icons/gamepad.svg", THIN("<rect x=\"2\" y=\"7\" width=\"20\" height=\"11\" rx=\"5\"/>"
                               "<path d=\"M7 11v3M5.5 12.5h3M15 12h.01M18 13.5h.01\"/>")},
    // 18
    {"icons/bookmark.svg", THIN("<path d=\"M6 3h12v18l-6-4-6 4z\"/>")},
    {"icons/bell-dot.svg", THIN("<path d=\"M6 16V11a6 6 0 0 1 8.5-5.5M18 11v5l2 2H4M10 21h4\"/>"
                                "<circle cx=\"18\" cy=\"6\" r=\"2.5\"/>")},
    {"icons/bell-off.svg", THIN(SLASH "<path d=\"M8.5 5.6A6 6 0 0 1 18 11v3M6 11v5l-2 2h14M10 21h4\"/>")},
    {"icons/download.svg", THIN(TRAY "<path d=\"M7 10l5 5 5-5M12 15V3\"/>")},
    {"icons/contrast.svg", THIN(CIRCLE9 "<path d=\"M12 3v18M12 7h4.5M12 11h6.8M12 15h6.5M12 19h2.5\"/>")},
    {"icons/numbered.svg", MID("<path d=\"M10 6h10M10 12h10M10 18h10M4 5l1.5-1v5M4 9h3"
                               "M4 14.5a1.5 1.5 0 0 1 3 .5L4 19h3\"/>")},
    {"icons/keyboard.svg", THIN("<rect x=\"2\" y=\"5\" width=\"20\" height=\"14\" rx=\"2\"/>"
                                "<path d=\"M6 9h.01M10 9h.01M14 9h.01M18 9h.01M6 13h.01M18 13h.01"
                                "M10 13h4M7 16h10\"/>")},
    {"icons/calendar.svg", THIN("<rect x=\"3\" y=\"5\" width=\"18\" height=\"16\" rx=\"2\"/>"
                                "<path d=\"M3 10h18M8 3v4M16 3v4\"/>")},
    {"icons/windowed.svg", MID("<path d=\"M8 3v5H3M16 3v5h5M8 21v-5H3M16 21v-5h5\"/>")},
    {"icons/text-pen.svg", THIN("<path d=\"M4 7V5h12v2M10 5v14M7 19h6M15 19l5-5 1.5 1.5-5 5H15z\"/>")},
    // 19
    {"icons/paperclip.svg", THIN("<path d=\"M20 11l-8.5 8.5a5 5 0 0 1-7-7L13 4a3.5 3.5 0 0 1 5 5l-8.5 8.5"
                                 "a2 2 0 0 1-3-3L14 7\"/>")},
    {"icons/chart-bar.svg", MID("<path d=\"M4 20h16M7 16v-5M12 16V6M17 16V9\"/>")},
    {"icons/chev-left.svg", BOLD("<path d=\"M15 6l-6 6 6 6\"/>")},
    {"icons/chev-down.svg", BOLD("<path d=\"M6 9l6 6 6-6\"/>")},
    // 20
    {"icons/camera-off.svg",
     THIN(SLASH "<path d=\"M15 15.5V17a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h2"
                "M10 6h4a1 1 0 0 1 1 1v3.5l6-3.5v10\"/>")},
    {"icons/fullscreen.svg", MID("<path d=\"M3 8V3h5M21 8V3h-5M3 16v5h5M21 16v5h-5\"/>")},
    {"icons/chev-right.svg", BOLD("<path d=\"M9 6l6 6-6 6\"/>")},
    // 21
    {"icons/plus-circle.svg", THIN(CIRCLE9 "<path d=\"M12 8v8M8 12h8\"/>")},
    {"icons/layout-grid.svg", THIN("<rect x=\"3\" y=\"3\" width=\"7\" height=\"7\" rx=\"1\"/>"
                                   "<rect x=\"14\" y=\"3\" width=\"7\" height=\"7\" rx=\"1\"/>"
                                   "<rect x=\"3\" y=\"14\" width=\"7\" height=\"7\" rx=\"1\"/>"
                                   "<rect x=\"14\" y=\"14\" width=\"7\" height=\"7\" rx=\"1\"/>")},
    // 22
    {"icons/circle-alert.svg", THIN(CIRCLE9 "<path d=\"M12 7.5v5M12 16h.01\"/>")},
    // 23
    {"icons/external-link.svg", THIN("<path d=\"M14 4h6v6M20 4l-9 9\"/><path d=\"M18 14v5a1 1 0 0 1-1 1H5"
                                     "a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5\"/>")},
};

#undef TRAY
#undef SLASH
#undef CIRCLE9
#undef BOLD
#undef MID
#undef THIN
#undef ICON_SVG

constexpr std::size_t kShortest = 11;
constexpr std::size_t kLongest = 23;

// For each path length, where its entries begin in the table (one past the end last).
constexpr auto kStarts = [] {
  std::array<std::size_t, kLongest - kShortest + 2> starts{};
  std::size_t at = 0;
  for (std::size_t length = kShortest; length <= kLongest + 1; ++length) {
    while (at < std::size(kIcons) && kIcons[at].path.size() < length)
      ++at;
    starts[length - kShortest] = at;
  }
  return starts;
}();

constexpr bool shortest_first() {
  for (std::size_t i = 1; i < std::size(kIcons); ++i)
    if (kIcons[i].path.size() < kIcons[i - 1].path.size())
      return false;
  return kIcons[0].path.size() == kShortest && kIcons[std::size(kIcons) - 1].path.size() == kLongest;
}
static_assert(std::size(kIcons) == 77);
static_assert(shortest_first(), "the table is kept shortest path first");

constexpr auto kPaths = [] {
  std::array<std::string_view, std::size(kIcons)> paths{};
  for (std::size_t i = 0; i < paths.size(); ++i)
    paths[i] = kIcons[i].path;
  return paths;
}();

class AppIcons final : public ui::AssetSource {
 public:
  std::expected<std::optional<std::span<const std::uint8_t>>, std::string> load(
      std::string_view path) override {
    return app_icons::load(path);
  }
  std::expected<std::vector<std::string>, std::string> list(std::string_view) override { return {}; }
};

}  // namespace

std::optional<std::span<const std::uint8_t>> load(std::string_view path) {
  if (path.size() < kShortest || path.size() > kLongest)
    return std::nullopt;
  const std::size_t group = path.size() - kShortest;
  for (std::size_t i = kStarts[group]; i < kStarts[group + 1]; ++i) {
    if (kIcons[i].path == path)
      return std::span(reinterpret_cast<const std::uint8_t*>(kIcons[i].svg.data()), kIcons[i].svg.size());
  }
  return std::nullopt;
}

std::span<const std::string_view> paths() {
  return kPaths;
}

std::shared_ptr<ui::AssetSource> source() {
  return std::make_shared<AppIcons>();
}

}  // namespace core_ui::app_icons
