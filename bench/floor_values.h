#pragma once
// The least a reader of these input files must do, shared by the floor
// programs: every token's digits become a value, eight digits at a time as
// task_count's reader takes them (the pawns reader goes a byte at a time, so
// for the pawns programs this floor is the lower still), a '-' before it
// makes it negative, and nothing is checked.

#include <cstddef>
#include <cstdint>

#include "read_number.h"

template <class Store> class Floor_values {
public:
    explicit Floor_values(Store store) : store_(store) {}

    // bytes[size] must be a byte that is not a digit, with 8 bytes readable
    // from there. A value that reaches the end goes on in the next block.
    void feed(const unsigned char* bytes, std::size_t size)
    {
        const unsigned char* p = bytes;
        const unsigned char* const end = bytes + size;
        while (p < end) {
            if (static_cast<unsigned>(*p - '0') <= 9) {
                p = number_digits::add_digits(p, magnitude_);
                in_value_ = true;
                if (p < end)
                    finish();
            } else {
                if (*p == '-')
                    negative_ = true;
                else
                    finish();
                ++p;
            }
        }
    }

    // The value the input ends in, if any.
    void finish()
    {
        if (in_value_)
            store_(static_cast<std::int64_t>(negative_ ? 0 - magnitude_ : magnitude_));
        magnitude_ = 0;
        negative_ = in_value_ = false;
    }

private:
    Store store_;
    std::uint64_t magnitude_ = 0;
    bool negative_ = false, in_value_ = false;
};
