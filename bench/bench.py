"""Times each program on its largest inputs as a user runs it, a fresh process
on a file, beside baselines measured in the same run: the floors of any
correct run (storage in ordinary pages and in huge pages; for task_count also
the read floor, which only reads its file), the plain program
a user would write instead (for task_count), cat, and optionally the same
programs of an earlier build.

It first prints what fresh memory costs on this machine. For every command
it prints the medians of wall time, CPU time (user + system), fresh pages
touched (minor page faults) and resident memory, from the child's resource
usage; then the program's ratios to its baselines and whether it meets its
targets. Before it times a program on an input it checks the program's
answer against the plain version's (and the earlier build's too), and stops,
naming the input, where they differ.

usage: bench.py BIN_DIR BENCH_DIR RUNS [ONLY] [--before DIR] [--huge-pages MODE]
  ONLY          time only the programs whose names hold it
  --before DIR  also time the programs in DIR, an earlier build
  --huge-pages  set the system's transparent huge pages to MODE (always,
                madvise or never) for this run only; needs root"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def pawns_text(n, m, pawns, enemies):
    lines = [f"{n} {m} {len(pawns)} {len(enemies)}"]
    lines += [str(c) for c in pawns]
    lines += [f"{r} {c}" for r, c in enemies]
    return "\n".join(lines) + "\n"


def largest_board(rng):
    """500 x 500, 2000 pawns, 2000 enemies anywhere."""
    pawns = [rng.randint(1, 500) for _ in range(2000)]
    enemies = [(rng.randint(1, 500), rng.randint(1, 500)) for _ in range(2000)]
    return pawns_text(500, 500, pawns, enemies)


def queues_held_short(rng):
    """198 x 198, 1000 pawns queued on the odd columns, each column closed by an
    enemy on the last row: every pawn walks nearly the whole board and none
    arrives, the most moves a game can make."""
    odd = list(range(1, 199, 2))
    pawns = [odd[i % len(odd)] for i in range(1000)]
    enemies = [(198, c) for c in odd]
    return pawns_text(198, 198, pawns, enemies)


def stuck_then_walk(rng):
    """198 x 198: 300 low-numbered pawns stuck behind enemies while 700 others
    walk to the far row."""
    stuck = [rng.randint(1, 99) for _ in range(300)]
    walkers = [rng.randint(100, 198) for _ in range(700)]
    enemies = [(2, c) for c in range(1, 100)]
    return pawns_text(198, 198, stuck + walkers, enemies)


def dense_field(rng):
    """198 x 198, 1000 pawns under enemies on half the cells."""
    pawns = [rng.randint(1, 198) for _ in range(1000)]
    enemies = [(r, c) for r in range(2, 199) for c in range(1, 199) if rng.random() < 0.5]
    return pawns_text(198, 198, pawns, enemies)


def all_enemies(rng):
    """198 x 198, 1000 pawns, an enemy on every cell past row 1."""
    pawns = [rng.randint(1, 198) for _ in range(1000)]
    enemies = [(r, c) for r in range(2, 199) for c in range(1, 199)]
    return pawns_text(198, 198, pawns, enemies)


def tasks_text(requirements, rewards, level=0):
    lines = [f"{len(requirements)} {level}"] + [f"{r} {w}" for r, w in zip(requirements, rewards)]
    return "\n".join(lines) + "\n"


def twelve_digits(rng):
    return [rng.randint(-10**12, 10**13 - 1) for _ in range(100000)]


def full_range(rng):
    return [rng.randint(-(2**63), 2**63 - 1) for _ in range(100000)]


def short_values(rng):
    """Values of 1 to 7 digits, as most real files have them: requirements up
    to a million, rewards up to a thousand, a level that takes about half."""
    requirements = [rng.randint(0, 10**6) for _ in range(100000)]
    rewards = [rng.randint(-1000, 1000) for _ in range(100000)]
    return tasks_text(requirements, rewards, 500000)


def nine_digits(rng):
    """Requirements and rewards of nine digits, a level that takes about half."""
    requirements = [rng.randint(10**8, 10**9 - 1) for _ in range(100000)]
    rewards = [rng.randint(-(10**9 - 1), 10**9 - 1) for _ in range(100000)]
    return tasks_text(requirements, rewards, 5 * 10**8)


def equal_short(rng):
    """Every requirement the same one digit, rewards up to a thousand."""
    return tasks_text([7] * 100000, [rng.randint(0, 1000) for _ in range(100000)], 7)


def climb(rng, both_signs, values=range(10**9)):
    """The level lands on each next requirement, so every task is taken and
    only in requirement order; the file order is shuffled. With both signs, a
    task lifts the level past the next two requirements and the one after it
    brings it back down onto the next."""
    requirements = sorted(rng.sample(values, 100001))
    tasks = []
    level = requirements[0]
    for i in range(100000):
        target = requirements[i + 1]
        if both_signs and i % 2 == 0 and i + 2 <= 100000:
            target = requirements[i + 2] + rng.randint(1, 1000)
        tasks.append((requirements[i], target - level))
        level = target
    rng.shuffle(tasks)
    return tasks_text([r for r, _ in tasks], [w for _, w in tasks], requirements[0])


def whole_then_climb(rng):
    """Half the tasks, with no reward, are taken whole; on the other half the
    level climbs onto each next requirement, so those are sorted after the
    ones taken are dropped."""
    tasks = [(10 * i, 0 if i < 50000 else 10) for i in range(100000)]
    rng.shuffle(tasks)
    return tasks_text([r for r, _ in tasks], [w for _, w in tasks], 10 * 50000)


def clustered_one_far(rng):
    """Every requirement in a narrow band but one far above it: every task in
    one bucket of the count, which must then sort nearly all of them. The
    level climbs onto each next requirement, as in the climb."""
    requirements = sorted(rng.sample(range(10**6), 100000))
    level = requirements[0]
    tasks = []
    for i in range(99999):
        tasks.append((requirements[i], requirements[i + 1] - level))
        level = requirements[i + 1]
    tasks.append((10**17, 0))
    rng.shuffle(tasks)
    return tasks_text([r for r, _ in tasks], [w for _, w in tasks], requirements[0])


def climb_broken_early(rng):
    """The climb, but the level falls one short after fifty tasks and the next
    task would give the one back: the answer is 51, while every bucket looks
    reachable were all the tasks before it taken."""
    requirements = sorted(rng.sample(range(10**9), 100001))
    tasks = []
    level = requirements[0]
    for i in range(100000):
        reward = requirements[i + 1] - level - (1 if i == 50 else 0) + (1 if i == 51 else 0)
        tasks.append((requirements[i], reward))
        level += reward
    rng.shuffle(tasks)
    return tasks_text([r for r, _ in tasks], [w for _, w in tasks], requirements[0])


def wide_parts(rng):
    """Built against the count's sorts: 100 parts of 1,000 tasks, each part's
    requirements spread over all of its 50 bits of the 64-bit range and the
    file in falling order, where the merge sort and the radix sort cost the
    most; the level climbs onto each next requirement, as in the climb."""
    requirements = set()
    while len(requirements) < 100000:
        part = len(requirements) // 1000
        requirements.add(-(2**63) + part * 163 * 2**50 + rng.randrange(2**50))
    requirements = sorted(requirements)
    tasks = [(r, (requirements[i + 1] if i + 1 < len(requirements) else r) - r) for i, r in enumerate(requirements)]
    tasks.reverse()
    return tasks_text([r for r, _ in tasks], [w for _, w in tasks], requirements[0])


# What a task_count input asks of the count: "whole", it takes the tasks in
# whole buckets or in the order they stand; "stop", it stops early; "order",
# it must put every task it takes in order.
TASK_SHAPES = [
    ("12-13 digits", lambda rng: tasks_text(twelve_digits(rng), twelve_digits(rng)), "whole"),
    ("full 64-bit range", lambda rng: tasks_text(full_range(rng), full_range(rng)), "stop"),
    ("all equal", lambda rng: tasks_text([10**12] * 100000, twelve_digits(rng)), "whole"),
    ("sorted", lambda rng: tasks_text(sorted(twelve_digits(rng)), twelve_digits(rng)), "whole"),
    ("reverse sorted", lambda rng: tasks_text(sorted(twelve_digits(rng), reverse=True), twelve_digits(rng)),
     "whole"),
    ("short values", short_values, "stop"),
    ("nine digits", nine_digits, "stop"),
    ("equal, short", equal_short, "whole"),
    ("climb broken early", climb_broken_early, "stop"),
    ("climb", lambda rng: climb(rng, False), "order"),
    ("climb, both signs", lambda rng: climb(rng, True), "order"),
    ("climb, whole range", lambda rng: climb(rng, False, range(-(2**61), 2**61)), "order"),
    ("whole, then climb", whole_then_climb, "order"),
    ("clustered, one far", clustered_one_far, "order"),
    ("wide parts", wide_parts, "order"),
]

# Most time over the least floor, and over the floor in ordinary pages, for
# each kind of task input; the pawns programs have only the first.
TASK_TARGETS = {"whole": (1.15, 0.6), "stop": (1.1, 0.6), "order": (1.4, 0.7)}
PAWNS_TARGET = 1.2
# Fresh pages a program may touch beyond its least floor's.
PAGES_OVER = 40
# task_count: most time over the read floor on any input, most time of an
# input it must order whole over the 12-13 digit input's, most fresh pages.
OVER_READ = 1.5
ORDER_OVER_PLAIN_INPUT = 1.15
TASK_PAGES = 60
# Slower than the earlier build beyond this is a loss, not noise.
NOISE = 1.03


class Cost:
    """Medians of one command's runs: wall ms, CPU ms, fresh pages, resident KiB."""

    def __init__(self, samples, rss):
        self.ms = statistics.median(s[0] for s in samples) * 1e3
        self.cpu = statistics.median(s[1] for s in samples) * 1e3
        self.pages = statistics.median(s[2] for s in samples)
        self.rss = rss

    def __str__(self):
        return f"{self.ms:6.2f} {self.cpu:6.2f} {self.pages:5.0f} {self.rss:6.0f}"


COLUMNS = f"{'ms':>6} {'cpu':>6} {'pages':>5} {'KiB':>6}"


def run_once(argv, folder):
    """Wall time, CPU time and minor faults of one run of argv in folder."""
    os.chdir(folder)
    devnull = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed in {folder}")
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_minflt


RESIDENT = None  # the resident tool, once found


def resident_kib(argv, folder):
    """The peak resident memory of one run of argv, in KiB, through the
    resident tool: a child of this script would count the script's memory."""
    if RESIDENT is None:
        return float("nan")
    os.chdir(folder)
    done = subprocess.run([RESIDENT] + argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
    return int(done.stdout.split()[-1])


def measure(commands, folder, runs):
    """The costs of each command, run in turn, so that all see the same machine.
    A command is an argv, run in folder, or a pair (argv, its own folder)."""
    placed = [command if isinstance(command, tuple) else (command, folder) for command in commands]
    samples = [[] for _ in commands]
    for _ in range(runs):
        for which, (argv, where) in enumerate(placed):
            samples[which].append(run_once(argv, where))
    return [Cost(s, resident_kib(argv, where)) for s, (argv, where) in zip(samples, placed)]


ANSWER_FILES = {"pawns.in": "pawns.out", "solving.in": "solving.out"}


def answer_of(argv, folder, answer_file):
    """What one run of argv in folder writes to its answer file, or, for a
    command that prints its answer, to standard output; the line end aside."""
    os.chdir(folder)
    if os.path.exists(answer_file):
        os.remove(answer_file)
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if os.path.exists(answer_file):
        with open(answer_file, "rb") as f:
            return done.returncode, f.read().rstrip(b"\r\n")
    return done.returncode, done.stdout.rstrip(b"\r\n")


def check_answers(row, folder, programs, expected_argv):
    """Stops the bench, naming the input, where a program's answer differs
    from the plain one: a wrong program posts no figures."""
    answer_file = ANSWER_FILES[row.file_name]
    expected = answer_of(expected_argv, folder, answer_file)
    for argv in programs:
        got = answer_of(argv, folder, answer_file)
        if got != expected:
            sys.exit(f"{argv[0]} on {row.program} {row.name} ({os.path.join(folder, row.file_name)}): answers "
                     f"{got[1].decode(errors='replace')!r} with status {got[0]}, the plain version "
                     f"{expected[1].decode(errors='replace')!r} with status {expected[0]}")


# task_count: most instructions per value read beyond the read floor's, for
# each kind of input; the full 64-bit range, whose values of 19 and 20
# characters need more, has a target of its own.
INSTRUCTIONS_PER_VALUE = {"whole": 75, "stop": 75, "order": 95}
INSTRUCTIONS_PER_VALUE_FULL_RANGE = 110


def instructions(argv, folder):
    """The instructions a whole run executes, counted by callgrind: the one
    figure noise does not move. None where valgrind is not installed."""
    if shutil.which("valgrind") is None:
        return None
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.devnull] + argv,
                          cwd=folder, capture_output=True, text=True, check=True)
    for line in done.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1])
    raise RuntimeError(f"callgrind printed no count for {argv}")


def per_value(row, folder, argv, floor_argv):
    """Instructions per value read: the run's, less the read floor's, over
    the values in the file."""
    ours, floor = instructions(argv, folder), instructions(floor_argv, folder)
    if ours is None:
        return None
    with open(row.input) as f:
        values = len(f.read().split())
    return (ours - floor) / values


def make_folder(root, name, file_name, text):
    folder = os.path.join(root, name.replace(" ", "-").replace(",", ""))
    os.mkdir(folder)
    path = os.path.join(folder, file_name)
    with open(path, "w") as f:
        f.write(text)
    return folder, os.path.getsize(path)


THP = "/sys/kernel/mm/transparent_hugepage/enabled"


def huge_page_mode():
    """The system's transparent huge page mode, or 'none' where it has none."""
    try:
        with open(THP) as f:
            return next(w[1:-1] for w in f.read().split() if w.startswith("["))
    except (OSError, StopIteration):
        return "none"


def memory_costs(page_cost, root, runs):
    """What a fresh 4 KiB page and a fresh huge page cost here, in µs, from
    fresh processes touching 0 and 2048 pages, in ordinary and in huge pages."""
    folder = os.path.join(root, "memory")
    os.mkdir(folder)
    none, small, huge = measure([[page_cost, "0"], [page_cost, "2048"], [page_cost, "2048", "huge"]], folder, runs)
    per_page = (small.ms - none.ms) * 1e3 / 2048
    per_huge = (huge.ms - none.ms) * 1e3 / 4
    print(f"fresh memory here: {per_page:.1f} µs a 4 KiB page ({small.pages - none.pages:.0f} faults for 2048 pages); "
          f"huge pages {huge_page_mode()}: {per_huge:.0f} µs a 2 MiB page ({huge.pages - none.pages:.0f} faults "
          f"for 8 MiB)")


class Row:
    """One program on one input: the commands timed together, then the verdicts."""

    def __init__(self, program, name, file_name, make, floor, target, plain, extra=(), kind=None):
        self.program, self.name, self.file_name, self.make = program, name, file_name, make
        self.kind = kind  # for task_count, what the input asks of the count (TASK_SHAPES)
        self.plain = plain  # the argv of the plain version whose answer the program's must match
        self.floor = floor  # the floor's argv, without "huge"
        self.target = target  # (most time over the least floor, over the ordinary floor or None)
        self.extra = list(extra)  # (label, argv) of further baselines
        self.input = None  # the input file, once made


def judge(row, ours, floor, huge_floor, extras, before, reference):
    """The verdicts on one row, and what it missed."""
    least = min(floor, huge_floor, key=lambda c: c.ms)
    most_least, most_floor = row.target
    checks = [(f"<= {most_least} x least floor", ours.ms <= most_least * least.ms),
              (f"pages <= least floor + {PAGES_OVER}", ours.pages <= least.pages + PAGES_OVER)]
    if most_floor is not None:
        checks.append((f"<= {most_floor} x ordinary floor", ours.ms <= most_floor * floor.ms))
    for label, cost in extras:
        if label == "plain":
            checks.append(("< plain", ours.ms < cost.ms))
        if label == "read" and row.program == "task_count":
            checks.append((f"<= {OVER_READ} x read floor", ours.ms <= OVER_READ * cost.ms))
    if row.program == "task_count":
        checks.append((f"pages <= {TASK_PAGES}", ours.pages <= TASK_PAGES))
        if row.kind == "order" and reference is not None:
            checks.append((f"<= {ORDER_OVER_PLAIN_INPUT} x 12-13 digits", ours.ms <= ORDER_OVER_PLAIN_INPUT * reference.ms))
    if before is not None:
        checks.append((f"<= {NOISE} x before", ours.ms <= NOISE * before.ms))
    return least, checks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("bench_dir")
    parser.add_argument("runs", type=int)
    parser.add_argument("only", nargs="?", default="")
    parser.add_argument("--before")
    parser.add_argument("--huge-pages", choices=["always", "madvise", "never"])
    args = parser.parse_args()
    bin_dir, bench_dir = os.path.abspath(args.bin_dir), os.path.abspath(args.bench_dir)
    global RESIDENT
    RESIDENT = os.path.join(bench_dir, "resident")
    before_dir = os.path.abspath(args.before) if args.before else None
    os.environ["LC_ALL"] = "C"
    rng = random.Random(2026)
    cat = [shutil.which("cat")]
    tool = lambda name: os.path.join(bench_dir, name)

    plain_pawns = lambda program: [tool("plain_answer"), program]
    read_pawns = [("read", [tool("read_floor"), "pawns.in"])]
    rows = [Row("pawn_reach", "largest board", "pawns.in", largest_board, [tool("pawns_floor"), "500"],
                (PAWNS_TARGET, None), plain_pawns("pawn_reach"), read_pawns),
            Row("pawn_quick", "largest board", "pawns.in", largest_board, [tool("pawns_floor"), "500"],
                (PAWNS_TARGET, None), plain_pawns("pawn_quick"), read_pawns)]
    rows += [Row("pawn_sim", name, "pawns.in", make, [tool("pawns_floor"), "200"], (PAWNS_TARGET, None),
                 plain_pawns("pawn_sim"), read_pawns)
             for name, make in [("queues held short", queues_held_short), ("stuck then walk", stuck_then_walk),
                                ("dense field", dense_field), ("all enemies", all_enemies)]]
    rows += [Row("task_count", name, "solving.in", make, [tool("task_floor")], TASK_TARGETS[kind],
                 [tool("plain_tasks")], [("read", [tool("read_floor")]), ("plain", [tool("plain_tasks")]),
                                         ("portable", [tool("task_count_portable")])], kind)
             for name, make, kind in TASK_SHAPES]
    rows = [r for r in rows if args.only in r.program]

    saved_mode = huge_page_mode()
    if args.huge_pages:
        with open(THP, "w") as f:
            f.write(args.huge_pages)
    missed = []
    reference_folder = None  # task_count's first input, 12-13 digits, timed again beside each that orders all
    try:
        with tempfile.TemporaryDirectory() as root:
            print(f"medians of {args.runs} runs each, fresh processes on the same file; pages are minor page "
                  f"faults, KiB the resident memory")
            memory_costs(tool("page_cost"), root, args.runs)
            print(f"\n{'program':<10} {'input':<19} {'bytes':>8} | program {COLUMNS} | floor {COLUMNS} | "
                  f"huge floor {COLUMNS} | others | ratios | targets")
            for row in rows:
                folder, size = make_folder(root, f"{row.program} {row.name}", row.file_name, row.make(rng))
                row.input = os.path.join(folder, row.file_name)
                programs = [[os.path.join(bin_dir, row.program)]]
                if before_dir:
                    programs.append([os.path.join(before_dir, row.program)])
                programs += [argv for label, argv in row.extra if label == "portable"]
                check_answers(row, folder, programs, row.plain)
                commands = [[os.path.join(bin_dir, row.program)], row.floor, row.floor + ["huge"]]
                commands += [argv for _, argv in row.extra] + [cat + [row.file_name]]
                if before_dir:
                    commands.append([os.path.join(before_dir, row.program)])
                # The 12-13 digit input in the same turns, so that a drifting
                # machine does not decide the ratio.
                beside_reference = row.kind == "order" and reference_folder is not None
                if beside_reference:
                    commands.append(([os.path.join(bin_dir, row.program)], reference_folder))
                costs = measure(commands, folder, args.runs)
                reference = costs.pop() if beside_reference else None
                ours, floor, huge_floor = costs[:3]
                extras = list(zip([label for label, _ in row.extra] + ["cat"], costs[3:3 + len(row.extra) + 1]))
                before = costs[-1] if before_dir else None
                least, checks = judge(row, ours, floor, huge_floor, extras, before, reference)
                counted = ""
                if row.program == "task_count":
                    read_floor = dict(row.extra)["read"]
                    count = per_value(row, folder, [os.path.join(bin_dir, row.program)], read_floor)
                    if count is not None:
                        most = (INSTRUCTIONS_PER_VALUE_FULL_RANGE if row.name == "full 64-bit range"
                                else INSTRUCTIONS_PER_VALUE[row.kind])
                        checks.append((f"<= {most} instructions a value", count <= most))
                        counted = f" instructions a value {count:.1f}"
                        portable = per_value(row, folder, dict(row.extra)["portable"], read_floor)
                        counted += f" (portable path {portable:.1f})"
                        if before_dir:
                            earlier = per_value(row, folder, [os.path.join(before_dir, row.program)], read_floor)
                            counted += f" (before {earlier:.1f})"
                if row.program == "task_count" and reference_folder is None:
                    reference_folder = folder
                others = " ".join(f"{label} {cost.ms:.2f}" for label, cost in extras) + counted
                if reference is not None:
                    others += f" 12-13 digits {reference.ms:.2f}"
                if before:
                    others += f" before {before.ms:.2f} ({before.pages:.0f} pages, {before.rss:.0f} KiB)"
                ratios = [f"/least {ours.ms / least.ms:.2f}", f"/floor {ours.ms / floor.ms:.2f}"]
                ratios += [f"/{label} {ours.ms / cost.ms:.2f}" for label, cost in extras]
                if reference is not None:
                    ratios.append(f"/12-13 digits {ours.ms / reference.ms:.2f}")
                if before:
                    ratios.append(f"/before {ours.ms / before.ms:.2f}")
                verdicts = [f"{rule} {'ok' if ok else 'MISSED'}" for rule, ok in checks]
                missed += [f"{row.program} {row.name}: {rule}" for rule, ok in checks if not ok]
                print(f"{row.program:<10} {row.name:<19} {size:>8} | program {ours} | floor {floor} | "
                      f"huge floor {huge_floor} | {others} | {' '.join(ratios)} | {'; '.join(verdicts)}")
            os.chdir(root)
            # The game in process on the same boards, where the build has the in-process bench.
            routines = tool("routines_bench")
            boards = [r.input for r in rows if r.program == "pawn_sim"]
            if os.path.exists(routines) and boards:
                print("\nin process, warm, for study (not judged):", flush=True)
                subprocess.run([routines, "--benchmark_filter=game/"] + boards, check=True)
    finally:
        if args.huge_pages:
            with open(THP, "w") as f:
                f.write(saved_mode)
    print("\nall targets met" if not missed else "\ntargets missed:\n  " + "\n  ".join(missed))


if __name__ == "__main__":
    main()
