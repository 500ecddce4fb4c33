#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// What the client tells the desktop about new messages and incoming calls, and
// the argument texts a shown toast echoes back when the user acts on it.
namespace shell_toasts {

enum class TargetKind { thread, meeting };

// In the order of their values.
enum class CallChoice { video, audio, decline, look };

struct MessageToast {
  TargetKind kind = TargetKind::thread;
  std::int64_t id = 0;
  std::string heading;  // first line, shown even when empty
  std::string title;    // second line, only when not empty
  std::string body;     // last line
  bool urgent = false;
  bool reply = false;  // a quick-reply box; threads only
  bool sound = false;
};

struct CallToast {
  std::string caller;
  std::int64_t call = 0;
  std::optional<std::string> picture;  // a file path of the caller's picture
  bool video = false;
};

struct MessageActivation {
  TargetKind kind = TargetKind::thread;
  std::int64_t id = 0;
  std::optional<std::string> reply;
  bool operator==(const MessageActivation&) const = default;
};

struct CallActivation {
  std::int64_t call = 0;
  CallChoice choice = CallChoice::look;
  bool operator==(const CallActivation&) const = default;
};

std::string_view choice_word(CallChoice choice);

// "thread=42", "meeting=-7".
std::string launch_argument(TargetKind kind, std::int64_t id);
// "call=5;video".
std::string call_argument(std::int64_t call, CallChoice choice);

// The five XML entities; tab and line feed stay, other control characters are dropped.
std::string xml_escape(std::string_view text);

// The second line of a message toast: the urgent mark goes in front of the title.
std::string message_title_line(const MessageToast& toast);

std::string message_toast_xml(const MessageToast& toast);
std::string call_toast_xml(const CallToast& toast);

// "thread=42" or "meeting=-7"; nothing for any other text.
std::optional<std::pair<TargetKind, std::int64_t>> parse_launch(std::string_view text);
// "call=5;video"; nothing for any other text.
std::optional<std::pair<std::int64_t, CallChoice>> parse_call_arguments(std::string_view text);

// The quick reply as the client takes it: nothing when empty or only white space,
// else the text untrimmed.
std::optional<std::string> reply_text(std::string_view text);

}  // namespace shell_toasts
