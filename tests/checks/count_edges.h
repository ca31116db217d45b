#pragma once
// Files at the exact edges of the count's test for a band taken whole: the
// slack above the level, the slack below the band's greatest requirement,
// and the rewards' magnitudes at 2^63 - 1 and 2^63. Each holds a few tasks
// in two bands, the first of them the tasks below the greatest
// requirement, which comes first in the file so that the tasks are out of
// order; at each edge the first band is taken whole, and one past it
// the count must take its tasks one by one and stop where the literal count
// stops. Shared by the whole runs (task_count_test.cpp) and the in-process
// tests (tasks_test.cpp), which also look at how the band was taken.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace count_edges {

inline constexpr std::int64_t most = INT64_MAX;
inline constexpr std::int64_t two_62 = std::int64_t{1} << 62;
// So few tasks make two bands of 64 keys each when their requirements span
// 65 values: a band's tasks at its least and greatest requirements (0 and
// band_top from the least), and the far task just above, in the next band
// (tasks_test.cpp ties the width to the count's cut).
inline constexpr std::int64_t band_keys = 64;
inline constexpr std::int64_t band_top = band_keys - 1;
inline constexpr std::int64_t far = band_keys;
// The least requirement of the edges of the rewards' magnitudes, below 0
// by more than a band, so that a level of 0 reaches the band's greatest.
inline constexpr std::int64_t low = -2 * band_keys;

struct Edge {
    const char* what;
    std::int64_t level;
    std::vector<std::pair<std::int64_t, std::int64_t>> tasks;  // requirement, reward
    bool first_band_whole;
    int answer;  // what the literal count takes
};

inline const std::vector<Edge> edges = {
    {"gains equal to the slack above the level", most - 10, {{far, 0}, {0, 5}, {0, 5}, {band_top, 0}}, true, 4},
    {"gains one past the slack above the level", most - 10, {{far, 0}, {0, 5}, {0, 6}, {band_top, 0}}, false, 2},
    {"losses equal to the slack below the level", band_top + 9, {{far, 0}, {0, -9}, {band_top, 0}}, true, 2},
    {"losses one past the slack below the level", band_top + 9, {{far, 0}, {0, -10}, {band_top, 0}}, false, 1},
    {"the level at the band's greatest requirement", band_top, {{far, 0}, {0, 0}, {band_top, 0}}, true, 2},
    {"the level one below the band's greatest requirement", band_top - 1, {{far, 0}, {0, 0}, {band_top, 0}}, false, 1},
    {"magnitudes of 2^63 - 1, all gains",
     0,
     {{low + far, 0}, {low, two_62}, {low, two_62 - 1}, {low + band_top, 0}},
     true,
     4},
    {"magnitudes of 2^63, all gains", 0, {{low + far, 0}, {low, two_62}, {low, two_62}, {low + band_top, 0}}, false, 2},
    {"magnitudes of 2^63 - 1, all losses",
     most,
     {{low + far, 0}, {low, -two_62}, {low, -two_62 + 1}, {low + band_top, 0}},
     true,
     4},
    {"magnitudes of 2^63, all losses",
     0,
     {{INT64_MIN + far, 0}, {INT64_MIN, -two_62}, {INT64_MIN, -two_62}, {INT64_MIN + band_top, 0}},
     false,
     2},
    {"one reward of -2^63", 0, {{low + far, 0}, {low, INT64_MIN}, {low + band_top, 0}}, false, 1},
};

// The largest part the count sorts as copies: 2,202 tasks cut the range
// into 64 bands of 32 parts, and 2,201 of them lie in the first part,
// their keys spread over all of its 53 bits (the tasks' range is 64 bits
// wide, the far task at the greatest requirement), where choose_sort merges
// them. The file falls in requirement; the level lands on each next
// requirement, so every one of the 2,201 is taken, and stops short of the
// far one.
inline constexpr std::uint32_t largest_copied = 2201;
inline constexpr int largest_copied_width = 53;
inline Edge largest_copied_part()
{
    std::vector<std::int64_t> requirements = {INT64_MIN, INT64_MIN + (std::int64_t{1} << largest_copied_width) - 1};
    // Distinct, spread over the part: a multiplicative step, odd, modulo 2^53.
    for (std::uint64_t i = 1; requirements.size() < largest_copied; ++i)
        requirements.push_back(INT64_MIN +
                               static_cast<std::int64_t>((i * 0x9e3779b97f4a7c15u) >> (64 - largest_copied_width)));
    std::sort(requirements.begin(), requirements.end());
    requirements.erase(std::unique(requirements.begin(), requirements.end()), requirements.end());
    Edge part{
        "the largest part sorted as copies", requirements.front(), {}, false, static_cast<int>(requirements.size())};
    for (std::size_t i = requirements.size(); i-- > 0;) {
        const std::int64_t next = i + 1 < requirements.size() ? requirements[i + 1] : requirements[i];
        part.tasks.push_back({requirements[i], next - requirements[i]});
    }
    part.tasks.insert(part.tasks.begin(), {INT64_MAX, 0});
    return part;
}

inline std::string text_of(const Edge& edge)
{
    std::string text = std::to_string(edge.tasks.size()) + " " + std::to_string(edge.level) + "\n";
    for (const auto& [requirement, reward] : edge.tasks)
        text += std::to_string(requirement) + " " + std::to_string(reward) + "\n";
    return text;
}

}  // namespace count_edges
