#include <gtest/gtest.h>

#include "core/kit/shell/toasts/toast_xml.h"

namespace shell_toasts {
namespace {

TEST(ToastXml, EscapesEntitiesAndDropsControlCharacters) {
  MessageToast t{.kind = TargetKind::thread, .id = 42, .heading = "<a & \"b\" 'c'>", .body = "x\r\ny\tz\x01"};
  EXPECT_EQ(
      message_toast_xml(t),
      "<toast launch=\"thread=42\" activationType=\"foreground\"><visual><binding template=\"ToastGeneric\">"
      "<text>&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;</text><text>x\ny\tz</text></binding></visual>"
      "<audio silent=\"true\"/></toast>");
}

TEST(ToastXml, UrgentTitleAndReplyBox) {
  MessageToast urgent{.kind = TargetKind::thread,
                      .id = -3,
                      .heading = "H",
                      .body = "B",
                      .urgent = true,
                      .reply = true,
                      .sound = true};
  EXPECT_EQ(
      message_toast_xml(urgent),
      "<toast launch=\"thread=-3\" activationType=\"foreground\"><visual><binding template=\"ToastGeneric\">"
      "<text>H</text><text>Urgentní</text><text>B</text></binding></visual>"
      "<actions><input id=\"reply\" type=\"text\" placeHolderContent=\"Odpovědět\"/><action "
      "content=\"Odeslat\" "
      "arguments=\"thread=-3\" activationType=\"foreground\" hint-inputId=\"reply\"/></actions>"
      "<audio src=\"ms-winsoundevent:Notification.IM\"/></toast>");
  urgent.title = "T";
  EXPECT_EQ(message_title_line(urgent), "Urgentní: T");

  MessageToast meeting{.kind = TargetKind::meeting, .id = 7, .reply = true};
  EXPECT_EQ(message_toast_xml(meeting).find("<actions>"), std::string::npos);
}

TEST(ToastXml, CallToastWithPictureAndButtons) {
  CallToast t{.caller = "Eva", .call = 5, .picture = "C:\\pics\\a&b.png", .video = true};
  EXPECT_EQ(call_toast_xml(t),
            "<toast scenario=\"incomingCall\" useButtonStyle=\"true\" launch=\"call=5;look\" "
            "activationType=\"foreground\"><visual><binding template=\"ToastGeneric\"><text>Eva</text>"
            "<text>Příchozí videohovor</text><image placement=\"appLogoOverride\" hint-crop=\"circle\" "
            "src=\"file:///C:/pics/a&amp;b.png\"/></binding></visual><actions>"
            "<action content=\"Přijmout s videem\" arguments=\"call=5;video\" activationType=\"foreground\" "
            "hint-buttonStyle=\"Success\"/>"
            "<action content=\"Přijmout\" arguments=\"call=5;audio\" activationType=\"foreground\" "
            "hint-buttonStyle=\"Success\"/>"
            "<action content=\"Odmítnout\" arguments=\"call=5;decline\" activationType=\"foreground\" "
            "hint-buttonStyle=\"Critical\"/></actions><audio silent=\"true\"/></toast>");
  CallToast audio{.caller = "Jan", .call = 1};
  const auto xml = call_toast_xml(audio);
  EXPECT_NE(xml.find("<text>Příchozí hovor</text>"), std::string::npos);
  EXPECT_EQ(xml.find("video"), std::string::npos);
  EXPECT_EQ(xml.find("<image"), std::string::npos);
}

TEST(ToastArguments, ParseLaunch) {
  using Parsed = std::optional<std::pair<TargetKind, std::int64_t>>;
  const std::pair<const char*, Parsed> cases[] = {
      {"thread=42", std::pair{TargetKind::thread, 42}},
      {"meeting=-7", std::pair{TargetKind::meeting, -7}},
      {"thread=+8", std::pair{TargetKind::thread, 8}},
      {"thread=", std::nullopt},
      {"thread=-", std::nullopt},
      {"thread=+", std::nullopt},
      {"thread=+-5", std::nullopt},
      {"thread=4a", std::nullopt},
      {"thread=9223372036854775808", std::nullopt},
      {"threads=1", std::nullopt},
      {"Thread=1", std::nullopt},
      {"thread", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(parse_launch(text), expected) << text;
}

TEST(ToastArguments, ParseCallArguments) {
  using Parsed = std::optional<std::pair<std::int64_t, CallChoice>>;
  const std::pair<const char*, Parsed> cases[] = {
      {"call=5;video", std::pair{5, CallChoice::video}},
      {"call=-2;decline", std::pair{-2, CallChoice::decline}},
      {"call=5;look", std::pair{5, CallChoice::look}},
      {"call=5;Video", std::nullopt},
      {"call=;audio", std::nullopt},
      {"call=5audio", std::nullopt},
      {"calls=5;audio", std::nullopt},
      {"thread=5", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(parse_call_arguments(text), expected) << text;
}

TEST(ToastArguments, ReplyText) {
  EXPECT_EQ(reply_text("   "), std::nullopt);
  EXPECT_EQ(reply_text(""), std::nullopt);
  EXPECT_EQ(reply_text("  hi  "), "  hi  ");
}

}  // namespace
}  // namespace shell_toasts
