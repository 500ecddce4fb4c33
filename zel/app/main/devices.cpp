#include "zel/app/main/devices.h"

#include <charconv>

#include "core/i18n/i18n.h"
#include "lib/base/file.h"
#include "lib/base/utf8.h"
#include "lib/platform/paths.h"
#include "zel/app/main/launch.h"

namespace zel_app::main {

namespace {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// A device name stays on its line.
std::string one_line(const std::optional<std::string>& device) {
  std::string out = device.value_or("");
  for (auto& c : out) {
    if (c == '\n')
      c = ' ';
  }
  return out;
}

}  // namespace

Background parse_background(std::string_view text) {
  if (text == "blur" || text == "blur-standard")
    return {Background::Kind::Blur, false, 0};
  if (text == "blur-portrait")
    return {Background::Kind::Blur, true, 0};
  if (text.starts_with("colour-")) {
    std::string_view digits = text.substr(7);
    if (digits.starts_with('+'))
      digits.remove_prefix(1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() && value <= 2)
      return {Background::Kind::Colour, false, static_cast<std::uint8_t>(value)};
  }
  return {};
}

std::string background_text(const Background& background) {
  switch (background.kind) {
    case Background::Kind::Blur:
      return background.portrait ? "blur-portrait" : "blur-standard";
    case Background::Kind::Colour:
      return "colour-" + std::to_string(background.colour);
    case Background::Kind::None:
      break;
  }
  return "none";
}

DeviceChoices parse_devices(std::string_view text) {
  DeviceChoices choices;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
      continue;
    const std::string_view key = trim(line.substr(0, equals));
    const std::string_view value = trim(line.substr(equals + 1));
    auto device = value.empty() ? std::nullopt : std::optional<std::string>(value);
    if (key == "mic") {
      choices.mic = device;
    } else if (key == "speaker") {
      choices.speaker = device;
    } else if (key == "camera") {
      choices.camera = device;
    } else if (key == "noise") {
      choices.noise_off = value == "off";
    } else if (key == "background") {
      choices.background = parse_background(value);
    }
  }
  return choices;
}

std::string devices_text(const DeviceChoices& choices) {
  return "mic=" + one_line(choices.mic) + "\nspeaker=" + one_line(choices.speaker) +
         "\ncamera=" + one_line(choices.camera) + "\nnoise=" + (choices.noise_off ? "off" : "auto") +
         "\nbackground=" + background_text(choices.background) + "\n";
}

std::vector<std::string> device_choices(const std::optional<std::string>& default_device,
                                        const std::vector<std::string>& devices) {
  std::vector<std::string> out;
  out.reserve(devices.size() + 1);
  if (!default_device) {
    out.emplace_back(core_i18n::tr("Default"));
  } else if (auto text = core_i18n::translate("Default ({d})")) {
    const core_i18n::Arg args[] = {{"d", *default_device}};
    out.push_back(core_i18n::fill_placeholders(*text, args));
  } else {
    out.push_back("Default (" + *default_device + ")");
  }
  out.insert(out.end(), devices.begin(), devices.end());
  return out;
}

std::filesystem::path devices_file_path() {
  return platform::config_dir(kProduct) / "devices.txt";
}

DeviceChoices read_devices() {
  auto text = base::read_file(devices_file_path());
  if (!text || !base::utf8::valid(*text))
    return {};
  return parse_devices(*text);
}

void write_devices(const DeviceChoices& choices) {
  // The folder is not made here; a failed write keeps the choices in memory only.
  (void)base::write_file_atomic(devices_file_path(), devices_text(choices));
}

}  // namespace zel_app::main
