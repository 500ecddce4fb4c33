#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "zel/model/node.h"

namespace {

using zel_model::Node;

std::expected<Node, json::Error> read_node(std::string_view text) {
  auto buffered = json::parse_buffered(text);
  if (!buffered) return std::unexpected(buffered.error());
  return json::from_buffered<Node>(*buffered);
}

TEST(ReadNode, SmokeText) {
  auto node = read_node(R"({"kind":"Text","body":"Hi"})");
  ASSERT_TRUE(node) << node.error().text();
  EXPECT_EQ(std::get<Node::Text>(*node).body, "Hi");
}

}  // namespace
