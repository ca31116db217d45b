#include "quick.h"

#include <cstdint>

static std::int32_t n, m, k;

// After a failed extraction the stream refuses the ones that follow, and the
// values not read stay 0.
Pawns_answer quick_answer(std::istream& in, int& values_read)
{
    n = m = k = 0;
    values_read = 0;
    for (std::int32_t* value : {&n, &m, &k})
        values_read += static_cast<bool>(in >> *value);
    return verdict_answer(!(m == 1 && k >= 1));
}
