"""Times each program on its largest inputs as a user runs it, a fresh process
on a file, beside baselines measured in the same run: the floor of any correct
run, the plain program a user would write instead (for task_count), and cat.

For every command it prints the medians of wall time, CPU time (user + system)
and fresh pages touched (minor page faults, from the child's resource usage),
then the program's ratios to its baselines and whether it meets its targets."""

import os
import random
import shutil
import statistics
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


TASK_SHAPES = [
    ("12-13 digits", lambda rng: tasks_text(twelve_digits(rng), twelve_digits(rng)), "floor"),
    ("full 64-bit range", lambda rng: tasks_text(full_range(rng), full_range(rng)), 535),
    ("all equal", lambda rng: tasks_text([10**12] * 100000, twelve_digits(rng)), "floor"),
    ("sorted", lambda rng: tasks_text(sorted(twelve_digits(rng)), twelve_digits(rng)), "floor"),
    ("reverse sorted", lambda rng: tasks_text(sorted(twelve_digits(rng), reverse=True), twelve_digits(rng)),
     "floor"),
    ("short values", short_values, "floor"),
    ("equal, short", equal_short, "floor"),
    ("climb", lambda rng: climb(rng, False), "order"),
    ("climb, both signs", lambda rng: climb(rng, True), "order"),
    # Requirements too far apart for the sort to fold the places into them:
    # the stable radix sort with its scratch array.
    ("climb, whole range", lambda rng: climb(rng, False, range(-(2**61), 2**61)), "order"),
    ("whole, then climb", whole_then_climb, "order"),
]


class Cost:
    """Medians of one command's runs: wall ms, CPU ms, fresh pages."""

    def __init__(self, samples):
        self.ms = statistics.median(s[0] for s in samples) * 1e3
        self.cpu = statistics.median(s[1] for s in samples) * 1e3
        self.pages = statistics.median(s[2] for s in samples)

    def __str__(self):
        return f"{self.ms:7.2f} {self.cpu:7.2f} {self.pages:6.0f}"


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
        sys.exit(f"{argv[0]} failed in {folder}")
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_minflt


def measure(commands, folder, runs):
    """The costs of each command, run in turn, so that all see the same machine."""
    samples = [[] for _ in commands]
    for _ in range(runs):
        for which, argv in enumerate(commands):
            samples[which].append(run_once(argv, folder))
    return [Cost(s) for s in samples]


def make_folder(root, name, file_name, text):
    folder = os.path.join(root, name.replace(" ", "-"))
    os.mkdir(folder)
    path = os.path.join(folder, file_name)
    with open(path, "w") as f:
        f.write(text)
    return folder, os.path.getsize(path)


COLUMNS = f"{'ms':>7} {'cpu ms':>7} {'pages':>6}"


def main():
    bin_dir, bench_dir = (os.path.abspath(a) for a in sys.argv[1:3])
    runs = int(sys.argv[3])
    # An optional fourth argument times only the programs whose names hold it.
    only = sys.argv[4] if len(sys.argv) > 4 else ""
    os.environ["LC_ALL"] = "C"
    rng = random.Random(2026)
    cat = [shutil.which("cat")]
    # Each pawns program's floor uses a board of that program's own largest size.
    floor_of = {"pawn_sim": [os.path.join(bench_dir, "pawns_floor"), "200"],
                "pawn_reach": [os.path.join(bench_dir, "pawns_floor"), "500"],
                "pawn_quick": [os.path.join(bench_dir, "pawns_floor"), "500"]}
    task_floor = [os.path.join(bench_dir, "task_floor")]
    plain_tasks = [os.path.join(bench_dir, "plain_tasks")]
    # program, input, board, most time and most fresh pages over the floor's
    pawns = [
        ("pawn_reach", "largest board", largest_board, 1.15, None),
        ("pawn_quick", "largest board", largest_board, 1.15, None),
        ("pawn_sim", "queues held short", queues_held_short, None, None),
        ("pawn_sim", "stuck then walk", stuck_then_walk, 1.3, 40),
        ("pawn_sim", "dense field", dense_field, 1.3, 40),
        ("pawn_sim", "all enemies", all_enemies, 1.3, 40),
    ]
    missed = []
    print(f"medians of {runs} runs each, fresh processes on the same file; pages are minor page faults")
    with tempfile.TemporaryDirectory() as root:
        print(f"\n{'program':<11} {'input':<18} {'bytes':>8} | program {COLUMNS} | floor {COLUMNS} | "
              f"cat {'ms':>6} | {'/floor':>6} {'/cat':>5}  targets")
        for program, name, make, time_target, pages_over in (p for p in pawns if only in p[0]):
            folder, size = make_folder(root, f"{program} {name}", "pawns.in", make(rng))
            ours, floor, theirs = measure([[os.path.join(bin_dir, program)], floor_of[program], cat + ["pawns.in"]],
                                          folder, runs)
            verdicts = []
            if time_target is not None:
                ok = ours.ms <= time_target * floor.ms
                verdicts.append(f"time {'ok' if ok else 'MISSED'} (<= {time_target} x floor)")
                missed += [] if ok else [f"{program} {name} time"]
            if pages_over is not None:
                ok = ours.pages <= floor.pages + pages_over
                verdicts.append(f"pages {'ok' if ok else 'MISSED'} (<= floor + {pages_over})")
                missed += [] if ok else [f"{program} {name} pages"]
            print(f"{program:<11} {name:<18} {size:>8} | program {ours} | floor {floor} | cat {theirs.ms:6.2f} | "
                  f"{ours.ms / floor.ms:6.2f} {ours.ms / theirs.ms:5.2f}  {'; '.join(verdicts)}")

        print(f"\n{'task_count':<18} {'bytes':>8} | program {COLUMNS} | floor {COLUMNS} | plain {COLUMNS} | "
              f"cat {'ms':>6} | {'/floor':>6} {'/plain':>6} {'/cat':>5}  targets")
        for name, make, pages_limit in TASK_SHAPES if only in "task_count" else []:
            folder, size = make_folder(root, f"tasks {name}", "solving.in", make(rng))
            ours, floor, plain, theirs = measure(
                [[os.path.join(bin_dir, "task_count")], task_floor, plain_tasks, cat + ["solving.in"]], folder, runs)
            # Where every task must be put in order, the order costs time
            # and room beside the tasks; elsewhere next to nothing.
            most_time = 1.5 if pages_limit == "order" else 1.3
            most_pages = {"floor": floor.pages * 1.05, "order": floor.pages + 200}.get(pages_limit, pages_limit)
            checks = [("time", ours.ms <= most_time * floor.ms, f"<= {most_time} x floor"),
                      ("beats plain", ours.ms < plain.ms, "< plain"),
                      ("pages", ours.pages <= most_pages, f"<= {most_pages:.0f}")]
            verdicts = [f"{what} {'ok' if ok else 'MISSED'} ({rule})" for what, ok, rule in checks]
            missed += [f"task_count {name} {what}" for what, ok, _ in checks if not ok]
            print(f"{name:<18} {size:>8} | program {ours} | floor {floor} | plain {plain} | cat {theirs.ms:6.2f} | "
                  f"{ours.ms / floor.ms:6.2f} {ours.ms / plain.ms:6.2f} {ours.ms / theirs.ms:5.2f}  "
                  f"{'; '.join(verdicts)}")
        os.chdir(root)
    print("\nall targets met" if not missed else "\ntargets missed: " + ", ".join(missed))


if __name__ == "__main__":
    main()
