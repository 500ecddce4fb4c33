#include <gtest/gtest.h>

#include <string>

#include "scrivlane/doc/form_fields.h"

namespace scrivlane_doc {
namespace {

std::string ff(std::string_view inner) {
  return "<w:ffData><w:name w:val=\"F1\"/>" + std::string(inner) + "</w:ffData>";
}

TEST(FormFieldData, CheckBoxes) {
  struct Case {
    std::string_view inner;
    bool checked;
    std::optional<float> size;
  };
  const Case cases[] = {
      {R"(<w:checkBox><w:default w:val="1"/><w:checked/></w:checkBox>)", true, std::nullopt},
      {R"(<w:checkBox><w:default w:val="1"/><w:checked w:val="false"/></w:checkBox>)", false, std::nullopt},
      {R"(<w:checkBox><w:default w:val=" off "/></w:checkBox>)", false, std::nullopt},
      {R"(<w:checkBox><w:default w:val="Off"/></w:checkBox>)", true, std::nullopt},
      {R"(<w:checkBox><w:default w:val="0"/><w:checked w:val="on"/></w:checkBox>)", true, std::nullopt},
      {R"(<w:checkBox><w:checked
            w:val='0'/></w:checkBox>)",
       false, std::nullopt},
      {R"(<w:checkBox/>)", false, std::nullopt},
      {R"(<w:checkBox><w:size w:val="20"/></w:checkBox>)", false, 10.0f},
      {R"(<w:checkBox><w:size w:val=" 21.5 "/></w:checkBox>)", false, 10.75f},
      {R"(<w:checkBox><w:size w:val="5000"/></w:checkBox>)", false, 1584.0f},
      {R"(<w:checkBox><w:size w:val="0"/></w:checkBox>)", false, std::nullopt},
      {R"(<w:checkBox><w:size w:val="-4"/></w:checkBox>)", false, std::nullopt},
      {R"(<w:checkBox><w:size w:val="abc"/></w:checkBox>)", false, std::nullopt},
      {R"(<w:checkBox><w:size w:val="inf"/></w:checkBox>)", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    auto data = FormFieldData::parse(ff(c.inner));
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, FormFieldData(FormCheckBox{"F1", c.size, c.checked}));
  }
}

TEST(FormFieldData, DropDowns) {
  const std::string abc = R"(<w:listEntry w:val="A"/><w:listEntry w:val="B"/><w:listEntry w:val="C"/>)";
  std::string seventy;
  for (int i = 0; i < 70; ++i)
    seventy += "<w:listEntry w:val=\"" + std::to_string(i) + "\"/>";
  std::vector<std::string> first64;
  for (int i = 0; i < 64; ++i)
    first64.push_back(std::to_string(i));
  struct Case {
    std::string list;
    std::vector<std::string> entries;
    std::size_t selected;
  };
  const Case cases[] = {
      {abc + R"(<w:result w:val="2"/>)", {"A", "B", "C"}, 2},
      {abc + R"(<w:result w:val="7"/>)", {"A", "B", "C"}, 0},
      {abc + R"(<w:result w:val="x"/><w:default w:val="1"/>)", {"A", "B", "C"}, 1},
      {abc + R"(<w:default w:val="+2"/>)", {"A", "B", "C"}, 2},
      {abc, {"A", "B", "C"}, 0},
      {R"(<w:listEntry/><w:listEntry w:other="x"/><w:listEntry w:val="only"/>)", {"only"}, 0},
      {R"(<w:listEntryX w:val="no"/><w:listEntry w:val="a&amp;b"/>)", {"a&b"}, 0},
      {seventy + R"(<w:result w:val="63"/>)", first64, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.substr(0, 120));
    auto data = FormFieldData::parse(ff("<w:ddList>" + c.list + "</w:ddList>"));
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, FormFieldData(FormDropDown{"F1", c.entries, c.selected}));
  }
}

TEST(FormFieldData, TextInputsAndOthers) {
  struct Case {
    std::string xml;
    std::optional<FormFieldData> data;
  };
  const Case cases[] = {
      {ff(R"(<w:textInput><w:maxLength w:val="0"/></w:textInput>)"), FormTextInput{"F1", std::nullopt}},
      {ff(R"(<w:textInput><w:maxLength w:val="+12"/></w:textInput>)"), FormTextInput{"F1", 12}},
      {ff(R"(<w:textInput><w:maxLength w:val="4294967295"/></w:textInput>)"),
       FormTextInput{"F1", 4294967295u}},
      {ff(R"(<w:textInput><w:maxLength w:val="4294967296"/></w:textInput>)"),
       FormTextInput{"F1", std::nullopt}},
      {ff(R"(<w:textInput/>)"), FormTextInput{"F1", std::nullopt}},
      {ff(R"(<w:textInput><w:maxLength w:val="5"/>)"), FormTextInput{"F1", std::nullopt}},  // no end tag
      {R"(<w:ffData><w:name w:val="a&amp;lt;b&quot;c&apos;&gt;"/><w:textInput/></w:ffData>)",
       FormTextInput{"a&lt;b\"c'>", std::nullopt}},
      {R"(<w:ffData><w:nameX w:val="no"/><w:name w:val='yes'/><w:textInput/></w:ffData>)",
       FormTextInput{"yes", std::nullopt}},
      {R"(<w:ffData><w:textInput/></w:ffData>)", FormTextInput{"", std::nullopt}},
      {R"(<w:ffData><w:name w:val="F"/><w:checkBox></w:ffData>)", std::nullopt},  // box never closed
      {ff(""), std::nullopt},
      {"", std::nullopt},
      {"not xml at all <", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(FormFieldData::parse(c.xml), c.data);
  }
}

TEST(XmlScanner, StartTagsElementsAndValues) {
  const std::string_view xml = R"(<a><w:valX w:val="1"/><w:v a="w:val='no'" w:val = 'yes'>x</w:v><w:e/></a>)";
  EXPECT_EQ(xml_find_start_tag(xml, "w:v"), R"(<w:v a="w:val='no'" w:val = 'yes'>)");
  EXPECT_EQ(xml_child_val(xml, "w:v"), "yes");
  EXPECT_EQ(xml_child_val(xml, "w:valX"), "1");
  EXPECT_EQ(xml_child_val(xml, "w:e"), std::nullopt);
  EXPECT_EQ(xml_element(xml, "w:v"), R"(<w:v a="w:val='no'" w:val = 'yes'>x</w:v>)");
  EXPECT_EQ(xml_element(xml, "w:e"), "<w:e/>");
  EXPECT_EQ(xml_element(xml, "a"), xml);
  EXPECT_EQ(xml_child_val(R"(<w:e a='>'/><w:x w:val="a>b"/>)", "w:x"), "a>b");
  EXPECT_EQ(xml_find_start_tag(R"(<w:x w:val="a>)", "w:x"), std::nullopt);
  EXPECT_EQ(xml_find_start_tag("<w:v", "w:v"), std::nullopt);
  EXPECT_EQ(xml_find_start_tag("<w:v w:val='1'", "w:v"), std::nullopt);

  struct Val {
    std::string_view tag;
    std::optional<std::string> value;
  };
  const Val vals[] = {
      {R"(<w:x w:val="a"/>)", "a"},
      {R"(<w:x w:val='a"b'/>)", "a\"b"},
      {R"(<w:x w:val=a/>)", std::nullopt},
      {R"(<w:x w:val="open/>)", std::nullopt},
      {R"(<w:x w:value="a"/>)", std::nullopt},
      {R"(<w:x w:val="&amp;amp;"/>)", "&amp;"},
      {R"(<w:x w:val=""/>)", ""},
  };
  for (const Val& v : vals) {
    SCOPED_TRACE(v.tag);
    EXPECT_EQ(xml_val_attr(v.tag), v.value);
  }
}

TEST(XmlScanner, UnsignedNumbers) {
  struct Case {
    std::string_view text;
    std::optional<std::uint64_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {" 42 ", 42},
      {"+7", 7},
      {"18446744073709551615", 18446744073709551615ull},
      {"18446744073709551616", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"1 2", std::nullopt},
      {"++1", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_unsigned(c.text), c.value);
  }
}

}  // namespace
}  // namespace scrivlane_doc
