#include "core/kit/shell/kit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(FrameActions, AreKnownByNameFromTheStart) {
  const char* names[] = {"frame::ZoomIn",        "frame::Cmd2",         "frame::Cmd3",
                         "frame::ZoomOut",       "frame::ZoomReset",    "frame::Cmd0",
                         "frame::Cmd1",          "frame::OpenKeys",     "frame::CheckUpdates",
                         "frame::ReportProblem", "frame::GiveFeedback", "frame::FocusSearch",
                         "frame::Dismiss",       "frame::OpenSettings"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const ui::ActionInfo* info = ui::ActionRegistry::global().find(name);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->json_schema);
    EXPECT_TRUE(info->deprecated_aliases.empty());
    // Any argument is ignored.
    auto action = ui::ActionRegistry::global().build(name, R"({"ignored": 1})");
    ASSERT_TRUE(action);
    EXPECT_EQ((*action)->name(), name);
    EXPECT_TRUE((*action)->equals(*(*action)->clone()));
  }
  EXPECT_FALSE(core_shell::frame::ZoomIn().equals(core_shell::frame::ZoomOut()));
}

// Each case runs in a child process: the catalogues are the process's.
class KitStart : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("shell-kit-" + std::to_string(::getpid()));
    fs::create_directories(folder / "zel");
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    ::setenv("LANGUAGE", "fr", 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override { fs::remove_all(folder); }
  void choose(const char* text) { std::ofstream(folder / "zel" / "window.txt", std::ios::trunc) << text; }
  fs::path folder;
};

const char* kGerman =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nLanguage: de\\n\"\n\n"
    "msgid \"Zavřít\"\nmsgstr \"Schließen\"\n";

TEST_F(KitStart, TheKitsEnglishComesWithTheFallbackEvenForAGermanOnlyApplication) {
  choose("language=en\n");
  const core_i18n::CatalogSource app[] = {{"de", kGerman}};
  EXPECT_EXIT(
      {
        core_shell::start_kit("en", "zel", app);
        std::exit(core_i18n::tr("Nastavení") == "Settings" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        core_shell::start_kit("de", "zel", app);
        std::exit(core_i18n::tr("Nastavení") == "Nastavení" && core_i18n::tr("Zavřít") == "Schließen" ? 0
                                                                                                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(KitStart, WithoutAChosenLanguageTheFallbackSpeaks) {
  choose("other=1\n");
  EXPECT_EXIT(
      {
        core_shell::start_kit("en", "zel", {});
        std::exit(!core_i18n::language() || *core_i18n::language() == "en" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

std::shared_ptr<ui::StaticAssets> assets(std::initializer_list<std::pair<const char*, const char*>> files) {
  auto out = std::make_shared<ui::StaticAssets>();
  for (const auto& [path, text] : files)
    out->add(path, std::string_view(text));
  return out;
}

std::string text_of(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class FailingSource final : public ui::AssetSource {
 public:
  std::expected<std::optional<std::span<const std::uint8_t>>, std::string> load(std::string_view) override {
    return std::unexpected(std::string("broken"));
  }
  std::expected<std::vector<std::string>, std::string> list(std::string_view) override {
    return std::unexpected(std::string("broken"));
  }
};

TEST(ShellAssets, TheApplicationsOwnAssetWinsAndListingsHoldEachPathOnce) {
  auto app = assets({{"icons/close.svg", "app"}, {"logo.png", "logo"}});
  auto kit = assets({{"icons/close.svg", "kit"}, {"icons/pin.svg", "pin"}});
  core_shell::ShellAssets layered({std::make_shared<FailingSource>(), app}, kit);

  EXPECT_EQ(text_of(**layered.load("icons/close.svg")), "app");
  EXPECT_EQ(text_of(**layered.load("icons/pin.svg")), "pin");
  // The component library's own icons come last.
  EXPECT_TRUE(*layered.load("icons/check.svg"));
  EXPECT_FALSE(layered.load("icons/none.svg"));
  auto empty = layered.load("");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(*empty);

  core_shell::ShellAssets listing({app}, kit);
  auto listed = listing.list("icons/");
  ASSERT_TRUE(listed);
  EXPECT_TRUE(std::is_sorted(listed->begin(), listed->end()));
  EXPECT_EQ(std::count(listed->begin(), listed->end(), "icons/close.svg"), 1);
  EXPECT_EQ(std::count(listed->begin(), listed->end(), "icons/pin.svg"), 1);
  EXPECT_FALSE(core_shell::ShellAssets({std::make_shared<FailingSource>()}).list("icons/"));
}

}  // namespace
