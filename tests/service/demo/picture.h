#pragma once

#include <cstdint>
#include <string>

namespace demo {

// A person's picture: a PNG of `size` × `size` pixels, a head and shoulders on a
// colour of their own.
std::string person_picture(std::int64_t person, int size);

}  // namespace demo
