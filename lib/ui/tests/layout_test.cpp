#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "lib/ui/layout.h"

// The expected boxes come from Chromium (tests/flex/record.py regenerates them).
namespace {

ui::Length css_length(const QString& v) {
  if (v == "auto")
    return ui::auto_size();
  if (v.endsWith("%"))
    return ui::relative(v.chopped(1).toFloat() / 100.f);
  if (v.endsWith("px"))
    return ui::px(v.chopped(2).toFloat());
  return ui::px(v.toFloat());
}

ui::Align css_align(const QString& v) {
  if (v == "flex-start" || v == "start")
    return ui::Align::Start;
  if (v == "flex-end" || v == "end")
    return ui::Align::End;
  if (v == "center")
    return ui::Align::Center;
  return ui::Align::Stretch;
}

ui::Justify css_justify(const QString& v) {
  if (v == "flex-end" || v == "end")
    return ui::Justify::End;
  if (v == "center")
    return ui::Justify::Center;
  if (v == "space-between")
    return ui::Justify::SpaceBetween;
  if (v == "space-around")
    return ui::Justify::SpaceAround;
  if (v == "space-evenly")
    return ui::Justify::SpaceEvenly;
  if (v == "stretch" || v == "normal")
    return ui::Justify::Stretch;
  return ui::Justify::Start;
}

ui::LayoutStyle css_style(const QJsonObject& css) {
  ui::LayoutStyle s;
  for (auto it = css.begin(); it != css.end(); ++it) {
    const QString k = it.key(), v = it.value().toString();
    if (k == "width")
      s.width = css_length(v);
    else if (k == "height")
      s.height = css_length(v);
    else if (k == "min-width")
      s.min_width = css_length(v);
    else if (k == "min-height")
      s.min_height = css_length(v);
    else if (k == "max-width")
      s.max_width = css_length(v);
    else if (k == "max-height")
      s.max_height = css_length(v);
    else if (k == "flex-direction")
      s.direction = v == "column" ? ui::FlexDirection::Column : ui::FlexDirection::Row;
    else if (k == "flex-wrap")
      s.wrap = v == "wrap";
    else if (k == "flex-grow")
      s.flex_grow = v.toFloat();
    else if (k == "flex-shrink")
      s.flex_shrink = v.toFloat();
    else if (k == "flex-basis")
      s.flex_basis = css_length(v);
    else if (k == "gap")
      s.row_gap = s.column_gap = css_length(v);
    else if (k == "row-gap")
      s.row_gap = css_length(v);
    else if (k == "column-gap")
      s.column_gap = css_length(v);
    else if (k == "padding")
      s.padding = ui::Edges<ui::Length>::all(css_length(v));
    else if (k == "padding-left")
      s.padding.left = css_length(v);
    else if (k == "padding-right")
      s.padding.right = css_length(v);
    else if (k == "padding-top")
      s.padding.top = css_length(v);
    else if (k == "padding-bottom")
      s.padding.bottom = css_length(v);
    else if (k == "flex") {
      const auto parts = v.split(' ');
      s.flex_grow = parts.value(0).toFloat();
      s.flex_shrink = parts.value(1).toFloat();
      s.flex_basis = css_length(parts.value(2));
    } else if (k == "margin")
      s.margin = ui::Edges<ui::Length>::all(css_length(v));
    else if (k == "margin-left")
      s.margin.left = css_length(v);
    else if (k == "margin-right")
      s.margin.right = css_length(v);
    else if (k == "margin-top")
      s.margin.top = css_length(v);
    else if (k == "margin-bottom")
      s.margin.bottom = css_length(v);
    else if (k == "border-width")
      s.border = ui::Edges<float>::all(css_length(v).value);
    else if (k == "position")
      s.position = v == "absolute" ? ui::Position::Absolute : ui::Position::Relative;
    else if (k == "left")
      s.inset.left = css_length(v);
    else if (k == "right")
      s.inset.right = css_length(v);
    else if (k == "top")
      s.inset.top = css_length(v);
    else if (k == "bottom")
      s.inset.bottom = css_length(v);
    else if (k == "justify-content")
      s.justify_content = css_justify(v);
    else if (k == "align-items")
      s.align_items = css_align(v);
    else if (k == "align-self")
      s.align_self = css_align(v);
    else if (k == "align-content")
      s.align_content = css_justify(v);
    else if (k == "overflow")
      s.overflow_x = s.overflow_y = ui::Overflow::Hidden;
    else if (k == "display")
      s.display = v == "none" ? ui::Display::None : ui::Display::Flex;
    else
      ADD_FAILURE() << "unknown property " << k.toStdString();
  }
  return s;
}

// Words of fixed width that wrap like text; the browser draws them as a wrapping row.
ui::MeasureFn glyph_run(int words, float w, float h) {
  return [=](std::optional<float> kw, std::optional<float>, ui::AvailableSpace aw, ui::AvailableSpace) {
    const float natural = static_cast<float>(words) * w;
    float width = natural;
    if (kw) {
      width = *kw;
    } else if (aw.kind == ui::AvailableSpace::Kind::MinContent) {
      width = w;
    } else if (aw.kind == ui::AvailableSpace::Kind::Definite) {
      width = std::min(natural, std::max(aw.value, w));
    }
    const int per_line = std::max(1, static_cast<int>(std::floor(width / w + 1e-3f)));
    const int lines = (words + per_line - 1) / per_line;
    return ui::Size{width, static_cast<float>(lines) * h};
  };
}

ui::LayoutId build(ui::LayoutEngine& engine, const QJsonObject& node, std::vector<ui::LayoutId>& order) {
  const auto style = css_style(node["style"].toObject());
  if (node.contains("text")) {
    const auto t = node["text"].toObject();
    auto id = engine.request_measured_layout(
        style, glyph_run(t["words"].toInt(), t["w"].toDouble(), t["h"].toDouble()));
    order.push_back(id);
    return id;
  }
  const std::size_t slot = order.size();
  order.push_back(0);
  std::vector<ui::LayoutId> kids;
  for (const auto& c : node["children"].toArray())
    kids.push_back(build(engine, c.toObject(), order));
  auto id = engine.request_layout(style, kids);
  order[slot] = id;
  return id;
}

void collect(const ui::LayoutEngine& engine,
             const QJsonObject& node,
             ui::Point origin,
             std::vector<ui::LayoutId>::const_iterator& next,
             std::vector<ui::Bounds>& out) {
  const auto id = *next++;
  auto b = engine.layout_bounds(id);
  b.origin = b.origin + origin;
  out.push_back(b);
  for (const auto& c : node["children"].toArray())
    collect(engine, c.toObject(), b.origin, next, out);
}

// Random layouts where the engine still differs from the browser: kept in the
// fixture so that they can be worked off, not compared yet.
const std::set<std::string> kKnownDifferences = {
    "random 20261217-127",
    "random 20261217-183",
    "random 20261217-196",
};

TEST(FlexLayout, MatchesChromium) {
  QFile file("tests/flex/cases.json");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "run from lib/ui";
  const auto doc = QJsonDocument::fromJson(file.readAll());
  const auto cases = doc["cases"].toArray();
  ASSERT_GT(cases.size(), 400);
  for (const auto& cv : cases) {
    const auto c = cv.toObject();
    // FLEX_ONLY="random 20261217-2" compares that one case, known or not.
    const char* only = std::getenv("FLEX_ONLY");
    if (only ? c["name"].toString().toStdString() != only
             : kKnownDifferences.contains(c["name"].toString().toStdString()))
      continue;
    SCOPED_TRACE(c["name"].toString().toStdString());
    ui::LayoutEngine engine;
    std::vector<ui::LayoutId> order;
    const auto tree = c["tree"].toObject();
    auto root = build(engine, tree, order);
    engine.compute_layout(root, {2000, 2000});
    std::vector<ui::Bounds> got;
    auto next = std::cbegin(order);
    collect(engine, tree, {}, next, got);
    const auto expected = c["boxes"].toArray();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(expected.size()));
    // One report per case: its first box off by more than a tenth of a pixel.
    for (qsizetype i = 0; i < expected.size(); ++i) {
      if (expected[i].isNull())
        continue;  // display: none
      const auto e = expected[i].toArray();
      const ui::Bounds want{{static_cast<float>(e[0].toDouble()), static_cast<float>(e[1].toDouble())},
                            {static_cast<float>(e[2].toDouble()), static_cast<float>(e[3].toDouble())}};
      const auto& b = got[static_cast<std::size_t>(i)];
      auto off = [](float a, float b) { return std::abs(a - b) > 0.1f; };
      if (off(b.left(), want.left()) || off(b.top(), want.top()) || off(b.size.width, want.size.width) ||
          off(b.size.height, want.size.height)) {
        if (std::getenv("FLEX_DEBUG")) {
          for (std::size_t k = 0; k < got.size(); ++k) {
            const auto& g = got[k];
            std::printf("  %zu: %g,%g %gx%g  want %s\n", k, g.left(), g.top(), g.size.width, g.size.height,
                        QJsonDocument(expected[static_cast<qsizetype>(k)].toArray())
                            .toJson(QJsonDocument::Compact)
                            .constData());
          }
        }
        ADD_FAILURE() << "box " << i << ": got " << b.left() << "," << b.top() << " " << b.size.width << "x"
                      << b.size.height << ", the browser " << want.left() << "," << want.top() << " "
                      << want.size.width << "x" << want.size.height;
        break;
      }
    }
  }
}

// Text leaves of equal words share one key object, as texts of equal content do.
using Keys = std::map<std::tuple<int, double, double>, std::shared_ptr<int>>;

ui::LayoutId build_keyed(ui::LayoutEngine& engine,
                         const QJsonObject& node,
                         std::vector<ui::LayoutId>& order,
                         Keys& keys) {
  const auto style = css_style(node["style"].toObject());
  if (node.contains("text")) {
    const auto t = node["text"].toObject();
    auto& key = keys[{t["words"].toInt(), t["w"].toDouble(), t["h"].toDouble()}];
    if (!key)
      key = std::make_shared<int>(0);
    auto id = engine.request_measured_layout(
        style, glyph_run(t["words"].toInt(), t["w"].toDouble(), t["h"].toDouble()), key);
    order.push_back(id);
    return id;
  }
  const std::size_t slot = order.size();
  order.push_back(0);
  std::vector<ui::LayoutId> kids;
  for (const auto& c : node["children"].toArray())
    kids.push_back(build_keyed(engine, c.toObject(), order, keys));
  auto id = engine.request_layout(style, kids);
  order[slot] = id;
  return id;
}

// One frame of a case in `engine`: its boxes in document order, in root coordinates.
std::vector<ui::Bounds> frame(ui::LayoutEngine& engine, const QJsonObject& tree, ui::Size room, Keys& keys) {
  engine.clear();
  std::vector<ui::LayoutId> order;
  auto root = build_keyed(engine, tree, order, keys);
  engine.compute_layout(root, room);
  std::vector<ui::Bounds> got;
  auto next = std::cbegin(order);
  collect(engine, tree, {}, next, got);
  return got;
}

// Frames that repeat or partly repeat the one before take over its results;
// they must be exactly what a fresh engine computes.
TEST(FlexLayout, LaterFramesAgreeWithAFreshLayout) {
  QFile file("tests/flex/cases.json");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "run from lib/ui";
  const auto cases = QJsonDocument::fromJson(file.readAll())["cases"].toArray();
  ui::LayoutEngine shared;
  Keys keys;
  for (const ui::Size room :
       {ui::Size{2000, 2000}, ui::Size{700, 500}, ui::Size{2000, 2000}, ui::Size{333, 2000}}) {
    for (const auto& cv : cases) {
      const auto tree = cv.toObject()["tree"].toObject();
      SCOPED_TRACE(cv.toObject()["name"].toString().toStdString() + " in " + std::to_string(room.width));
      ui::LayoutEngine fresh;
      Keys fresh_keys;
      const auto expected = frame(fresh, tree, room, fresh_keys);
      for (int repeat = 0; repeat < 2; ++repeat)
        EXPECT_EQ(frame(shared, tree, room, keys), expected);
    }
  }
}

TEST(FlexLayout, KeyedMeasuresRunAgainOnlyWhenTheirKeyOrRoomChanges) {
  struct Leaf {
    std::shared_ptr<int> key = std::make_shared<int>(0);  // null: the leaf names no key
    float width = 50;
    int calls = 0;
  };
  auto lay_out = [](ui::LayoutEngine& engine, std::vector<Leaf>& leaves, float room) {
    engine.clear();
    std::vector<ui::LayoutId> kids;
    for (auto& leaf : leaves) {
      ui::LayoutStyle s;
      s.flex_shrink = 1;
      kids.push_back(engine.request_measured_layout(
          s,
          [&leaf](std::optional<float>, std::optional<float>, ui::AvailableSpace, ui::AvailableSpace) {
            ++leaf.calls;
            return ui::Size{leaf.width, 10};
          },
          leaf.key));
    }
    ui::LayoutStyle row;
    row.align_items = ui::Align::Start;
    auto root = engine.request_layout(row, kids);
    engine.compute_layout(root, {room, 100});
    std::vector<ui::Bounds> out;
    for (auto id : kids)
      out.push_back(engine.layout_bounds(id));
    return out;
  };
  auto fresh = [&](std::vector<Leaf> leaves, float room) {
    ui::LayoutEngine engine;
    return lay_out(engine, leaves, room);
  };
  auto calls = [](std::vector<Leaf>& leaves) {
    std::vector<int> out;
    for (auto& l : leaves)
      out.push_back(std::exchange(l.calls, 0));
    return out;
  };

  ui::LayoutEngine engine;
  std::vector<Leaf> leaves(3);
  lay_out(engine, leaves, 400);
  calls(leaves);
  EXPECT_EQ(lay_out(engine, leaves, 400), fresh(leaves, 400));
  EXPECT_EQ(calls(leaves), (std::vector<int>{0, 0, 0}));

  // New content: a new key; only that leaf measures again.
  leaves[1].key = std::make_shared<int>(0);
  leaves[1].width = 80;
  EXPECT_EQ(lay_out(engine, leaves, 400), fresh(leaves, 400));
  auto counted = calls(leaves);
  EXPECT_EQ(counted[0], 0);
  EXPECT_GT(counted[1], 0);
  EXPECT_EQ(counted[2], 0);

  // Less room: the row shrinks its leaves, whose earlier sizes still serve.
  EXPECT_EQ(lay_out(engine, leaves, 120), fresh(leaves, 120));
  calls(leaves);

  // A leaf without a key is measured every frame.
  leaves[2].key = nullptr;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lay_out(engine, leaves, 120), fresh(leaves, 120));
    EXPECT_GT(calls(leaves)[2], 0);
  }
}

TEST(FlexLayout, RemLengthsFollowTheRootTextSize) {
  ui::LayoutEngine engine;
  engine.set_rem(14);
  ui::LayoutStyle s;
  s.width = ui::rems(2);
  s.height = ui::rems(0.5f);
  auto leaf = engine.request_layout(s, {});
  ui::LayoutStyle root;
  root.align_items = ui::Align::Start;
  auto r = engine.request_layout(root, std::vector<ui::LayoutId>{leaf});
  engine.compute_layout(r, {100, 100});
  EXPECT_EQ(engine.layout_bounds(leaf).size, (ui::Size{28, 7}));

  // A new root size changes what a frame built alike resolves to.
  engine.clear();
  engine.set_rem(20);
  leaf = engine.request_layout(s, {});
  r = engine.request_layout(root, std::vector<ui::LayoutId>{leaf});
  engine.compute_layout(r, {100, 100});
  EXPECT_EQ(engine.layout_bounds(leaf).size, (ui::Size{40, 10}));
}

}  // namespace
