#pragma once
// The least a reader of these input files must do, shared by the floor
// programs: every run of digits becomes a value, a '-' before it makes it
// negative, and nothing is checked.

#include <cstddef>
#include <cstdint>

template <class Store> class Floor_values {
public:
    explicit Floor_values(Store store) : store_(store) {}

    void feed(const unsigned char* bytes, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned c = bytes[i];
            if (c - '0' <= 9) {
                magnitude_ = magnitude_ * 10 + (c - '0');
                in_value_ = true;
            } else if (c == '-') {
                negative_ = true;
            } else if (in_value_) {
                finish();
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
