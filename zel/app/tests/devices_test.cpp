// The call device choices file: what each line gives, and what the writer keeps on its five lines.

#include <gtest/gtest.h>

#include "zel/app/main/devices.h"

namespace {

namespace m = zel_app::main;
using Kind = m::Background::Kind;

TEST(Devices, EachLineGivesItsMemberAndNothingElse) {
  struct Case {
    std::string text;
    m::DeviceChoices choices;
  };
  const Case cases[] = {
      {"mic=  USB Mic \r\nnoise=off\n", {"USB Mic", std::nullopt, std::nullopt, {}, true}},
      {"noise=OFF\n", {}},
      {"background=colour-2", {std::nullopt, std::nullopt, std::nullopt, {Kind::Colour, false, 2}, false}},
      {"background=colour-3", {}},
      {"background=colour-+1", {std::nullopt, std::nullopt, std::nullopt, {Kind::Colour, false, 1}, false}},
      {"background=colour-", {}},
      {"background=colour--1", {}},
      {"background=blur", {std::nullopt, std::nullopt, std::nullopt, {Kind::Blur, false, 0}, false}},
      {"background=blur-portrait", {std::nullopt, std::nullopt, std::nullopt, {Kind::Blur, true, 0}, false}},
      {"=USB Mic\nmic\ncamera=\nspeaker=A\nspeaker=B", {std::nullopt, "B", std::nullopt, {}, false}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(m::parse_devices(c.text), c.choices);
  }
}

TEST(Devices, TheWriterKeepsFiveLinesAndReadsBack) {
  EXPECT_EQ(m::devices_text({}), "mic=\nspeaker=\ncamera=\nnoise=auto\nbackground=none\n");
  const m::DeviceChoices chosen{"Desk\nMic", "Speakers", "Cam", {Kind::Blur, true, 0}, true};
  const std::string text = m::devices_text(chosen);
  EXPECT_EQ(text, "mic=Desk Mic\nspeaker=Speakers\ncamera=Cam\nnoise=off\nbackground=blur-portrait\n");
  auto back = m::parse_devices(text);
  EXPECT_EQ(back.mic, "Desk Mic");
  EXPECT_EQ(back.background, chosen.background);
  EXPECT_TRUE(back.noise_off);
}

TEST(Devices, ChoicesStartWithTheDefaultNamedWhenKnown) {
  EXPECT_EQ(m::device_choices(std::nullopt, {"USB Mic", "Headset"}),
            (std::vector<std::string>{"Default", "USB Mic", "Headset"}));
  EXPECT_EQ(m::device_choices("Headset", {"Headset"}),
            (std::vector<std::string>{"Default (Headset)", "Headset"}));
  EXPECT_EQ(m::device_choices(std::nullopt, {}), std::vector<std::string>{"Default"});
}

}  // namespace
