#include "zel/model/filed.h"

#include <gtest/gtest.h>

#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

TEST(ReadFiles, TakeTheirDefaults) {
  const Filed shared{.file = 1,
                     .name = "a.pdf",
                     .bytes = 10,
                     .mime = "application/pdf",
                     .thread = 2,
                     .author = {3, "Ema"},
                     .at = 4};
  expect_reads<Filed>({
      {R"({"file":1,"name":"a.pdf","bytes":10,"mime":"application/pdf","thread":2,"author":[3,"Ema"],"at":4})",
       shared},
      {R"([1,"a.pdf",10,"application/pdf",2,[3,"Ema"],4])", shared},
  });
  expect_reads<FileHits>({
      {R"({"library":[["r","n",null,"b","",null,"f","p"]],"attached":[[1,"a.pdf",10,"application/pdf",2,[3,"Ema"],4,"s",7]]})",
       FileHits{{Recent{.id = "r", .name = "n", .by = "b", .folder = "f", .place = "p"}},
                {Filed{1, "a.pdf", 10, "application/pdf", 2, {3, "Ema"}, 4, "s", 7}}}},
  });
  expect_reads<Devices>({
      {R"([[]])", Devices{}},
      {R"({"devices":[{"id":"d1","name":"Notebook","enrolled":null},["d2","Telefon",1700000000]]})",
       Devices{{SyncDevice{"d1", "Notebook", std::nullopt}, SyncDevice{"d2", "Telefon", 1700000000}}}},
  });
  expect_reads<Version>({{R"(["starý text",5])", Version{"starý text", 5}}});
  EXPECT_TRUE(json::read<std::vector<Filed>>("[]").value().empty());
  EXPECT_TRUE(json::read<std::vector<Version>>("[]").value().empty());
}

TEST(ReadFiles, RefuseBrokenInput) {
  expect_refusals({
      {failure_of<Filed>, R"({"file":1,"name":"a","bytes":1,"thread":2,"author":[3,"E"],"at":4})",
       "missing field `mime`"},
      {failure_of<Filed>, R"({"bytes":1})", "missing field `file`"},
      {failure_of<std::vector<Filed>>,
       R"([[1,"a",1,"m",2,[3,"E"],4],{"file":1,"name":"a","bytes":1,"mime":"m","thread":2,"author":{"id":3},"at":4}])",
       "missing field `name`"},
      {failure_of<SyncDevice>, R"({"id":1,"name":"n"})", "invalid type: integer `1`, expected a string"},
      {failure_of<FileHits>, R"({"library":[]})", "missing field `attached`"},
      {failure_of<Devices>, R"({})", "missing field `devices`"},
      {failure_of<Devices>, R"([])", "invalid length 0, expected struct Devices with 1 element"},
      {failure_of<Version>, R"(["text"])", "invalid length 1, expected struct Version with 2 elements"},
  });
}

}  // namespace
}  // namespace zel_model
