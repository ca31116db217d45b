"""Pictures for the demo: a pawns board as the programs see it, and a task
list in the order task_count takes it.

    picture.py board pawns.in
    picture.py tasks solving.in TAKEN
"""

import sys


def values(path):
    with open(path) as f:
        return [int(v) for v in f.read().split()]


def counted(number, one, many=None):
    return f"{number} {one if number == 1 else many or one + 's'}"


def board(path):
    v = values(path)
    n, m, k, q = v[:4]
    pawns = v[4:4 + k]
    enemies = list(zip(v[4 + k::2], v[5 + k::2]))[:q]
    cells = {}
    for c in pawns:
        cells[(1, c)] = cells.get((1, c), 0) + 1
    print(f"  {counted(n, 'row')}, {counted(m, 'column')}, {counted(k, 'pawn')} (P, or how many share a cell), "
          f"{counted(q, 'enemy', 'enemies')} (x); row 1 at the bottom, the pawns move up")
    for r in range(n, 0, -1):
        row = []
        for c in range(1, m + 1):
            pawns_here = cells.get((r, c), 0)
            mark = "x" if (r, c) in enemies else "."
            if pawns_here:
                mark = "P" if pawns_here == 1 else str(min(pawns_here, 9))
                if (r, c) in enemies:
                    mark += "x"
            row.append(f"{mark:<2}")
        print(f"  {r:>3} | {''.join(row)}".rstrip())
    print("        " + "".join(f"{c:<2}" for c in range(1, m + 1)))


def tasks(path, taken):
    v = values(path)
    count, level = v[0], v[1]
    pairs = list(zip(v[2::2], v[3::2]))[:max(count, 0)]
    # The order of requirement, equal requirements in file order.
    order = sorted(range(len(pairs)), key=lambda i: pairs[i][0])
    print(f"  starting level {level}; the tasks by requirement:")
    for place, i in enumerate(order):
        need, reward = pairs[i]
        if place < taken:
            level += reward
            print(f"    task {i + 1}: requirement {need:>3}, reward {reward:>3}  taken, level now {level}")
        elif place == taken:
            print(f"    task {i + 1}: requirement {need:>3}, reward {reward:>3}  above the level: the count stops")
        else:
            print(f"    task {i + 1}: requirement {need:>3}, reward {reward:>3}  not looked at")


if __name__ == "__main__":
    if sys.argv[1] == "board":
        board(sys.argv[2])
    else:
        tasks(sys.argv[2], int(sys.argv[3]))
