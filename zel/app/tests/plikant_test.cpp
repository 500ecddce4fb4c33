#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "zel/app/sync/plikant.h"

namespace {

namespace sync = zel_app::sync;
namespace st = zel_app::ui::state;

struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zel-plikant-" + std::to_string(::getpid()));
  Folder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path write(const char* name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
    return path / name;
  }
};

TEST(Plikant, TheConfigurationReadsWholeOrNotAtAll) {
  Folder folder;
  struct Case {
    std::string text;
    bool read;  // false: the default configuration
    bool paused = false;
  };
  const Case cases[] = {
      {R"({})", true},
      {R"({"who": null, "paused": true, "future": [1, {"x": 2}]})", true, true},
      {R"({"paused": null})", false},
      {R"({"libraries": [{"key": "me", "name": "Me"}]})", false},  // a library without its path
      {R"({"paused": true, "paused": false})", false},
      {"\xEF\xBB\xBF{}", false},  // a byte-order mark
      {"", false},
      {R"([null, "/home/ema/zél", true])", true, true},  // the array form, trailing defaults
  };
  for (const auto& c : cases) {
    const auto config = sync::read_plikant_config(folder.write("plikant.json", c.text));
    if (!c.read)
      EXPECT_EQ(config, sync::Config{}) << c.text;
    EXPECT_EQ(config.paused, c.paused) << c.text;
  }
  const auto config = sync::read_plikant_config(folder.write(
      "plikant.json",
      R"({"root": "/home/ema/zél", "set_up": true, "libraries": [{"key": "team-7", "name": "Tým", "path": "/p"}]})"));
  EXPECT_EQ(config.root, "/home/ema/zél");
  EXPECT_TRUE(config.set_up);
  ASSERT_EQ(config.libraries.size(), 1u);
  EXPECT_EQ(config.libraries[0], (sync::Library{"team-7", "Tým", "/p"}));
  EXPECT_EQ(sync::read_plikant_config(folder.path / "missing.json"), sync::Config{});
}

TEST(Plikant, TheStatusReadsItsStatesAndAnUnreadableOneGivesNone) {
  Folder folder;
  const auto read = [&](const std::string& text) {
    return sync::read_plikant_status(folder.write("plikant-stav.json", text));
  };
  ASSERT_TRUE(read("{}"));
  EXPECT_EQ(read("{}")->state, sync::State::Current);
  EXPECT_EQ(read(R"({"state": "Paused"})")->state, sync::State::Paused);
  EXPECT_EQ(read(R"({"state": {"Paused": null}})")->state, sync::State::Paused);
  EXPECT_FALSE(read(R"({"state": "paused"})"));
  EXPECT_FALSE(read(R"({"state": null})"));
  EXPECT_FALSE(read(R"({"problem": {"words": "Sign in"}})"));
  EXPECT_FALSE(read(R"({"problem": null})")->problem);
  auto full = read(
      R"({"state": "Error", "problem": {"words": "Sign in again", "fix": "SignIn"},
          "libraries": [{"key": "me", "name": "Me", "path": "/m", "last": 1700000000, "error": null}]})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->problem, (sync::Problem{"Sign in again", sync::Fix::SignIn}));
  ASSERT_EQ(full->libraries.size(), 1u);
  EXPECT_EQ(full->libraries[0].last, 1700000000);
  EXPECT_FALSE(full->libraries[0].error);
  for (const char* last : {"1.5", "1e9", "99999999999999999999"})
    EXPECT_FALSE(read(std::string(R"({"libraries": [{"key": "me", "name": "Me", "path": "/m", "last": )") +
                      last + "}]}"))
        << last;
  EXPECT_FALSE(sync::read_plikant_status(folder.path / "missing.json"));
}

TEST(Plikant, TheAgentRunsWhileItsLockIsHeld) {
  Folder folder;
  const auto lock = folder.path / "plikant-agent.lock";
  EXPECT_FALSE(sync::file_lock_held(lock));
  EXPECT_TRUE(std::filesystem::exists(lock)) << "the probe leaves an empty lock file";
  EXPECT_FALSE(sync::file_lock_held(lock)) << "the first probe's lock is gone";
  // The agent's lock, taken through a descriptor of its own.
  const int agent = ::open(lock.c_str(), O_RDWR);
  ASSERT_GE(agent, 0);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(agent, F_OFD_SETLK, &whole), 0);
  EXPECT_TRUE(sync::file_lock_held(lock));
  ::close(agent);
  EXPECT_FALSE(sync::file_lock_held(lock));
  EXPECT_FALSE(sync::file_lock_held(folder.path / "no-such-folder" / "x.lock"));
}

TEST(Plikant, TheConfigurationFolderFollowsTheEnvironment) {
  Folder folder;
  const auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto appdata = keep("APPDATA"), xdg = keep("XDG_CONFIG_HOME"), home = keep("HOME");
  ::setenv("APPDATA", (folder.path / "roaming").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder.path / "xdg").c_str(), 1);
  EXPECT_EQ(sync::plikant_config_dir(), folder.path / "roaming" / "zel");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path / "roaming" / "zel"));
  ::unsetenv("APPDATA");
  EXPECT_EQ(sync::plikant_config_dir(), folder.path / "xdg" / "zel");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", folder.path.c_str(), 1);
  EXPECT_EQ(sync::plikant_config_dir(), folder.path / ".config" / "zel");
  const auto put_back = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  };
  put_back("APPDATA", appdata);
  put_back("XDG_CONFIG_HOME", xdg);
  put_back("HOME", home);
}

TEST(Plikant, TheRootStateGetsTheThreeReadTogether) {
  Folder folder;
  folder.write("plikant.json", R"({"libraries": [{"key": "me", "name": "Me", "path": "/m"}]})");
  folder.write(
      "plikant-stav.json",
      R"({"state": "Syncing", "libraries": [{"key": "me", "name": "Me", "path": "/m", "last": 60}]})");
  const auto state = sync::read_sync_app(folder.path);
  ASSERT_TRUE(state.config);
  ASSERT_EQ(state.config->libraries.size(), 1u);
  EXPECT_EQ(state.config->libraries[0].path, "/m");
  ASSERT_TRUE(state.status);
  EXPECT_EQ(state.status->state, st::SyncState::Syncing);
  ASSERT_EQ(state.status->libraries.size(), 1u);
  EXPECT_EQ(state.status->libraries[0].last, 60);
  EXPECT_FALSE(state.agent_running);
  folder.write("plikant-stav.json", "{");
  EXPECT_FALSE(sync::read_sync_app(folder.path).status);
}

}  // namespace
