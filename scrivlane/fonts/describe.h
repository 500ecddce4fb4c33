#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "scrivlane/fonts/face.h"

typedef struct hb_face_t hb_face_t;

// How a face is named before it is built: its names, localized family names and the named
// instances of a variable font.
namespace scrivlane_fonts::fontdb {

struct FaceDescriptor {
  std::string family;
  std::string style;
  std::string legacy_family;
  std::vector<LocalizedFamily> localized_families;  // at most 64
  std::vector<Variation> variations;                // empty for the default instance
  std::optional<std::string> full_name;
  std::optional<std::string> postscript_name;
  std::uint32_t index = 0;
  bool is_cjk = false;
};

// The descriptors of the font at `index` of the data; empty when it has no family name or does
// not open.
std::vector<FaceDescriptor> describe_face(const FontData& data, std::uint32_t index);
// The descriptors of every face of a font file (single font or collection).
std::vector<FaceDescriptor> face_descriptors(const FontData& data);

std::string instance_family_name(std::string_view family, std::string_view style);
bool is_plain_style_word(std::string_view word);

// Describes one face of a font file on disk from its naming, OS/2 and variation tables alone;
// `offset` is the face's table directory (0 for a single font). Nothing for a file without
// outline tables this system draws, or with damaged headers.
std::optional<std::vector<FaceDescriptor>> read_face_descriptors_from_file(std::FILE* file,
                                                                           std::uint64_t offset);

}  // namespace scrivlane_fonts::fontdb
