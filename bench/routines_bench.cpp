// The shared game, the task sort and the count on their worst inputs, in process.

#include <benchmark/benchmark.h>

#include <random>

#include "moves.h"
#include "tasks.h"

namespace {

// 1000 pawns queued on the odd columns of a 198 x 198 board, each column closed
// by an enemy on the last row: nearly 190000 moves, and no pawn arrives.
void queues_held_short(benchmark::State& state)
{
    for (auto _ : state) {
        new_game(sim_max_side, sim_max_side);
        for (int i = 0; i < sim_max_pawns; ++i)
            place_pawn(1 + 2 * (i % 99));
        for (int c = 1; c <= sim_max_side; c += 2)
            place_enemy(sim_max_side, c);
        benchmark::DoNotOptimize(play_moves());
    }
}
BENCHMARK(queues_held_short)->Unit(benchmark::kMicrosecond);

// Requirements of 12-13 digits (range(1) = 0) or over the whole 64-bit range,
// rewards over the whole range.
void fill_tasks(benchmark::State& state, std::mt19937_64& rng)
{
    const auto count = static_cast<std::int32_t>(state.range(0));
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::int64_t requirement = state.range(1) == 0
                                             ? static_cast<std::int64_t>(rng() % 11000000000000) - 1000000000000
                                             : static_cast<std::int64_t>(rng());
        entries[i] = {requirement, static_cast<std::int64_t>(rng())};
    }
}

void sort_all_tasks(benchmark::State& state)
{
    std::mt19937_64 rng(1);
    for (auto _ : state) {
        state.PauseTiming();
        fill_tasks(state, rng);
        state.ResumeTiming();
        sort_entries(static_cast<std::int32_t>(state.range(0)));
    }
}
BENCHMARK(sort_all_tasks)->Args({1000, 1})->Args({max_tasks, 0})->Args({max_tasks, 1})->Unit(benchmark::kMicrosecond);

// The count in file order, from level 0.
void count_tasks_in_order(benchmark::State& state)
{
    std::mt19937_64 rng(1);
    fill_tasks(state, rng);
    for (auto _ : state)
        benchmark::DoNotOptimize(count_in_order(0, static_cast<std::int32_t>(state.range(0))));
}
BENCHMARK(count_tasks_in_order)->Args({max_tasks, 0})->Args({max_tasks, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
