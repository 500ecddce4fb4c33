#pragma once
// A paragraph: UTF-8 text with character runs, inline objects (one U+FFFC each, in order), its
// own properties, its mark's properties, the section it closes, and a change stamp.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/edit_error.h"
#include "scrivlane/doc/objects.h"
#include "scrivlane/doc/props.h"
#include "scrivlane/doc/shared.h"
#include "scrivlane/doc/table_props.h"

namespace scrivlane_doc {

// Draws a paragraph change stamp from the one process-wide counter: unique, increasing, never 0.
std::uint64_t next_change_stamp();

struct Run {
  std::uint64_t len = 0;
  CharProps props;
  bool operator==(const Run&) const = default;
};

// A byte range [first, second) of a paragraph's text.
using ByteRange = std::pair<std::uint64_t, std::uint64_t>;

struct Paragraph {
  std::string text;
  std::vector<Run> runs;
  ParaProps props;
  CharProps mark;
  std::vector<InlineObject> objects;
  Box<SectionProps> section;
  std::uint64_t rev;  // change stamp; takes no part in equality

  // An empty paragraph with a fresh stamp.
  Paragraph();
  static Paragraph with_text(std::string_view text, const CharProps& props);
  static Paragraph with_style(Paragraph p, std::string_view style);

  // Equality ignores the change stamp.
  bool operator==(const Paragraph& o) const {
    return text == o.text && runs == o.runs && props == o.props && mark == o.mark && objects == o.objects &&
           section == o.section;
  }

  void renew_stamp() { rev = next_change_stamp(); }

  // Editing: each keeps the invariants and renews the stamp when it changes anything.
  EditResult<std::uint64_t> insert_text(std::uint64_t off, std::string_view text, const CharProps& props);
  EditResult<> insert_object(std::uint64_t off, InlineObject object, const CharProps& props);
  EditResult<> delete_range(std::uint64_t a, std::uint64_t b);
  EditResult<> delete_range_keeping(std::uint64_t a, std::uint64_t b, const std::vector<std::uint64_t>& keep);
  EditResult<> format_range(std::uint64_t a, std::uint64_t b, const std::function<void(CharProps&)>& change);
  EditResult<Paragraph> split_off(std::uint64_t off);
  void append(Paragraph other);
  void normalize_runs();
  void insert_run(std::uint64_t off, std::uint64_t len, const CharProps& props);

  // Queries.
  std::string plain_text() const;
  // Plain text with the characters of runs in symbol fonts mapped to Unicode.
  std::string plain_text_mapped() const;
  std::string plain_text_without_ranges(std::vector<ByteRange> ranges) const;
  const CharProps& props_at(std::uint64_t off) const;
  const InlineObject* object_at(std::uint64_t off) const;
  InlineObject* object_at_mut(std::uint64_t off);
  ByteRange word_at(std::uint64_t off) const;
  ByteRange sentence_at(std::uint64_t off) const;
  std::uint64_t prev_word_start(std::uint64_t off) const;
  std::uint64_t next_word_stop(std::uint64_t off) const;
  std::uint64_t prev_caret_stop(std::uint64_t off) const;
  std::uint64_t next_caret_stop(std::uint64_t off) const;
  std::uint64_t backspace_stop(std::uint64_t off) const;
  // Ids of the text-box stories its shapes and group members refer to, in object order.
  std::vector<std::uint32_t> text_box_story_ids() const;
  // Calls f on every set text-box reference, in object order (groups walked).
  void for_each_text_box_ref(const std::function<void(std::optional<std::uint32_t>&)>& f);

  // Flips the kind of references to the notes, and the note style names around them.
  void convert_note_refs(const std::set<std::uint32_t>& ids, bool restyle_paragraph);

  // Calls f(offset, object) for each placeholder that has an object, in text order.
  template <class F>
  void for_each_placeholder(F&& f) const;

  std::uint64_t len() const { return text.size(); }
};

template <class F>
void Paragraph::for_each_placeholder(F&& f) const {
  constexpr std::string_view kObject = "\xEF\xBF\xBC";
  std::size_t k = 0;
  for (std::size_t i = text.find(kObject); i != std::string::npos; i = text.find(kObject, i + 3)) {
    if (k < objects.size())
      f(i, objects[k]);
    ++k;
  }
}

bool is_word_char(char32_t c);
std::size_t count_words(std::string_view text);
// The caret-stop test that grapheme segmentation alone cannot make for some Asian scripts.
bool is_caret_stop(std::string_view text, std::uint64_t off);

}  // namespace scrivlane_doc
