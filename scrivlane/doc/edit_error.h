#pragma once
// Story references and the one error type of the model's edit operations.

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <variant>

namespace scrivlane_doc {

// Which story a position is in: the body, or a story part by id.
struct StoryRef {
  enum class Kind : std::uint8_t { Body, Part };
  Kind kind = Kind::Body;
  std::uint32_t id = 0;  // 0 for the body

  static StoryRef body() { return {}; }
  static StoryRef part(std::uint32_t id) { return {Kind::Part, id}; }
  bool is_body() const { return kind == Kind::Body; }
  // "Body" or "Part(7)", as messages write it.
  std::string text() const;
  // The body comes before every part, parts by id.
  auto operator<=>(const StoryRef&) const = default;
};

struct EditError {
  struct BadOffset {
    std::uint64_t off = 0;
    bool operator==(const BadOffset&) const = default;
  };
  struct BadPath {
    std::string path;
    bool operator==(const BadPath&) const = default;
  };
  struct MissingStory {
    StoryRef story;
    bool operator==(const MissingStory&) const = default;
  };
  struct Message {
    std::string text;
    bool operator==(const Message&) const = default;
  };
  std::variant<BadOffset, BadPath, MissingStory, Message> kind;

  static EditError bad_offset(std::uint64_t off) { return {BadOffset{off}}; }
  static EditError bad_path(std::string path) { return {BadPath{std::move(path)}}; }
  static EditError missing_story(StoryRef s) { return {MissingStory{s}}; }
  static EditError message(std::string text) { return {Message{std::move(text)}}; }

  std::string text() const;
  bool operator==(const EditError&) const = default;
};

template <class T = void>
using EditResult = std::expected<T, EditError>;

}  // namespace scrivlane_doc
