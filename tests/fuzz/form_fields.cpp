// The form-field XML a legacy field keeps: read into a check box, list or text input whose
// documented limits hold.

#include "scrivlane/doc/form_fields.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(form_fields) {
  const auto field = scrivlane_doc::FormFieldData::parse(input);
  if (!field)
    return;
  if (const auto* list = std::get_if<scrivlane_doc::FormDropDown>(&field->as_variant())) {
    ZEL_FUZZ_REQUIRE(list->entries.size() <= 64, "a list keeps more than 64 entries");
    ZEL_FUZZ_REQUIRE(list->selected == 0 || list->selected < list->entries.size(),
                     "the choice is outside the list");
  }
  if (const auto* text = std::get_if<scrivlane_doc::FormTextInput>(&field->as_variant()))
    ZEL_FUZZ_REQUIRE(text->max_length != 0u, "a text input of length 0");
}
