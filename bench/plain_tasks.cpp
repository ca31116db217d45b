// The task count as a user would write it instead: the whole file read at
// once, a simple parse, std::stable_sort, a count. A baseline for task_count.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

int main()
{
    std::ifstream in("solving.in", std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    const auto next = [&p, end]() {
        while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
            ++p;
        // from_chars takes no '+', which the manual allows.
        if (p < end && *p == '+')
            ++p;
        long long value = 0;
        p = std::from_chars(p, end, value).ptr;
        return value;
    };
    const long long n = next();
    long long level = next();
    std::vector<std::pair<long long, long long>> tasks(static_cast<std::size_t>(std::max(n, 0LL)));
    for (auto& [requirement, reward] : tasks) {
        requirement = next();
        reward = next();
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int solved = 0;
    for (const auto& [requirement, reward] : tasks) {
        if (requirement > level)
            break;
        ++solved;
        level =
            static_cast<long long>(static_cast<unsigned long long>(level) + static_cast<unsigned long long>(reward));
    }
    std::FILE* out = std::fopen("solving.out", "wb");
    if (out == nullptr)
        return 1;
    std::fprintf(out, "%d\r\n", solved);
    return std::fclose(out) == 0 ? 0 : 1;
}
