#pragma once

#include <hb-ot.h>
#include <hb.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "scrivlane/fonts/face.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// Helpers over the font libraries shared by the font database's sources.
namespace scrivlane_fonts::detail {

struct HbFaceDeleter {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
using HbFace = std::unique_ptr<hb_face_t, HbFaceDeleter>;

// A shaping-library face over the font data (no copy; the blob keeps the data alive).
HbFace hb_face_of(const FontData& data, std::uint32_t index);

// The text of the first name ID of the list that has a decodable, non-empty record.
std::optional<std::string> name_text(hb_face_t* face, std::initializer_list<unsigned> ids);

// The code pages of OS/2 when they are set, else whether the three probe ideographs are mapped.
bool is_cjk_font(hb_face_t* face, std::span<const std::uint8_t> os2, std::span<const std::uint8_t> cmap);

// A font-parsing-library face opened over the data; closed when the handle goes. Opening and
// closing go through one lock, as the library requires when its faces share a library object.
class FtFace {
 public:
  static std::optional<FtFace> open(const FontData& data, std::uint32_t index);
  FtFace(FtFace&& other) noexcept : face_(other.face_) { other.face_ = nullptr; }
  FtFace& operator=(FtFace&&) = delete;
  ~FtFace();
  FT_Face get() const { return face_; }

 private:
  explicit FtFace(FT_Face face) : face_(face) {}
  FT_Face face_ = nullptr;
};

}  // namespace scrivlane_fonts::detail
