#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "zel/model/net/release.h"
#include "zel/model/net/wire.h"

namespace {

using zel_model::Reaction;
using zel_model::Who;
using zel_model::net::wire::apply_reaction;

const Who ema{1, "Ema"};
const Who jan{2, "Jan"};

TEST(Reactions, AChangeFoldsIntoTheList) {
  struct Case {
    const char* name;
    std::vector<Reaction> before;
    const char* emoji;
    bool added;
    bool is_me;
    Who reactor;
    std::vector<Reaction> after;
  };
  const Reaction thumbs{"👍", 1, false, {jan}};
  const Reaction heart{"❤", 2, true, {ema, jan}};
  const Case cases[] = {
      {"a new emoji is appended", {thumbs}, "❤", true, true, ema, {thumbs, {"❤", 1, true, {ema}}}},
      {"a second reactor is counted and listed",
       {thumbs},
       "👍",
       true,
       false,
       ema,
       {{"👍", 2, false, {jan, ema}}}},
      {"a listed reactor is counted, not listed twice",
       {thumbs},
       "👍",
       true,
       false,
       jan,
       {{"👍", 2, false, {jan}}}},
      {"an addition by someone else keeps mine",
       {heart},
       "❤",
       true,
       false,
       Who{3, "Iva"},
       {{"❤", 3, true, {ema, jan, {3, "Iva"}}}}},
      {"my removal clears mine", {heart}, "❤", false, true, ema, {{"❤", 1, false, {jan}}}},
      {"a removal without an entry changes nothing", {thumbs}, "❤", false, true, ema, {thumbs}},
      {"the entry goes at 0 even with reactors listed, order kept",
       {{"👍", 1, false, {jan, ema}}, heart},
       "👍",
       false,
       false,
       Who{9, "nikdo"},
       {heart}},
      {"a count of 0 stays 0 and the entry goes", {{"👍", 0, true, {ema}}}, "👍", false, false, ema, {}},
      {"emoji match byte for byte",
       {thumbs},
       "👍🏻",
       true,
       false,
       ema,
       {thumbs, {"👍🏻", 1, false, {ema}}}},
      {"reactors match by id only", {thumbs}, "👍", false, false, Who{2, "jiné jméno"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = c.before;
    apply_reaction(list, c.emoji, c.added, c.is_me, c.reactor);
    EXPECT_EQ(list, c.after);
  }
}

TEST(UpdateRing, OnlyTheTwoRingsAreKept) {
  struct Step {
    const char* given;
    const char* kept;
  };
  const Step steps[] = {{"preview", "preview"}, {"Stable", "preview"}, {"beta", "preview"},
                        {" stable", "preview"}, {"stable", "stable"},  {"", "stable"},
                        {"preview", "preview"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.given);
    zel_model::release::set_ring(step.given);
    EXPECT_EQ(zel_model::release::current_ring(), std::optional<std::string>(step.kept));
  }
}

// Sets or clears an environment variable for the life of the scope.
class EnvScope {
 public:
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvScope() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, FollowsThePlatformDataFolder) {
  struct Case {
    const char* data_home;
    const char* home;
    const char* update;
    const char* product;
  };
  const Case cases[] = {
      {"/data", "/home/ema", "/data/zel/update", "/data/zel"},
      {nullptr, "/home/ema", "/home/ema/.local/share/zel/update", "/home/ema/.local/share/zel"},
      {"", "/home/ema", "/home/ema/.local/share/zel/update", "/home/ema/.local/share/zel"},
      {nullptr, nullptr, "zel/update", "zel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.data_home ? c.data_home : "-") + " " + (c.home ? c.home : "-"));
    EnvScope data("XDG_DATA_HOME", c.data_home);
    EnvScope home("HOME", c.home);
    EXPECT_EQ(zel_model::data_dir("zel"), c.update);
    EXPECT_EQ(zel_model::product_data_dir(), c.product);
  }
}

}  // namespace
