// Table formulas: tokens, the parse and the evaluation against a small table of numbers and
// words, at every cell.

#include "scrivlane/engine/formula.h"
#include "tests/fuzz/fuzz.h"

namespace {

const scrivlane_doc::Table& sample() {
  static const scrivlane_doc::Table table = [] {
    auto t = scrivlane_doc::Table::with_size(3, 3, 300);
    const char* texts[3][3] = {{"1", "2", "(3)"}, {" 4 ", "x", "1.234,5"}, {"", "-7", "1e308"}};
    for (std::size_t r = 0; r < 3; ++r)
      for (std::size_t c = 0; c < 3; ++c)
        t.rows[r].cells[c].blocks = scrivlane_doc::BlockList(
            {scrivlane_doc::make_block(scrivlane_doc::Paragraph::with_text(texts[r][c], {}))});
    return t;
  }();
  return table;
}

}  // namespace

ZEL_FUZZ_TARGET(formulas) {
  static const scrivlane_doc::Document doc;
  for (std::size_t row = 0; row < 3; ++row)
    for (std::size_t column = 0; column < 3; ++column)
      (void)scrivlane_engine::run_table_formula(input, sample(), doc, row, column, "de-DE");
}
