// The shared game on the process bench's boards, the task sort and the count
// on their worst inputs, in process: for studying a routine, not judging it.

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "moves.h"
#include "tasks.h"

namespace {

// The boards the process bench times pawn_sim on, 198 x 198 with 1000 pawns.
// Each game prints the moves it makes and the time per move, which tells
// the time that goes to moves from the time that goes to finding the next
// pawn that can move.
struct Pieces {
    std::vector<int> pawns;
    std::vector<std::pair<int, int>> enemies;
};

// Pawns queued on the odd columns, each column closed by an enemy on the last
// row: every pawn walks nearly the whole board and none arrives.
Pieces queues_held_short()
{
    Pieces p;
    for (int i = 0; i < sim_max_pawns; ++i)
        p.pawns.push_back(1 + 2 * (i % 99));
    for (int c = 1; c <= sim_max_side; c += 2)
        p.enemies.emplace_back(sim_max_side, c);
    return p;
}

// 300 low-numbered pawns stuck behind enemies while 700 others walk.
Pieces stuck_then_walk()
{
    std::mt19937 rng(3);
    Pieces p;
    for (int i = 0; i < sim_max_pawns; ++i)
        p.pawns.push_back(i < 300 ? 1 + static_cast<int>(rng() % 99) : 100 + static_cast<int>(rng() % 99));
    for (int c = 1; c < 100; ++c)
        p.enemies.emplace_back(2, c);
    return p;
}

// Enemies on every cell past row 1 with probability percent / 100.
Pieces field(int percent)
{
    std::mt19937 rng(5);
    Pieces p;
    for (int i = 0; i < sim_max_pawns; ++i)
        p.pawns.push_back(1 + static_cast<int>(rng() % sim_max_side));
    for (int r = 2; r <= sim_max_side; ++r)
        for (int c = 1; c <= sim_max_side; ++c)
            if (static_cast<int>(rng() % 100) < percent)
                p.enemies.emplace_back(r, c);
    return p;
}

void game(benchmark::State& state, const Pieces& pieces)
{
    std::int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        new_game(sim_max_side, sim_max_side);
        for (int c : pieces.pawns)
            place_pawn(c);
        for (auto [r, c] : pieces.enemies)
            place_enemy(r, c);
        state.ResumeTiming();
        benchmark::DoNotOptimize(play_moves());
        // Every move raises one pawn by a row, and nothing lowers one.
        moves = 0;
        for (int i = 0; i < pawns_in_play(); ++i)
            moves += pawn_place(i).row - 1;
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["per_move"] = benchmark::Counter(
        static_cast<double>(moves), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(game, queues_held_short, queues_held_short())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(game, stuck_then_walk, stuck_then_walk())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(game, dense_half, field(50))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(game, all_enemies, field(100))->Unit(benchmark::kMicrosecond);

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

// Times routine on tasks filled afresh before each run: the sort and the
// count both leave them reordered.
template <class Routine> void on_fresh_tasks(benchmark::State& state, Routine routine)
{
    std::mt19937_64 rng(1);
    for (auto _ : state) {
        state.PauseTiming();
        fill_tasks(state, rng);
        state.ResumeTiming();
        routine(static_cast<std::int32_t>(state.range(0)));
    }
}

void sort_all_tasks(benchmark::State& state)
{
    on_fresh_tasks(state, [](std::int32_t count) { sort_entries(count); });
}
BENCHMARK(sort_all_tasks)->Args({1000, 1})->Args({max_tasks, 0})->Args({max_tasks, 1})->Unit(benchmark::kMicrosecond);

// The count in file order, from level 0.
void count_tasks_in_order(benchmark::State& state)
{
    on_fresh_tasks(state, [](std::int32_t count) { benchmark::DoNotOptimize(count_in_order(0, count)); });
}
BENCHMARK(count_tasks_in_order)->Args({max_tasks, 0})->Args({max_tasks, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
