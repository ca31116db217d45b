"""Every file system call of each real program failing in turn, under strace's
fault injection, as SQLite fails every I/O call of an operation.

For each program and input, a clean run is traced first; the calls to fail
are those of that trace that touch a file of the run's folder (open, dup,
stat, read, write, seek, close), found by strace's -y, not listed by hand.
Each one then fails once (when=N) and from then on (when=N+), with EIO, and
with ENOSPC too for writes and closes. Every run must end in an outcome the
manual pages state:
  - the clean answer, exit status 0;
  - a pawns program's verdict for what it read, status 0, with a line on
    standard error naming the input file;
  - a failing status, a line naming the file that failed (standard output
    for task_count, standard error for the others), and the answer file
    absent or empty; where every later write fails, that line cannot be
    written, and the status alone tells.
Never a signal, and never status 0 with another answer and nothing said.

usage: every_call_failing.py BIN_DIR
Exits 77 (skipped) where strace is missing or cannot trace here."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAMS = {
    # program: (input file, answer file, the stream its failure line goes to)
    "pawn_reach": ("pawns.in", "pawns.out", "stderr"),
    "pawn_sim": ("pawns.in", "pawns.out", "stderr"),
    "pawn_quick": ("pawns.in", "pawns.out", "stderr"),
    "task_count": ("solving.in", "solving.out", "stdout"),
}

SKIPPED = 77


def small_board():
    return "3 3 1 3\n2\n2 1\n2 3\n3 1\n"


def board_across_blocks():
    """A board every pawns program holds whose text spans several of the
    readers' blocks."""
    side, pawns, enemies = 198, 1000, 2000
    values = [f"{side} {side} {pawns} {enemies}"]
    values += [str(i % side + 1) for i in range(pawns)]
    values += [f"{i % (side - 1) + 2:>10} {i * 7 % side + 1:>10}" for i in range(enemies)]
    return "\n".join(values) + "\n"


def small_tasks():
    return "3 5\n7 1\n5 2\n6 0\n"


def tasks_across_blocks():
    """30,000 tasks, several of task_count's 64 KiB blocks."""
    lines = ["30000 0"] + [f"{i * 7919 % 30000} {i % 3}" for i in range(30000)]
    return "\n".join(lines) + "\n"


INPUTS = {
    "pawns.in": [("a small board", small_board()), ("a board across blocks", board_across_blocks())],
    "solving.in": [("a small list", small_tasks()), ("30,000 tasks", tasks_across_blocks())],
}

CALL = re.compile(r"^([a-z0-9_]+)\(")


# LeakSanitizer cannot work in a traced process: the sanitizer builds run
# without it here, AddressSanitizer and UndefinedBehaviorSanitizer still on.
TRACED_ENVIRONMENT = dict(os.environ)
TRACED_ENVIRONMENT["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))


def run(argv, folder):
    done = subprocess.run(argv, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                          env=TRACED_ENVIRONMENT)
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")


def answer_in(folder, answer_file):
    path = os.path.join(folder, answer_file)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def fresh_folder(root, input_file, text):
    folder = tempfile.mkdtemp(dir=root)
    with open(os.path.join(folder, input_file), "w") as f:
        f.write(text)
    return folder


def calls_on_folder(trace_path, folder):
    """The calls of a clean trace that touch the folder's files, each as its
    system call's name and its number among the calls of that name."""
    seen = {}
    calls = []
    with open(trace_path) as trace:
        for line in trace:
            match = CALL.match(line)
            if not match:
                continue
            name = match.group(1)
            seen[name] = seen.get(name, 0) + 1
            # A file of the folder, not the folder itself (as the working
            # folder of an openat at AT_FDCWD, which the loader's opens show).
            if folder + os.sep in line and name != "execve":
                calls.append((name, seen[name], line.strip()))
    return calls


def can_trace(root):
    if shutil.which("strace") is None:
        return "strace is not installed"
    try:
        done = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], cwd=root, capture_output=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired) as error:
        return f"strace cannot run: {error}"
    if done.returncode != 0:
        return "strace cannot trace here: " + done.stderr.decode(errors="replace").strip()
    return None


def errors_for(name):
    return ["EIO", "ENOSPC"] if name in ("write", "close") else ["EIO"]


def judge(program, clean, outcome, answer, mode_text):
    """Empty when the outcome is one the manual page states; otherwise why not."""
    input_file, answer_file, report_stream = PROGRAMS[program]
    status, out, err = outcome
    clean_answer = clean
    if status < 0:
        return f"ended by signal {-status}"
    if status == 0:
        if answer == clean_answer:
            return ""
        if program == "task_count":
            return f"status 0 with {answer!r}, not the clean answer {clean_answer!r}"
        if f"{program}: cannot read {input_file}" not in err:
            return f"status 0 with {answer!r}, not the clean answer {clean_answer!r}, and nothing said"
        if answer not in (b"YES", b"NO", b"YES\n", b"NO\n"):
            return f"status 0 with {answer!r}, not a verdict"
        return ""
    report = out if report_stream == "stdout" else err
    if report.strip() == "":
        # The report could not be written: only a failing write may take it.
        if "write" not in mode_text or "+" not in mode_text:
            return f"status {status} with no report"
    elif input_file not in report and answer_file not in report:
        return f"status {status}, but the report names neither file: {report.strip()!r}"
    if answer not in (None, b"") and "may hold part of an answer" not in report:
        return f"status {status} with {answer!r} left in {answer_file}"
    return ""


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    root = tempfile.mkdtemp(prefix="every_call_failing.")
    try:
        why_not = can_trace(root)
        if why_not:
            print(f"skipped: {why_not}")
            return SKIPPED
        runs = expected_runs = 0
        for program, (input_file, answer_file, _) in PROGRAMS.items():
            binary = os.path.join(bin_dir, program)
            for what, text in INPUTS[input_file]:
                folder = fresh_folder(root, input_file, text)
                trace = os.path.join(root, "clean.trace")
                status, _, _ = run(["strace", "-y", "-qq", "-o", trace, binary], folder)
                clean = answer_in(folder, answer_file)
                if status != 0 or clean is None:
                    print(f"{program}, {what}: the clean run ended with status {status} and answer {clean!r}")
                    return 1
                calls = calls_on_folder(trace, os.path.realpath(folder))
                if not calls:
                    print(f"{program}, {what}: the clean trace shows no call on the folder's files")
                    return 1
                shutil.rmtree(folder)
                expected_runs += sum(2 * len(errors_for(name)) for name, _, _ in calls)
                for name, number, line in calls:
                    for error in errors_for(name):
                        for when in (f"{number}", f"{number}+"):
                            mode = f"{name}:error={error}:when={when}"
                            folder = fresh_folder(root, input_file, text)
                            outcome = run(["strace", "-qq", "-o", os.devnull, "-e", f"inject={mode}", binary], folder)
                            answer = answer_in(folder, answer_file)
                            fault = judge(program, clean, outcome, answer, mode)
                            if fault:
                                status, out, err = outcome
                                print(f"{program}, {what}, failing {mode} ({line}):\n  {fault}\n"
                                      f"  status {status}\n  stdout {out!r}\n  stderr {err!r}")
                                return 1
                            shutil.rmtree(folder)
                            runs += 1
                print(f"{program}, {what}: {len(calls)} calls on its files, each failing in turn")
        if runs != expected_runs:
            print(f"{runs} runs, where the traces ask for {expected_runs}")
            return 1
        print(f"{runs} runs, each ending as the manual pages say")
        return 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
