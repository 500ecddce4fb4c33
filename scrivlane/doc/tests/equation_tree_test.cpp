#include <gtest/gtest.h>

#include "scrivlane/doc/math.h"

namespace scrivlane_doc {
namespace {

MNode run(std::string text) {
  return MRun{std::move(text), {}, {}, {}, {}, false, false, {}, MScr::Roman};
}

std::vector<std::string> texts(const MList& list) {
  std::vector<std::string> out;
  for (const MNode& n : list)
    out.push_back(n.get_if<MRun>() ? n.get_if<MRun>()->text : "<node>");
  return out;
}

TEST(AttachScript, RulesInOrder) {
  MNode sub = attach_script(std::nullopt, false, {run("i")});
  const auto* s = sub.get_if<MNode::Script>();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->kind, MNode::Script::Kind::Sub);
  EXPECT_TRUE(s->base.empty());
  MNode both = attach_script(sub, true, {run("2")});
  EXPECT_EQ(both.get_if<MNode::Script>()->kind, MNode::Script::Kind::SubSup);
  MNode wrapped = attach_script(both, false, {run("k")});
  EXPECT_EQ(wrapped.get_if<MNode::Script>()->base.size(), 1u);
  MNode sum = MNode::Nary{};
  sum = attach_script(sum, false, {run("i=1")});
  sum = attach_script(sum, true, {run("n")});
  sum = attach_script(sum, false, {run("j")});
  EXPECT_EQ(texts(sum.get_if<MNode::Nary>()->sub), std::vector<std::string>{"j"});
  EXPECT_EQ(texts(sum.get_if<MNode::Nary>()->sup), std::vector<std::string>{"n"});
  EXPECT_TRUE(attach_script_basic(MNode::Nary{}, true, {run("x")}).get_if<MNode::Script>());
}

TEST(NaryOperands, AbsorbUntilOperator) {
  MList nodes{MNode::Nary{}, MNode::Script{}, run("=n")};
  MList out = absorb_nary_operands(std::move(nodes), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].get_if<MNode::Nary>()->e.size(), 1u);
  MList plus{MNode::Nary{}, run("+1")};
  MList kept = absorb_nary_operands(std::move(plus), 0);
  EXPECT_TRUE(kept[0].get_if<MNode::Nary>()->e.empty());
}

MNode chain(std::size_t levels) {
  MNode n = run("x");
  for (std::size_t i = 1; i < levels; ++i) {
    MNode::Boxed b;
    b.e.push_back(std::move(n));
    n = std::move(b);
  }
  return n;
}

TEST(NestLimit, ThirtyTwoLevels) {
  EXPECT_FALSE(math_nests_too_deep(chain(31)));
  EXPECT_TRUE(math_nests_too_deep(chain(32)));
  MList deep{MNode::Nary{}, chain(32)};
  MList out = absorb_nary_operands(std::move(deep), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0].get_if<MNode::Nary>()->e.empty());
}

TEST(Arrays, MatrixAndEquationArray) {
  MList list{run("a"), run("&"), run("b"), run("@"), run("c"), run("&"), run("d")};
  MNode m = build_math_array(list, true);
  ASSERT_EQ(m.get_if<MNode::Matrix>()->rows.size(), 2u);
  EXPECT_EQ(m.get_if<MNode::Matrix>()->rows[0].size(), 2u);
  MNode e = build_math_array(list, false);
  EXPECT_EQ(texts(e.get_if<MNode::EqArr>()->rows[0]), (std::vector<std::string>{"a", "&", "b"}));
  EXPECT_EQ(build_math_array({}, true).get_if<MNode::Matrix>()->rows[0].size(), 1u);
  EXPECT_EQ(build_math_array({}, false).get_if<MNode::EqArr>()->rows.size(), 1u);
}

TEST(Runs, StripMergeAndJoin) {
  MList stripped = strip_math_placeholders({run("\xE2\xAC\x9A\xE2\xAC\x9A"), run("x"), run(" "), run("y")});
  EXPECT_EQ(texts(stripped), std::vector<std::string>{"xy"});
  MNode broken = run("b");
  broken.get_if<MRun>()->brk = 1;
  EXPECT_EQ(merge_math_runs({run("a"), broken}).size(), 2u);
  MNode literal = run("b");
  literal.get_if<MRun>()->lit = true;
  EXPECT_EQ(merge_math_runs({run("a"), literal}).size(), 2u);
  EXPECT_TRUE(join_math_cells({}).empty());
  EXPECT_EQ(texts(join_math_cells({{run("a")}, {}, {run("b")}})), std::vector<std::string>{"a&&b"});
  MNode bold = run("x");
  bold.get_if<MRun>()->sty = MSty::Bold;
  EXPECT_EQ(texts(join_math_cells({{bold}, {run("y")}})), (std::vector<std::string>{"x", "&y"}));
}

TEST(Restyle, EveryDepth) {
  MNode::Frac f;
  f.num = {run("a")};
  MList styled = restyle_math_runs({f}, MSty::Bold, MScr::Fraktur, true);
  const MRun& inner = *styled[0].get_if<MNode::Frac>()->num[0].get_if<MRun>();
  EXPECT_EQ(inner.sty, MSty::Bold);
  EXPECT_EQ(inner.scr, MScr::Fraktur);
  EXPECT_TRUE(inner.nor);
  MList same = restyle_math_runs({run("z")}, std::nullopt, MScr::Roman, false);
  EXPECT_EQ(same[0], run("z"));
}

}  // namespace
}  // namespace scrivlane_doc
