#pragma once
// The block size a fuzz target reads its input through.

#include <cstddef>

namespace reader_checks {

// A block size from two bytes, 1 up to `largest`: the fuzz targets take it
// from their input, so every path of a reader, those across blocks too, is
// driven.
inline std::size_t block_size_of(unsigned char low, unsigned char high, std::size_t largest)
{
    return 1 + (std::size_t{low} | std::size_t{high} << 8) % largest;
}

}  // namespace reader_checks
