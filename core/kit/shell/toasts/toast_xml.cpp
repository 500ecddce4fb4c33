#include "core/kit/shell/toasts/toast_xml.h"

#include <fmt/format.h>
#include <charconv>

#include "core/i18n/i18n.h"

namespace shell_toasts {

namespace {

constexpr std::string_view kReplyInput = "reply";

// An optional sign, then at least one digit and nothing else, within 64 bits.
std::optional<std::int64_t> parse_id(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.starts_with('-'))
      return std::nullopt;
  }
  if (text.empty())
    return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace

std::string_view choice_word(CallChoice choice) {
  switch (choice) {
    case CallChoice::video:
      return "video";
    case CallChoice::audio:
      return "audio";
    case CallChoice::decline:
      return "decline";
    case CallChoice::look:
      return "look";
  }
  return "look";
}

std::string launch_argument(TargetKind kind, std::int64_t id) {
  return fmt::format("{}={}", kind == TargetKind::thread ? "thread" : "meeting", id);
}

std::string call_argument(std::int64_t call, CallChoice choice) {
  return fmt::format("call={};{}", call, choice_word(choice));
}

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        if (byte < 32 && c != '\t' && c != '\n')
          break;
        out += c;
    }
  }
  return out;
}

std::string message_title_line(const MessageToast& toast) {
  if (!toast.urgent)
    return toast.title;
  if (toast.title.empty())
    return std::string(core_i18n::tr("Urgentní"));
  return fmt::format("Urgentní: {}", toast.title);
}

std::string message_toast_xml(const MessageToast& toast) {
  const std::string launch = xml_escape(launch_argument(toast.kind, toast.id));
  const std::string title = message_title_line(toast);
  std::string xml = fmt::format(
      R"(<toast launch="{}" activationType="foreground"><visual><binding template="ToastGeneric">)", launch);
  xml += fmt::format("<text>{}</text>", xml_escape(toast.heading));
  if (!title.empty())
    xml += fmt::format("<text>{}</text>", xml_escape(title));
  xml += fmt::format("<text>{}</text>", xml_escape(toast.body));
  xml += "</binding></visual>";
  if (toast.kind == TargetKind::thread && toast.reply) {
    xml += fmt::format(
        R"(<actions><input id="{0}" type="text" placeHolderContent="Odpovědět"/><action content="Odeslat" arguments="{1}" activationType="foreground" hint-inputId="{0}"/></actions>)",
        kReplyInput, launch);
  }
  xml += toast.sound ? R"(<audio src="ms-winsoundevent:Notification.IM"/></toast>)"
                     : R"(<audio silent="true"/></toast>)";
  return xml;
}

std::string call_toast_xml(const CallToast& toast) {
  std::string xml = fmt::format(
      R"(<toast scenario="incomingCall" useButtonStyle="true" launch="{}" activationType="foreground"><visual><binding template="ToastGeneric">)",
      call_argument(toast.call, CallChoice::look));
  xml += fmt::format("<text>{}</text>", xml_escape(toast.caller));
  xml += toast.video ? "<text>Příchozí videohovor</text>" : "<text>Příchozí hovor</text>";
  if (toast.picture) {
    std::string path = *toast.picture;
    for (char& c : path) {
      if (c == '\\')
        c = '/';
    }
    xml += fmt::format(R"(<image placement="appLogoOverride" hint-crop="circle" src="{}"/>)",
                       xml_escape("file:///" + path));
  }
  xml += "</binding></visual><actions>";
  constexpr std::string_view kAction =
      R"(<action content="{}" arguments="{}" activationType="foreground" hint-buttonStyle="{}"/>)";
  if (toast.video) {
    xml += fmt::format(kAction, "Přijmout s videem", call_argument(toast.call, CallChoice::video), "Success");
  }
  xml += fmt::format(kAction, "Přijmout", call_argument(toast.call, CallChoice::audio), "Success");
  xml += fmt::format(kAction, "Odmítnout", call_argument(toast.call, CallChoice::decline), "Critical");
  xml += R"(</actions><audio silent="true"/></toast>)";
  return xml;
}

std::optional<std::pair<TargetKind, std::int64_t>> parse_launch(std::string_view text) {
  const auto eq = text.find('=');
  if (eq == std::string_view::npos)
    return std::nullopt;
  const auto key = text.substr(0, eq);
  TargetKind kind;
  if (key == "thread") {
    kind = TargetKind::thread;
  } else if (key == "meeting") {
    kind = TargetKind::meeting;
  } else {
    return std::nullopt;
  }
  const auto id = parse_id(text.substr(eq + 1));
  if (!id)
    return std::nullopt;
  return std::pair{kind, *id};
}

std::optional<std::pair<std::int64_t, CallChoice>> parse_call_arguments(std::string_view text) {
  constexpr std::string_view kPrefix = "call=";
  if (!text.starts_with(kPrefix))
    return std::nullopt;
  text.remove_prefix(kPrefix.size());
  const auto semi = text.find(';');
  if (semi == std::string_view::npos)
    return std::nullopt;
  const auto word = text.substr(semi + 1);
  std::optional<CallChoice> choice;
  for (const auto c : {CallChoice::video, CallChoice::audio, CallChoice::decline, CallChoice::look}) {
    if (choice_word(c) == word)
      choice = c;
  }
  if (!choice)
    return std::nullopt;
  const auto call = parse_id(text.substr(0, semi));
  if (!call)
    return std::nullopt;
  return std::pair{*call, *choice};
}

std::optional<std::string> reply_text(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos)
    return std::nullopt;
  return std::string(text);
}

}  // namespace shell_toasts
