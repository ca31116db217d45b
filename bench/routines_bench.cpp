// The shared game on the file bench's boards, the part's sort and the count on
// their worst inputs, in process: for studying a routine, not judging it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "boards.h"
#include "moves.h"
#include "pawn_sim.h"
#include "pawns_runs.h"
#include "radix_sort.h"
#include "tasks.h"

namespace {

// The game on the boards the file bench times pawn_sim on, from their files:
// each prints the moves it makes and the time per move, which tells the time
// that goes to moves from the time that goes to finding the next pawn that
// can move.
void game(benchmark::State& state, const Board& board)
{
    std::int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        in_process::set_up_game(board);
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

// Times routine on tasks filled afresh before each run, as a run reads them.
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

// The part's sort (sort_part) of the first range(0) tasks, their places in
// file order, in the span from their least key to their greatest, found by
// a pass of its own, with the room the count lends; at most_merged tasks of 64-bit
// keys it merges them, one more it sorts by six digits: the dearest a task
// at worst.
void sort_a_part(benchmark::State& state)
{
    static std::uint32_t order[max_tasks], spare[max_tasks];
    static Entry room[2 * most_merged];
    on_fresh_tasks(state, [](std::int32_t count) {
        Key_range keys;
        for (std::int32_t i = 0; i < count; ++i) {
            order[i] = static_cast<std::uint32_t>(i + 1);
            keys.add(sort_key(entries[i + 1]));
        }
        benchmark::DoNotOptimize(sort_part(entries, order, static_cast<std::uint32_t>(count),
                                           Part_keys{keys.low, keys.width()}, Part_room{room, spare})
                                     .kind);
    });
}
BENCHMARK(sort_a_part)
    ->Args({1000, 1})
    ->Args({most_merged, 1})
    ->Args({most_merged + 1, 1})
    ->Args({max_tasks, 0})
    ->Args({max_tasks, 1})
    ->Unit(benchmark::kMicrosecond);

// The count in file order, from level 0.
void count_tasks_in_order(benchmark::State& state)
{
    on_fresh_tasks(state, [](std::int32_t count) {
        Key_range keys;
        for (std::int32_t i = 1; i <= count; ++i)
            keys.add(sort_key(entries[i]));
        benchmark::DoNotOptimize(count_taken_in_order(0, count, keys));
    });
}
BENCHMARK(count_tasks_in_order)->Args({max_tasks, 0})->Args({max_tasks, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

// routines_bench [benchmark flags] [pawns.in files of pawn_sim's boards]
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i]);
        std::ostringstream text;
        text << file.rdbuf();
        const std::filesystem::path path(argv[i]);
        benchmark::RegisterBenchmark(("game/" + path.parent_path().filename().string()).c_str(), game,
                                     plain::sim_board(text.str()))
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
