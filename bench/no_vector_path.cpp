// task_count as on a processor with no vector path: the bench's build of it
// links this in place of read_pairs_vector.cpp, so that the portable path,
// the fallback on every such machine, is measured too.

#include "read_pairs.h"

Pairs_reader vector_pairs_reader()
{
    return nullptr;
}
