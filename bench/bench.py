"""Times each program on its largest inputs, and on inputs built against its
own shortcuts, as a user runs it, a fresh process on a file, beside
baselines measured in the same run: the floors of any correct run (storage
in ordinary pages and in huge pages; the least of the two is what a program
is judged against), the read floor, which only reads its file, the plain
program a user would write instead (for task_count), cat, and optionally the
same programs of an earlier build.

It first prints what fresh memory costs on this machine. For every command
it prints the medians of wall time, CPU time (user + system), fresh pages
touched (minor page faults) and resident memory, from the child's resource
usage; then the program's ratios to its baselines and whether it meets its
targets. Last, where valgrind is installed, the instructions of each run
(callgrind) and their targets. Before it times a program on an input it
checks the program's answer against the plain version's (and the earlier
build's too), and stops, naming the input, where they differ.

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
]

# Inputs built against the programs as they stand: each defeats a shortcut of
# the code, so that the bench measures its worst case too. Each generator's
# parameters are named, so that it can be retargeted when the code changes.

# The forms a value may take in a file: a file's values all in one form.
def shortest(value):
    return str(value)


def plus_signed(value):
    return str(value) if value < 0 else f"+{value}"


def zero_padded(digits):
    """Every value with leading zeros to `digits` digits, after its sign."""
    return lambda value: ("-" if value < 0 else "") + str(abs(value)).zfill(digits)


def padded_to(characters):
    """Every value with leading zeros to a token of `characters` bytes, its
    sign included."""
    return lambda value: "-" + str(-value).zfill(characters - 1) if value < 0 else str(value).zfill(characters)


def white_runs(value):
    """Every value after a run of every white byte but the space and the
    line feed, which stand between the values already."""
    return "\t\v\f\r" + str(value)


def cr_lf_lines(value):
    """Every value in its shortest form, in a file whose lines end in CR LF
    (reformed reads the line end from the form), so that every value after
    a line end follows two white bytes."""
    return str(value)


cr_lf_lines.line_end = "\r\n"


def reformed(text, form):
    """The same file, line by line, with every value written in `form`, each
    line ended as the form says (LF unless it says otherwise)."""
    line_end = getattr(form, "line_end", "\n")
    return "".join(" ".join(form(int(t)) for t in line.split()) + line_end for line in text.splitlines())


# pawn_sim's game as pawn_sim/moves.cpp plays it: after a step, a pawn walks
# on at once unless a lower-numbered pawn stands straight behind the cell it
# left; any other move is a turn of its own (the lowest movable pawn found,
# its move, two or three neighbours looked at again). A capture is never
# walked on.

def queue_sizes(queues, pawns):
    """pawns shared out among queues, the first ones a pawn longer."""
    return [pawns // queues + (q < pawns % queues) for q in range(queues)]


def held_at_row_two(rng, queue_by_queue=False, side=198, pawns=1000):
    """Queues on the odd columns, each held at row 2 by an enemy on row 3, and
    beside each, on the even column to its right, one pawn numbered above
    every pawn of the queue (its taker), which steps to row 2 and takes that
    enemy. From then on the lower-numbered queue stands straight behind the
    taker, so no step of it walks on: each move of the taker and of its
    queue is a whole turn. An enemy on the last row of each odd column holds
    every pawn short of it, so the game makes as many moves as queues held
    short (191,445).
    queue_by_queue: each queue's pawns, then its taker, then the next
    queue's, so that the queues take in turn; otherwise every queue pawn,
    numbered across the queues in turn, before every taker."""
    queues = list(range(1, side, 2))
    sizes = queue_sizes(len(queues), pawns - len(queues))
    if queue_by_queue:
        columns = [c for q, c in enumerate(queues) for c in [c] * sizes[q] + [c + 1]]
    else:
        columns = [queues[q] for i in range(max(sizes)) for q in range(len(queues)) if i < sizes[q]]
        columns += [c + 1 for c in queues]
    enemies = [(3, c) for c in queues] + [(side, c) for c in queues]
    return pawns_text(side, side, columns, enemies)


def zigzag_taker(rng, side=198, pawns=1000):
    """As held_at_row_two, queue by queue, but past the enemy in front of the
    queue the taker goes on by captures only, left and right between the
    queue's column and its own (enemies on the odd rows of the one and the
    even rows of the other): every move of the taker past its first step is
    a capture, a whole turn that looks at three neighbours again, and every
    second one frees the cell ahead of the queue's first pawn, a lower one,
    which then moves."""
    queues = list(range(1, side, 2))
    sizes = queue_sizes(len(queues), pawns - len(queues))
    columns = [c for q, c in enumerate(queues) for c in [c] * sizes[q] + [c + 1]]
    enemies = [(r, c if r % 2 else c + 1) for c in queues for r in range(3, side)] + [(side, c) for c in queues]
    return pawns_text(side, side, columns, enemies)


def zigzag_takers(rng):
    """198 x 198, columns in threes: a queue of 14 pawns, and beside it a pawn
    numbered above every queue that takes up a zigzag of enemies over the two
    columns; every second take frees the front of the queue, below it, and the
    queue follows it pawn after pawn. Built against the game's marks and
    followers; the zigzag taker costs more a move."""
    queues, takers, enemies = [], [], []
    for c in range(1, 198, 3):
        queues += [c] * 14
        takers.append(c + 1)
        enemies += [(r, c if r % 2 == 0 else c + 1) for r in range(2, 197)] + [(198, c)]
    return pawns_text(198, 198, queues + takers, enemies)


def enemies_repeated(rng, pairs=198 * 198):
    """held_at_row_two with its enemies listed again and again, up to `pairs`
    pairs: pawn_sim allows any number; each pair past the first of its cell
    changes nothing."""
    lines = held_at_row_two(rng).splitlines()
    n, m, k, q = (int(v) for v in lines[0].split())
    enemies = lines[1 + k:]
    repeated = [enemies[i % q] for i in range(pairs)]
    return "\n".join([f"{n} {m} {k} {pairs}"] + lines[1:1 + k] + repeated) + "\n"


# task_count's count as task_count/task_storage.h and radix_sort.h stand:
# - the count cuts the range of 100,000 tasks' requirements into 2^(9 + 5)
#   parts (band_bits + part_bits: a part of a range of 64 bits spans 2^50);
PART_BITS = 9 + 5
# - choose_sort (radix_sort.h), by the width of a part's span (50 bits
#   here), merges copies of up to 1,024 tasks in 8 passes and of 1,025 in 9
#   at any width of 41 bits or more, and at 46 to 50 bits leaves 2,049 tasks
#   (no longer 2,048) to five digits of 10 bits of the radix sort: by its
#   costs, the dearest parts a task that a range of 64 bits cut into 2^14
#   parts allows (about 132 instructions a task).
MERGED_PAST_A_PASS = 1025
RADIX_PAST_THE_MERGE, RADIX_WIDTH = 2049, 50

# The inputs below these figures were built against an earlier sort, gone
# since: an MSD sort of the places with digits of bit_width(count / 128)
# bits (2 bits from 257 to 511 places, 3 from 512 to 1023) for a part of
# more than 256 tasks, copied below that, and a sort of two counting passes
# for keys within 2^10 blocks of 2^10. They stay, drawn as they were, to
# run today's sort on those patterns; these figures are the earlier sort's,
# not today's.
EARLIER_FEW_PLACES = 256
EARLIER_DIGIT_PLACES = 128
EARLIER_BLOCK_BITS = 10


def place_digit_bits(count):
    """The earlier sort's digit bits for a part of count places."""
    return (count // EARLIER_DIGIT_PLACES).bit_length()


def chain(rng, count, width):
    """count keys from 0 to below 2^width, such that each level of the
    earlier sort of places found one key in a digit of its own and every
    other in one digit: the least narrowing any level could make, so the
    most levels, each reading every key through its place. Down to where the
    keys lay within the earlier two-pass sort's reach or were few enough to
    copy."""
    keys = []
    while count - len(keys) > EARLIER_FEW_PLACES and (width - 1) - EARLIER_BLOCK_BITS >= EARLIER_BLOCK_BITS:
        keys.append(1 << (width - 1))
        width -= place_digit_bits(count - len(keys) + 1)
    rest = count - len(keys)
    return keys + [0] + rng.sample(range(1, 1 << width), rest - 1)


def climb_over_keys(rng, keys):
    """Tasks at these keys (a key is the requirement plus 2^63), in shuffled file order,
    the level landing on each next requirement: every task is taken, and
    only in requirement order."""
    requirements = sorted(key - (1 << 63) for key in keys)
    tasks = [(r, following - r) for r, following in zip(requirements, requirements[1:] + [requirements[-1] + 1])]
    rng.shuffle(tasks)
    return tasks_text([r for r, _ in tasks], [w for _, w in tasks], requirements[0])


def in_parts(rng, part_keys, make_part, tasks=100000):
    """Tasks in parts of part_keys (the last holds the rest), spread evenly
    over the parts of the whole 64-bit range, the first at key 0 and the last
    past half, so that the range spans 64 bits and each part 2^50; the keys of
    each part from make_part(rng, count, width), the level climbing through
    all of them."""
    width = 64 - PART_BITS
    sizes = [part_keys] * (tasks // part_keys) + ([tasks % part_keys] if tasks % part_keys else [])
    step = (1 << PART_BITS) // len(sizes)
    assert (len(sizes) - 1) * step >= 1 << (PART_BITS - 1)
    keys = [(p * step << width) + key for p, size in enumerate(sizes) for key in make_part(rng, size, width)]
    return climb_over_keys(rng, keys)


def deep_chains(rng, part_keys=511):
    """Parts of part_keys tasks, each a chain, built against the earlier
    sort: 511 was the most that its 2-bit digits sorted, 15 levels deep.
    Today's sort merges a part of 511 (or 1,023) tasks of 50 bits."""
    return in_parts(rng, part_keys, chain)


def random_parts(rng, part_keys=EARLIER_FEW_PLACES + 1):
    """Parts of one more task than the earlier sort copied, their keys
    anywhere in the part's span; today's sort merges them."""
    return in_parts(rng, part_keys, lambda rng, count, width: [0] + rng.sample(range(1, 1 << width), count - 1))


def past_two_passes(rng, span=(1 << 2 * EARLIER_BLOCK_BITS) + (1 << EARLIER_BLOCK_BITS)):
    """clustered, one far, but the cluster spans one block more than the
    earlier two-pass sort took; today's sorts the 99,999 tasks of its one
    part by two digits of 11 bits."""
    keys = [1 << 63, (1 << 63) + span] + rng.sample(range((1 << 63) + 1, (1 << 63) + span), 99997)
    keys.append((1 << 63) + 10**17)
    return climb_over_keys(rng, keys)


def wide_parts(rng):
    """Built against the count's sorts before their costs were refitted: 100 parts of 1,000 tasks, each part's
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


def bit_reversed(i, bits):
    return int(format(i, f"0{bits}b")[::-1], 2)


def past_the_crossovers(rng):
    """Built against today's choice of sort: parts of MERGED_PAST_A_PASS
    tasks of 50 bits (merged, one pass past the last power of two) and of
    RADIX_PAST_THE_MERGE tasks of RADIX_WIDTH bits (five digits of the radix
    sort, one task past where it takes over from the merge), in turn, over
    the whole 64-bit range; within a part the file holds the keys in
    bit-reversed order of rank, so that neither run of a merge ends before
    the other. The level climbs onto each next requirement, so every task
    is taken and only in requirement order."""
    width = 64 - PART_BITS
    sizes = []
    while sum(sizes) < 100000:
        sizes.append(min(100000 - sum(sizes), (MERGED_PAST_A_PASS, RADIX_PAST_THE_MERGE)[len(sizes) % 2]))
    step = (1 << PART_BITS) // len(sizes)
    parts = []
    for p, size in enumerate(sizes):
        part_width = width if size != RADIX_PAST_THE_MERGE else RADIX_WIDTH
        offsets = sorted([0, (1 << part_width) - 1] + rng.sample(range(1, (1 << part_width) - 1), size - 2))
        bits = max(1, (size - 1).bit_length())
        order = sorted(range(size), key=lambda i: bit_reversed(i, bits))
        parts.append([(p * step << width) + offsets[i] - (1 << 63) for i in order])
    requirements = sorted(r for part in parts for r in part)
    reward = {r: following - r for r, following in zip(requirements, requirements[1:] + [requirements[-1] + 1])}
    # Task i of each part in turn: each part's tasks keep their order.
    tasks = [(part[i], reward[part[i]]) for i in range(max(sizes)) for part in parts if i < len(part)]
    return tasks_text([r for r, _ in tasks], [w for _, w in tasks], requirements[0])


# The merge sort's count by leading digit (task_count/radix_sort.h): from
# 64 to 256 tasks, the top bit_width(count) - 2 bits of each key's offset
# from its part's lowest key; the tasks are sorted by that digit where none
# holds more than 8 (always_ranked), and merged where one does.
FEWEST_BY_LEADING_DIGIT, MOST_BY_LEADING_DIGIT, ALWAYS_RANKED = 64, 256, 8


def leading_digit_bits(count):
    return count.bit_length() - 2


def in_digits(digit_of):
    """A part's keys: task i anywhere within leading digit value
    digit_of(i, values), of the values its number of tasks makes; task 0 at
    the part's lowest key (digit_of(0, values) is 0), so that the count's
    parts stand where in_parts puts these."""
    def make(rng, count, width):
        shift = width - leading_digit_bits(count)
        values = 1 << (width - shift)
        assert digit_of(0, values) == 0
        return [digit_of(i, values) << shift | (rng.randrange(1 << shift) if i else 0) for i in range(count)]
    return make


def digits_of_eight(rng):
    """Parts of FEWEST_BY_LEADING_DIGIT tasks, every other leading digit
    value holding ALWAYS_RANKED tasks: the dearest parts sorted by that
    digit."""
    return in_parts(rng, FEWEST_BY_LEADING_DIGIT, in_digits(lambda i, values: 2 * (i // ALWAYS_RANKED)))


def one_digit_of_nine(rng):
    """Parts of MOST_BY_LEADING_DIGIT tasks, one leading digit value holding
    one task more than ALWAYS_RANKED and every other a few: counted in vain,
    then merged."""
    return in_parts(rng, MOST_BY_LEADING_DIGIT,
                    in_digits(lambda i, values: 0 if i <= ALWAYS_RANKED else 1 + i % (values - 1)))


# Each: name, make, what the input asks of the count (as in TASK_SHAPES).
TASK_SHAPES_AGAINST = [
    ("deep chains", deep_chains, "order"),
    ("chains of 1023", lambda rng: deep_chains(rng, 1023), "order"),
    ("parts of 257", random_parts, "order"),
    ("past two passes", past_two_passes, "order"),
    ("wide parts", wide_parts, "order"),
    ("past the crossovers", past_the_crossovers, "order"),
    ("parts of 256", lambda rng: random_parts(rng, MOST_BY_LEADING_DIGIT), "order"),
    ("digits of 8", digits_of_eight, "order"),
    ("one digit of 9", one_digit_of_nine, "order"),
    ("deep chains of 260", lambda rng: deep_chains(rng, 260), "order"),
]
# Files of the same tasks or boards with every value in another form the
# manuals allow: the input's name, its form's name, the form.
TASK_FORMS = [
    ("deep chains", "20 digits", zero_padded(20)),
    ("deep chains of 260", "20 digits", zero_padded(20)),
    ("climb, whole range", "20 digits", zero_padded(20)),
    ("climb, whole range", "'+'", plus_signed),
    ("climb, whole range", "20 bytes", padded_to(20)),
    ("climb, whole range", "white bytes", white_runs),
    ("climb, whole range", "CR LF", cr_lf_lines),
]
PAWNS_FORMS = [("10 digits", zero_padded(10)), ("'+'", plus_signed), ("white bytes", white_runs)]
# pawn_sim's boards built against its game; each shortest form is also
# written in PAWNS_FORMS.
PAWN_SIM_AGAINST = [
    ("held at row 2", held_at_row_two),
    ("take in turn", lambda rng: held_at_row_two(rng, queue_by_queue=True)),
    ("zigzag taker", zigzag_taker),
    ("zigzag takers in threes", zigzag_takers),
    ("enemies repeated", enemies_repeated),
]


# Time targets, against the least floor (the least any correct run must do,
# paying the same fresh memory): for each kind of task input, and for the
# pawns programs, with boards of their own. An input none names is timed
# and shown, not judged on time.
TASK_TARGETS = {"whole": 1.1, "stop": 1.1, "order": 1.25}
PAWNS_TARGET = 1.2
PAWN_SIM_TARGETS = {"queues held short": 1.3, "dense field": 1.3}
# Fresh pages a program may touch beyond its least floor's; task_count's
# most where the system gives huge pages.
PAGES_OVER = 40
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


# Instruction targets (callgrind's counts of whole runs: the figure noise
# does not move). task_count's figure is its instructions a value: the run's,
# less the read floor's, over the values in the file.
# - On each input the bench had before the inputs built against the count
#   (TASK_SHAPES), no more than the count as it stood then (acda6b4), to the
#   tenth shown, and at most ORDER_INSTRUCTIONS on those it must order whole.
#   ORDER_INSTRUCTIONS lies below the figure before on every such input but
#   "whole, then climb" (78.3): each is held to the tighter of the two alone.
TASK_INSTRUCTIONS_BEFORE = {
    "12-13 digits": 41.3, "full 64-bit range": 73.1, "all equal": 24.5, "sorted": 28.6,
    "reverse sorted": 41.3, "short values": 59.8, "nine digits": 48.8, "equal, short": 51.8,
    "climb broken early": 55.1, "climb": 91.6, "climb, both signs": 91.6, "climb, whole range": 92.9,
    "whole, then climb": 78.3, "clustered, one far": 90.8,
}
ORDER_INSTRUCTIONS = 80
assert list(TASK_INSTRUCTIONS_BEFORE) == [name for name, _, _ in TASK_SHAPES], \
    "TASK_INSTRUCTIONS_BEFORE names the inputs of TASK_SHAPES, in their order"
# - on every input, in whichever form, at most WORST_OVER times the climb
#   over the whole range's in shortest form (a form other than the shortest
#   is also held to its own shortest form, by FORM_OVER);
WORST_TASK_INPUT = "climb, whole range"
WORST_OVER = 1.5
# - pawn_sim on every board in shortest form but the enemies repeated, at most
#   WORST_OVER times its dense field's;
WORST_BOARD = "dense field"
# - a file in another form (TASK_FORMS, PAWNS_FORMS), at most FORM_OVER times
#   the same input in shortest form;
FORM_OVER = 1.25
# - pawn_sim's enemies repeated past the board: the instructions a byte they
#   add to the board they repeat no more than those a byte of the board that
#   is nearly all enemies, whose cost is its reading.
REPEATED = ("enemies repeated", "held at row 2")
READING_BOARD = "all enemies"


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


def per_value(row, ours, floor_argv):
    """Instructions per value read: the run's (ours), less the read floor's,
    over the values in the file."""
    floor = instructions(floor_argv, os.path.dirname(row.input))
    with open(row.input) as f:
        values = len(f.read().split())
    return (ours - floor) / values


def make_folder(root, name, file_name, text):
    folder = os.path.join(root, "".join(c if c.isalnum() else "-" for c in name))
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

    def __init__(self, program, name, file_name, make, floor, target, plain, extra=(), kind=None, base=None):
        self.program, self.name, self.file_name, self.make = program, name, file_name, make
        self.kind = kind  # for task_count, what the input asks of the count (TASK_SHAPES)
        self.plain = plain  # the argv of the plain version whose answer the program's must match
        self.floor = floor  # the floor's argv, without "huge"
        self.target = target  # most time over the least floor, or None: shown, not judged
        self.extra = list(extra)  # (label, argv) of further baselines
        self.base = base  # the row whose input this one writes in another form, if any
        self.input = None  # the input file, once made
        self.size = None  # its bytes
        self.instructions = None  # of the whole run, where valgrind is installed
        self.per_value = None  # task_count: instructions a value


def variant(row, form_name, form):
    """row's input with every value written in form, judged on time as row is."""
    def make(rng):
        with open(row.input) as f:
            return reformed(f.read(), form)
    return Row(row.program, f"{row.name}, {form_name}", row.file_name, make, row.floor, row.target, row.plain,
               row.extra, row.kind, base=row)


# The inputs of the bench's first version, drawn in turn from one generator,
# as they were then; every other from a generator of its own, so that each
# input stays the same whichever others run or are added.
DRAWN_IN_TURN = [("pawn_reach", "largest board"), ("pawn_quick", "largest board"), ("pawn_sim", "stuck then walk"),
                 ("pawn_sim", "dense field"), ("pawn_sim", "all enemies")]
DRAWN_IN_TURN += [("task_count", name) for name, _, _ in TASK_SHAPES]


# pawn_sim's boards of the bench's first version, each with its generator.
PAWN_SIM_BOARDS = [("queues held short", queues_held_short), ("stuck then walk", stuck_then_walk),
                   ("dense field", dense_field), ("all enemies", all_enemies)]


def rows_listed(only):
    """How many rows the lists above define for the programs whose names hold
    `only`, counted from the lists alone: the loop that times the rows built
    from them must come to as many."""
    boards = {"pawn_reach": 1, "pawn_quick": 1, "pawn_sim": len(PAWN_SIM_BOARDS) + len(PAWN_SIM_AGAINST)}
    listed = {program: count * (1 + len(PAWNS_FORMS)) for program, count in boards.items()}
    listed["task_count"] = len(TASK_SHAPES) + len(TASK_SHAPES_AGAINST) + len(TASK_FORMS)
    return sum(count for program, count in listed.items() if only in program)


def inputs_drawn_in_turn(rows):
    """The texts of the inputs drawn in turn, each drawn once, in their
    order, so that a row left out by ONLY still takes its draws."""
    shared = random.Random(2026)
    made = {(r.program, r.name): r for r in rows}
    return {key: made[key].make(shared) for key in DRAWN_IN_TURN}


def text_of(row, drawn_in_turn):
    key = (row.program, row.name)
    return drawn_in_turn[key] if key in drawn_in_turn else row.make(random.Random(f"{row.program} {row.name}"))


def judge(row, ours, floor, huge_floor, extras, before):
    """The verdicts on one row's times and pages."""
    least = min(floor, huge_floor, key=lambda c: c.ms)
    checks = [(f"pages <= least floor + {PAGES_OVER}", ours.pages <= least.pages + PAGES_OVER)]
    if row.target is not None:
        checks.insert(0, (f"<= {row.target} x least floor", ours.ms <= row.target * least.ms))
    for label, cost in extras:
        if label == "plain":
            checks.append(("< plain", ours.ms < cost.ms))
    if row.program == "task_count" and huge_page_mode() in ("always", "madvise"):
        checks.append((f"pages <= {TASK_PAGES}", ours.pages <= TASK_PAGES))
    if before is not None:
        checks.append((f"<= {NOISE} x before", ours.ms <= NOISE * before.ms))
    return least, checks


def instruction_checks(row, rows):
    """The verdicts on one row's instructions, against the rows it is held
    to, and the checks that could not run for want of a row."""
    def row_named(program, name):
        found = [r for r in rows if r.program == program and r.name == name and r.instructions is not None]
        return found[0] if found else None

    checks, skipped = [], []
    figure = row.per_value if row.program == "task_count" else row.instructions
    if row.base is not None:
        base = row.base.per_value if row.program == "task_count" else row.base.instructions
        checks.append((f"<= {FORM_OVER} x shortest form ({figure / base:.2f} x)", figure <= FORM_OVER * base))
    if row.program == "task_count":
        if row.base is None and row.name in TASK_INSTRUCTIONS_BEFORE:
            most = TASK_INSTRUCTIONS_BEFORE[row.name]
            if row.kind == "order" and ORDER_INSTRUCTIONS < most:
                checks.append((f"<= {ORDER_INSTRUCTIONS}", figure <= ORDER_INSTRUCTIONS))
            else:
                checks.append((f"<= {most} (before)", round(figure, 1) <= most))
        worst = row_named("task_count", WORST_TASK_INPUT)
        if worst is None:
            skipped.append(f"{WORST_OVER} x {WORST_TASK_INPUT} (not run)")
        elif worst is not row:
            checks.append((f"<= {WORST_OVER} x {WORST_TASK_INPUT} {worst.per_value:.1f}",
                           figure <= WORST_OVER * worst.per_value))
    elif row.base is not None:
        pass
    elif row.program == "pawn_sim" and row.name == REPEATED[0]:
        board, full = row_named("pawn_sim", REPEATED[1]), row_named("pawn_sim", READING_BOARD)
        if board is None or full is None:
            skipped.append(f"a byte <= {READING_BOARD}'s (not run)")
        else:
            added = (row.instructions - board.instructions) / (row.size - board.size)
            most = full.instructions / full.size
            checks.append((f"{added:.1f} a byte added to {REPEATED[1]} <= {READING_BOARD}'s {most:.1f}",
                           added <= most))
    elif row.program == "pawn_sim":
        dense = row_named("pawn_sim", WORST_BOARD)
        if dense is None:
            skipped.append(f"{WORST_OVER} x {WORST_BOARD} (not run)")
        elif dense is not row:
            checks.append((f"<= {WORST_OVER} x {WORST_BOARD} ({row.instructions / dense.instructions:.2f} x)",
                           row.instructions <= WORST_OVER * dense.instructions))
    return checks, skipped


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
    cat = [shutil.which("cat")]
    tool = lambda name: os.path.join(bench_dir, name)

    plain_pawns = lambda program: [tool("plain_answer"), program]
    read_pawns = [("read", [tool("read_floor"), "pawns.in"])]
    rows = [Row("pawn_reach", "largest board", "pawns.in", largest_board, [tool("pawns_floor"), "500"],
                PAWNS_TARGET, plain_pawns("pawn_reach"), read_pawns),
            Row("pawn_quick", "largest board", "pawns.in", largest_board, [tool("pawns_floor"), "500"],
                PAWNS_TARGET, plain_pawns("pawn_quick"), read_pawns)]
    sim_target = lambda name: PAWN_SIM_TARGETS.get(name, PAWNS_TARGET)
    rows += [Row("pawn_sim", name, "pawns.in", make, [tool("pawns_floor"), "200"], sim_target(name),
                 plain_pawns("pawn_sim"), read_pawns)
             for name, make in PAWN_SIM_BOARDS]
    rows += [Row("task_count", name, "solving.in", make, [tool("task_floor")], TASK_TARGETS[kind],
                 [tool("plain_tasks")], [("read", [tool("read_floor")]), ("plain", [tool("plain_tasks")]),
                                         ("portable", [tool("task_count_portable")])], kind)
             for name, make, kind in TASK_SHAPES + TASK_SHAPES_AGAINST]
    rows += [Row("pawn_sim", name, "pawns.in", make, [tool("pawns_floor"), "200"], None, plain_pawns("pawn_sim"),
                 read_pawns) for name, make in PAWN_SIM_AGAINST]
    pawns = [row for row in rows if row.file_name == "pawns.in"]
    tasks = [row for row in rows if row.file_name == "solving.in"]
    tasks_named = {row.name: row for row in tasks}
    rows += [variant(row, form_name, form) for row in pawns for form_name, form in PAWNS_FORMS]
    rows += [variant(tasks_named[name], form_name, form) for name, form_name, form in TASK_FORMS]
    drawn_in_turn = inputs_drawn_in_turn(rows)
    rows = [r for r in rows if args.only in r.program]
    to_time = rows_listed(args.only)

    saved_mode = huge_page_mode()
    if args.huge_pages:
        with open(THP, "w") as f:
            f.write(args.huge_pages)
    missed = []
    timed = 0
    try:
        with tempfile.TemporaryDirectory() as root:
            print(f"medians of {args.runs} runs each, fresh processes on the same file; pages are minor page "
                  f"faults, KiB the resident memory")
            memory_costs(tool("page_cost"), root, args.runs)
            print(f"\n{'program':<10} {'input':<19} {'bytes':>8} | program {COLUMNS} | floor {COLUMNS} | "
                  f"huge floor {COLUMNS} | others | ratios | targets")
            for row in rows:
                folder, row.size = make_folder(root, f"{row.program} {row.name}", row.file_name,
                                               text_of(row, drawn_in_turn))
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
                costs = measure(commands, folder, args.runs)
                ours, floor, huge_floor = costs[:3]
                extras = list(zip([label for label, _ in row.extra] + ["cat"], costs[3:3 + len(row.extra) + 1]))
                before = costs[-1] if before_dir else None
                least, checks = judge(row, ours, floor, huge_floor, extras, before)
                instructions_shown = ""
                row.instructions = instructions([os.path.join(bin_dir, row.program)], folder)
                if row.instructions is not None and row.program == "task_count":
                    read_floor = dict(row.extra)["read"]
                    row.per_value = per_value(row, row.instructions, read_floor)
                    instructions_shown = f" instructions a value {row.per_value:.1f}"
                    portable = per_value(row, instructions(dict(row.extra)["portable"], folder), read_floor)
                    instructions_shown += f" (portable path {portable:.1f})"
                    if before_dir:
                        earlier = instructions([os.path.join(before_dir, row.program)], folder)
                        instructions_shown += f" (before {per_value(row, earlier, read_floor):.1f})"
                elif row.instructions is not None:
                    instructions_shown = f" instructions {row.instructions / 1e6:.2f} M"
                    if before_dir:
                        earlier = instructions([os.path.join(before_dir, row.program)], folder)
                        instructions_shown += f" (before {earlier / 1e6:.2f} M)"
                others = " ".join(f"{label} {cost.ms:.2f}" for label, cost in extras) + instructions_shown
                if before:
                    others += f" before {before.ms:.2f} ({before.pages:.0f} pages, {before.rss:.0f} KiB)"
                ratios = [f"/least {ours.ms / least.ms:.2f}", f"/floor {ours.ms / floor.ms:.2f}"]
                ratios += [f"/{label} {ours.ms / cost.ms:.2f}" for label, cost in extras]
                if before:
                    ratios.append(f"/before {ours.ms / before.ms:.2f}")
                verdicts = [f"{rule} {'ok' if ok else 'MISSED'}" for rule, ok in checks]
                missed += [f"{row.program} {row.name}: {rule}" for rule, ok in checks if not ok]
                print(f"{row.program:<10} {row.name:<19} {row.size:>8} | program {ours} | floor {floor} | "
                      f"huge floor {huge_floor} | {others} | {' '.join(ratios)} | {'; '.join(verdicts)}", flush=True)
                timed += 1

            # The instruction targets, once every row is counted: some hold a
            # row to one that comes after it.
            print("\ninstructions (callgrind, whole runs; task_count: a value, less the read floor's):")
            for row in rows:
                if row.instructions is None:
                    print(f"{row.program:<10} {row.name:<28} skipped: valgrind is not installed")
                    continue
                checks, skipped = instruction_checks(row, rows)
                figure = f"{row.per_value:8.1f}" if row.program == "task_count" else f"{row.instructions / 1e6:7.2f}M"
                verdicts = [f"{rule} {'ok' if ok else 'MISSED'}" for rule, ok in checks]
                verdicts += [f"{rule} skipped" for rule in skipped]
                missed += [f"{row.program} {row.name}: instructions {rule}" for rule, ok in checks if not ok]
                print(f"{row.program:<10} {row.name:<28} {figure} | {'; '.join(verdicts)}")
            os.chdir(root)
            # The game in process on the same boards, where the build has the in-process bench.
            routines = tool("routines_bench")
            boards = [r.input for r in rows if r.program == "pawn_sim" and r.base is None]
            if os.path.exists(routines) and boards:
                print("\nin process, warm, for study (not judged):", flush=True)
                subprocess.run([routines, "--benchmark_filter=game/"] + boards, check=True)
    finally:
        if args.huge_pages:
            with open(THP, "w") as f:
                f.write(saved_mode)
    if timed != to_time:
        sys.exit(f"timed {timed} inputs of {to_time}")
    print(f"\n{timed} inputs timed, as many as the lists define")
    print("all targets met" if not missed else "targets missed:\n  " + "\n  ".join(missed))


if __name__ == "__main__":
    main()
