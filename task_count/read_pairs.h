#pragma once
// The two paths of read_pairs, twins that read the same values: the portable
// one, in read_number.cpp, and the vector one, in read_pairs_vector.cpp, which
// stops before a token of 24 bytes or more and which the tests and the fuzz
// target hold to the portable one. How each works and what it costs:
// docs/how-it-works.md.

#include <cstddef>

#include "tasks.h"

// Reads pairs from `next` into out[0, max), as read_pairs does; moves next
// past the pairs read and returns how many. The block's 0 byte ends every
// value there, so neither needs the block's end.
using Pairs_reader = std::size_t (*)(const unsigned char*& next, Entry* out, std::size_t max);

std::size_t read_pairs_portable(const unsigned char*& next, Entry* out, std::size_t max);

// The vector path for this processor, or nullptr where it has none: asked of
// the processor itself (cpuid) on x86-64.
Pairs_reader vector_pairs_reader();

// Which path read_pairs takes: the vector one where there is one, unless the
// tests ask for the portable one. Returns whether the vector one is taken.
bool use_vector_pairs(bool wanted);
// Whether read_pairs takes the vector path now: from start-up, wherever the
// processor has one.
bool vector_pairs_in_use();
