// The leg whose processor lacks SSSE3 (the no-ssse3 preset, under qemu-user)
// proves something only while that processor is what the leg takes it for:
// one that reports SSE3, so that a choice of the vector path made on the
// wrong cpuid bit would take it there and die of an illegal instruction, and
// reports no SSSE3, so that task_count's own check must choose the portable
// reader. Built only for that leg.

#include <gtest/gtest.h>

#include <cpuid.h>

#include "read_pairs.h"

namespace {

TEST(ProcessorWithoutSsse3, ReportsSse3ButNotSsse3)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    ASSERT_NE(__get_cpuid(1, &a, &b, &c, &d), 0);
    EXPECT_NE(c & bit_SSE3, 0U) << "the processor lacks SSE3 too: a check of that bit would also say no";
    EXPECT_EQ(c & bit_SSSE3, 0U) << "the processor has SSSE3: run the tests through tools/no_ssse3_run.sh";
}

TEST(ProcessorWithoutSsse3, ReaderTakesThePortablePath)
{
    EXPECT_EQ(vector_pairs_reader(), nullptr);
    EXPECT_FALSE(use_vector_pairs(true));
}

}  // namespace
