"""Times each program on its largest inputs against a baseline tool reading the
same file, measured side by side in one run, and prints median time ratios."""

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
    """198 x 198, 1000 pawns under enemies on a third of the cells."""
    pawns = [rng.randint(1, 198) for _ in range(1000)]
    enemies = [(r, c) for r in range(2, 199) for c in range(1, 199) if rng.random() < 0.33]
    return pawns_text(198, 198, pawns, enemies)


def tasks_text(requirements, rewards):
    lines = ["100000 0"] + [f"{r} {w}" for r, w in zip(requirements, rewards)]
    return "\n".join(lines) + "\n"


def twelve_digits(rng):
    return [rng.randint(-10**12, 10**13 - 1) for _ in range(100000)]


def full_range(rng):
    return [rng.randint(-(2**63), 2**63 - 1) for _ in range(100000)]


TASK_SHAPES = [
    ("12-13 digits", lambda rng: tasks_text(twelve_digits(rng), twelve_digits(rng))),
    ("full 64-bit range", lambda rng: tasks_text(full_range(rng), full_range(rng))),
    ("all equal", lambda rng: tasks_text([10**12] * 100000, twelve_digits(rng))),
    ("sorted", lambda rng: tasks_text(sorted(twelve_digits(rng)), twelve_digits(rng))),
    ("reverse sorted", lambda rng: tasks_text(sorted(twelve_digits(rng), reverse=True), twelve_digits(rng))),
]


def time_once(argv, folder):
    """Wall time of one run of argv in folder, output to /dev/null."""
    os.chdir(folder)
    devnull = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed in {folder}")
    return elapsed


def measure(commands, folder, runs):
    """Median times of each command, run in turn."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for which, argv in enumerate(commands):
            times[which].append(time_once(argv, folder))
    return [statistics.median(t) for t in times]


def make_folder(root, name, file_name, text):
    folder = os.path.join(root, name.replace(" ", "-"))
    os.mkdir(folder)
    path = os.path.join(folder, file_name)
    with open(path, "w") as f:
        f.write(text)
    return folder, os.path.getsize(path)


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    floor = [os.path.abspath(sys.argv[2])]
    runs = int(sys.argv[3])
    os.environ["LC_ALL"] = "C"
    rng = random.Random(2026)
    cat = [shutil.which("cat")]
    pawns = [
        ("pawn_reach", "largest board", largest_board, 1.5),
        ("pawn_quick", "largest board", largest_board, 1.5),
        ("pawn_sim", "queues held short", queues_held_short, 1.5),
        ("pawn_sim", "stuck then walk", stuck_then_walk, 1.5),
        ("pawn_sim", "dense field", dense_field, 1.5),
    ]
    over = 0
    print(f"median of {runs} runs each, fresh processes on the same file")
    with tempfile.TemporaryDirectory() as root:
        print(f"{'program':<11} {'input':<18} {'bytes':>8} {'ms':>7} {'cat ms':>7} {'ratio':>6} target")
        for program, name, make, target in pawns:
            folder, size = make_folder(root, f"{program} {name}", "pawns.in", make(rng))
            ours, theirs = measure([[os.path.join(bin_dir, program)], cat + ["pawns.in"]], folder, runs)
            ratio = ours / theirs
            over += ratio > target
            print(f"{program:<11} {name:<18} {size:>8} {ours * 1e3:>7.2f} {theirs * 1e3:>7.2f} {ratio:>6.2f} "
                  f"{'<=' if ratio <= target else '> '} {target}")

        target = 1.5
        print()
        print(f"{'task_count':<18} {'bytes':>8} {'ms':>7} {'floor ms':>8} {'cat ms':>7} "
              f"{'/floor':>6} {'/cat':>6} target /floor")
        for name, make in TASK_SHAPES:
            folder, size = make_folder(root, f"tasks {name}", "solving.in", make(rng))
            ours, low, theirs = measure([[os.path.join(bin_dir, "task_count")], floor, cat + ["solving.in"]],
                                        folder, runs)
            over += ours / low > target
            print(f"{name:<18} {size:>8} {ours * 1e3:>7.2f} {low * 1e3:>8.2f} {theirs * 1e3:>7.2f} "
                  f"{ours / low:>6.2f} {ours / theirs:>6.2f} {'<=' if ours / low <= target else '> '} {target}")
        os.chdir(root)
    print("all within target" if over == 0 else f"{over} over target")


if __name__ == "__main__":
    main()
