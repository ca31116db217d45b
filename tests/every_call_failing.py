"""Every file system call of each real program failing in turn, under strace's
fault injection, as SQLite fails every I/O call of an operation, and then a
second and a third failure during the recovery from the first.

For each program and input, a clean run is traced first; the calls to fail
are those of that trace that touch a file of the run's folder (open, dup,
stat, read, write, seek, close), found by strace's -y, not listed by hand. Each one then fails once (when=N) and from then on (when=N+),
with EIO, and with ENOSPC too for writes and closes. Each run that failed
once is traced as well, and the calls on the folder's files that it makes
after its failure and the run it came from did not make (creating the
answer file anew, truncating it, removing it), and where a write to the
answer file failed, the close of that file after it, fail in turn, once and
from then on, with the earlier failures still in place; and so on, up to
three failures in one run. A failure on top of others takes one error only, the
one later_error names.

Every run must end in an outcome the manual pages state:
  - the clean answer, exit status 0;
  - a pawns program's verdict for what it read, status 0, with a line on
    standard error naming the input file;
  - a failing status, a line naming the file that failed (standard output
    for task_count, standard error for the others), and the answer file
    absent or empty; where every later write fails, that line cannot be
    written, and the status alone tells.
Never a signal, and never status 0 with another answer and nothing said.

A run that fails once its answer file was created and written to must empty
that file, and its own trace shows how it went about it:
  - the pawns programs create the file anew (open it for writing, which
    truncates it), and only where that fails remove it; task_count
    truncates it through the descriptor still open, and only where that
    fails (or the file is closed already) creates it anew;
  - where a step empties the file, it exists and is empty; where the file
    was removed instead, it is gone; in both cases the line says no more
    than what failed;
  - where every step failed, the line says the file may hold part of an
    answer, and it holds no more than a beginning of the clean answer;
  - the line names the first injected failure: its action, its file and
    its error's reason.

usage: every_call_failing.py BIN_DIR
Exits 77 (skipped) where strace is missing or cannot trace here."""

import errno
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
from collections import Counter

PROGRAMS = {
    # program: (input file, answer file, the stream its failure line goes to)
    "pawn_reach": ("pawns.in", "pawns.out", "stderr"),
    "pawn_sim": ("pawns.in", "pawns.out", "stderr"),
    "pawn_quick": ("pawns.in", "pawns.out", "stderr"),
    "task_count": ("solving.in", "solving.out", "stdout"),
}

# How each program empties its answer file after a failure, step by step,
# each taken only where the one before it failed.
PAWNS_STEPS = ["create", "remove"]
TASK_STEPS_OPEN = ["truncate", "create"]  # the answer file still open
TASK_STEPS_CLOSED = ["create"]  # its close was what failed

# The most failures injected into one run: the first, and one for each step.
# TaskCount.FailureDuringRecovery in task_count_test.cpp goes as deep, by its
# most_failures.
MOST_FAILURES = 3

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

# How many runs fail a second or a third call, on top of a first, for each
# program and input: run, the same as a run failing once, or skipped where
# strace cannot state them. Read off the release build's traces here
# (statically linked glibc); the loop's own count must come to it. A C
# library or a program that makes other calls on its files changes it: the
# test then says which figure moved, and the traces show whether the new
# figure is right. Only statically linked programs are held to it: a
# dynamically linked one (the sanitizer builds) makes calls before main whose
# number moves from run to run, so the calls a run makes after its failure
# and the one it came from did not make vary with it.
LATER_RUNS = {
    ("pawn_reach", "a small board"): 54,
    ("pawn_reach", "a board across blocks"): 54,
    ("pawn_sim", "a small board"): 30,
    ("pawn_sim", "a board across blocks"): 54,
    ("pawn_quick", "a small board"): 30,
    ("pawn_quick", "a board across blocks"): 32,
    ("task_count", "a small list"): 42,
    ("task_count", "30,000 tasks"): 60,
}

CALL = re.compile(r"^([a-z0-9_]+)\(")
RESULT = re.compile(r"\)\s+= (-?\d+)")
INJECTED = "(INJECTED)"
DESCRIPTOR = re.compile(r"(\d+)<")
MAY_HOLD = "may hold part of an answer"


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


class Call:
    """One line of a trace: the system call's name, its number among the
    calls of that name, the line, and its text with the folder's name and
    the result left out, to tell the same call in two runs' traces."""

    def __init__(self, name, number, line, folder):
        self.name, self.number, self.line = name, number, line
        # Descriptors' numbers, addresses (a failed read's buffer, placed
        # anew each run where the program is position-independent) and what
        # stands outside the folder differ from run to run; strace pads some
        # lines with blanks before the =.
        arguments = re.sub(r"\d+<", "<", RESULT.split(line)[0].replace(folder, "FOLDER"))
        arguments = re.sub(r"\b0x[0-9a-f]+\b", "0x", arguments)
        self.shape = (name, re.sub(r"<(?!FOLDER)[^>]*>", "<>", arguments))
        result = RESULT.search(line)
        self.failed = result is None or int(result.group(1)) < 0
        self.injected = line.endswith(INJECTED)


def read_trace(trace_path, folder, program):
    """The calls of a trace that touch the folder's files, in order; the
    index of the first injected one among them (None when none was); and how
    many calls of each name the whole trace holds, on any file or none."""
    input_file, answer_file, _ = PROGRAMS[program]
    names = (f'"{input_file}"', f'"{answer_file}"')
    seen = {}
    calls = []
    with open(trace_path) as trace:
        for line in trace:
            match = CALL.match(line)
            if not match:
                continue
            name = match.group(1)
            seen[name] = seen.get(name, 0) + 1
            line = line.strip()
            # A file of the folder, not the folder itself (as the working
            # folder of an openat at AT_FDCWD, which the loader's opens
            # show); a removal names its file alone.
            if name != "execve" and (folder + os.sep in line or any(n in line for n in names)):
                calls.append(Call(name, seen[name], line, folder))
    first_injected = next((i for i, call in enumerate(calls) if call.injected), None)
    return calls, first_injected, seen


def report_write_failed(trace_path, program):
    """Whether a write to the stream the program reports on (a pipe here,
    where the answer file is a file) was made to fail: the report may then
    be lost, whichever failure it was, once or from then on."""
    descriptor = 1 if PROGRAMS[program][2] == "stdout" else 2
    write = re.compile(rf"^(write|writev|pwrite64)\({descriptor}<pipe:")
    with open(trace_path) as trace:
        return any(write.match(line) and line.rstrip().endswith(INJECTED) for line in trace)


def statically_linked(binary):
    """Whether the ELF program asks for no loader (no PT_INTERP header)."""
    with open(binary, "rb") as f:
        elf = f.read(64)
        if elf[:4] != b"\x7fELF" or elf[4] != 2:  # 64-bit ELF only
            return False
        order = "<" if elf[5] == 1 else ">"
        phoff, = struct.unpack_from(order + "Q", elf, 0x20)
        phentsize, phnum = struct.unpack_from(order + "HH", elf, 0x36)
        for i in range(phnum):
            f.seek(phoff + i * phentsize)
            p_type, = struct.unpack(order + "I", f.read(4))
            if p_type == 3:  # PT_INTERP
                return False
    return True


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


def when_expression(numbers, lasting):
    """strace's when= for the calls of one name with these numbers, the last
    of them failing from then on when lasting; None where it has no form for
    them."""
    first, last = numbers[0], numbers[-1]
    if lasting:
        return f"{first}+" if numbers == list(range(first, last + 1)) else None
    if len(numbers) == 1:
        return str(first)
    step = numbers[1] - first
    return f"{first}..{last}+{step}" if numbers == list(range(first, last + 1, step)) else None


def later_error(failures, name):
    """The error of a failure on top of others: EIO, or the one its call's
    name fails with already, since strace fails the calls of one name with
    one error. A first failure with ENOSPC then shows whether the report
    keeps the first error, not the last."""
    return next((error for n, _, error in failures if n == name), "EIO")


def injections(failures, lasting):
    """strace's -e inject= options for the failures, each (name, number,
    error), the last failing from then on when lasting; None where strace
    cannot state them, as two calls of one name at numbers no step joins,
    or with two errors."""
    options = []
    for name in dict.fromkeys(name for name, _, _ in failures):
        mine = [(number, error) for n, number, error in failures if n == name]
        errors = {error for _, error in mine}
        when = when_expression(sorted(number for number, _ in mine), lasting and failures[-1][0] == name)
        if when is None or len(errors) != 1:
            return None
        options += ["-e", f"inject={name}:error={errors.pop()}:when={when}"]
    return options


def judge(program, clean, outcome, answer, report_lost):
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
        # The report could not be written: only its own write failing may
        # take it.
        if not report_lost:
            return f"status {status} with no report"
    elif input_file not in report and answer_file not in report:
        return f"status {status}, but the report names neither file: {report.strip()!r}"
    if answer not in (None, b"") and MAY_HOLD not in report:
        return f"status {status} with {answer!r} left in {answer_file}"
    return ""


def step_of(call, program):
    """Which step of emptying the answer file the call is, if any."""
    _, answer_file, _ = PROGRAMS[program]
    if call.name.startswith("open") and "O_TRUNC" in call.line and f'"{answer_file}"' in call.line:
        return "create"
    if call.name.startswith("ftruncate"):
        return "truncate"
    if call.name.startswith("unlink"):
        return "remove"
    return None


def error_of(call):
    """The number and the system's reason of the error an injected call
    failed with."""
    number = getattr(errno, call.line.split("= -1 ")[1].split()[0])
    return number, os.strerror(number)


def task_count_action(call, folder):
    """task_count's word for what failed in the call, and the file, as its
    report names them; None for a call it has no word for."""
    input_file, answer_file, _ = PROGRAMS["task_count"]
    on = next((f for f in (input_file, answer_file)
               if f'"{f}"' in call.line or os.path.join(folder, f) + ">" in call.line), None)
    if on is None:
        return None
    if call.name.startswith("open"):
        return ("create" if "O_CREAT" in call.line else "open"), on
    if call.name in ("read", "write", "close"):
        return call.name, on
    return None


def judge_task_count_report(folder, calls, first_injected, outcome):
    """Empty when task_count's failing run reported its first failure in
    exactly the line due, with that failure's error number as its status;
    otherwise why not."""
    _, answer_file, _ = PROGRAMS["task_count"]
    status, out, _ = outcome
    if first_injected is None:
        return f"status {status}, though nothing failed"
    failing_call = calls[first_injected]
    action = task_count_action(failing_call, folder)
    if action is None:
        return f"its first failure, {failing_call.line!r}, is no call its report has a word for"
    number, reason = error_of(failing_call)
    expected = f"Runtime error {number}: cannot {action[0]} {action[1]}: {reason}"
    if MAY_HOLD in out:
        expected += f"; {answer_file} {MAY_HOLD}"
    if out != expected + "\n":
        return f"its report is {out!r}, where {expected!r} and a line end were due"
    if status != number:
        return f"its status is {status}, where the error number {number} was due"
    return ""


def judge_recovery(program, folder, clean, calls, first_injected, outcome, answer, report_lost):
    """Empty when a failing run emptied its answer file as it should and its
    report says what it should of it; otherwise why not."""
    _, answer_file, report_stream = PROGRAMS[program]
    status, out, err = outcome
    answer_path = os.path.join(folder, answer_file) + ">"

    def on_answer(call):
        return answer_path in call.line or f'"{answer_file}"' in call.line

    if program == "task_count" and status > 0 and not report_lost:
        wrong = judge_task_count_report(folder, calls, first_injected, outcome)
        if wrong:
            return wrong
    created = next((i for i, c in enumerate(calls)
                    if c.name.startswith("open") and "O_CREAT" in c.line and not c.failed and on_answer(c)), None)
    if status <= 0 or created is None or first_injected is None:
        return ""
    # A failed close of a descriptor already duplicated onto another, as
    # freopen closes the one it opened once it stands as standard output,
    # leaves the file open, and the C library does not pass it on: the
    # program cannot see it. Under the sanitizers, whose calls before main
    # shift the numbering, a failure meant for a later close can land there.
    duplicated = set()
    unseen = set()
    for i, c in enumerate(calls):
        if c.name in ("dup2", "dup3"):
            duplicated.add(DESCRIPTOR.match(c.line.split("(", 1)[1]).group(1))
        elif c.name == "close" and c.injected and DESCRIPTOR.match(c.line.split("(", 1)[1]).group(1) in duplicated:
            unseen.add(i)
    first_after_creation = next((i for i in range(max(first_injected, created + 1), len(calls))
                                 if calls[i].injected and i not in unseen), None)
    if first_after_creation is None:
        return ""
    written = any(c.name.startswith("write") and answer_path in c.line for c in calls)
    closed = any(c.name == "close" and answer_path in c.line for c in calls[:first_after_creation + 1])
    taken = [(step_of(c, program), c) for c in calls[first_after_creation:] if step_of(c, program)]
    if program == "task_count":
        steps = TASK_STEPS_CLOSED if closed else TASK_STEPS_OPEN
    else:
        steps = PAWNS_STEPS
    if written and not taken:
        return f"{answer_file} was written to, and nothing emptied or removed it"
    for i, (step, call) in enumerate(taken):
        if call.failed and not call.injected:
            return f"its step {call.line!r} failed of itself, where nothing made it fail"
        if i >= len(steps) or step != steps[i]:
            return f"its step {i + 1} towards emptying {answer_file} was {call.line!r}, where {steps} were due"
        if i + 1 < len(taken) and not call.failed:
            return f"it went on after {call.line!r} had worked"
    if taken and taken[-1][1].failed and len(taken) < len(steps):
        return f"it gave up after {taken[-1][1].line!r}, without trying to {steps[len(taken)]} {answer_file}"
    emptied = any(step in ("create", "truncate") and not call.failed for step, call in taken)
    removed = any(step == "remove" and not call.failed for step, call in taken)
    report = (out if report_stream == "stdout" else err).rstrip("\n")
    line = report.split("\n")[-1]
    says_may_hold = MAY_HOLD in report
    if emptied and answer != b"":
        return f"{answer_file} was emptied, but holds {answer!r}" if answer is not None else f"{answer_file} is gone"
    if removed and answer is not None:
        return f"{answer_file} was removed, but is still there with {answer!r}"
    if (emptied or removed or not taken) and says_may_hold:
        return f"the report says {answer_file} {MAY_HOLD}, though it is {'gone' if removed else 'empty'}"
    if taken and not (emptied or removed):
        if not says_may_hold and not report_lost:
            return f"every step failed, but the report does not say {answer_file} {MAY_HOLD}"
        if answer is None or not clean.startswith(answer):
            return f"every step failed, and {answer_file} holds {answer!r}, not a beginning of {clean!r}"
    if report_lost or program == "task_count":
        return ""
    # The line says what failed, and of the answer file no more than it must.
    failing_call = next((c for i, c in enumerate(calls) if i >= first_after_creation and c.injected and on_answer(c)
                         and i not in unseen), None)
    if failing_call is not None:
        expected = f"{program}: cannot write {answer_file}: {error_of(failing_call)[1]}"
        expected += "; it may hold part of an answer" if says_may_hold else ""
        if line != expected:
            return f"the report's last line is {line!r}, where {expected!r} was due"
    return ""


class Tally:
    """What one program's exploration of one input came to: the runs made
    and the cases skipped, by how many failures they stack (1 for a first
    failure), and the steps of emptying that a later failure hit, shared by
    all the inputs of one program."""

    def __init__(self, steps_failed, repeatable):
        # Whether two runs failing the same calls make the same calls: so
        # for statically linked programs (see LATER_RUNS).
        self.repeatable = repeatable
        self.runs = Counter()
        self.skipped = Counter()
        # Failing from then on where the run failing once makes no later
        # call of that name: the same run, which strace cannot state.
        self.same_as_once = Counter()
        self.steps_failed = steps_failed

    def cases(self, depths):
        return sum(self.runs[d] + self.skipped[d] + self.same_as_once[d] for d in depths)


def explore(program, binary, root, text, clean, failures, earlier_calls, new_calls, tally):
    """Fails each of new_calls in turn, once and from then on, on top of
    failures (each once), whose run made earlier_calls on the folder's
    files, and explores each run that failed once further. Returns why a run
    ended wrong, or an empty string."""
    input_file, answer_file, _ = PROGRAMS[program]
    depth = len(failures) + 1
    for call in new_calls:
        for error in errors_for(call.name) if not failures else [later_error(failures, call.name)]:
            by_name_once = None  # the calls of each name of the run failing this call once
            for lasting in (False, True):
                schedule = failures + [(call.name, call.number, error)]
                options = injections(schedule, lasting)
                mode = ", then ".join(f"{n} #{k} ({e})" for n, k, e in schedule) + (" on" if lasting else "")
                if options is None:
                    if tally.repeatable and by_name_once is not None and by_name_once.get(call.name, 0) == call.number:
                        # Nothing of that name came after it: failing from
                        # then on fails no more than failing once did.
                        tally.same_as_once[depth] += 1
                        continue
                    where = (" (TaskCount.FailureDuringRecovery covers it through the platform double)"
                             if program == "task_count" else "")
                    print(f"  skipped: failing {mode}, which strace's when= cannot state{where}")
                    tally.skipped[depth] += 1
                    continue
                folder = os.path.realpath(fresh_folder(root, input_file, text))
                trace = os.path.join(root, "failing.trace")
                outcome = run(["strace", "-y", "-qq", "-o", trace] + options + [binary], folder)
                answer = answer_in(folder, answer_file)
                calls, first_injected, by_name = read_trace(trace, folder, program)
                report_lost = report_write_failed(trace, program)
                wrong = judge(program, clean, outcome, answer, report_lost) or judge_recovery(
                    program, folder, clean, calls, first_injected, outcome, answer, report_lost)
                if wrong:
                    status, out, err = outcome
                    shown = "\n    ".join(c.line for c in calls[first_injected or 0:])
                    return (f"failing {mode} ({call.line}):\n  {wrong}\n  status {status}\n  stdout {out!r}\n"
                            f"  stderr {err!r}\n  the calls on its files from the first failure:\n    {shown}")
                shutil.rmtree(folder)
                tally.runs[depth] += 1
                if failures and step_of(call, program):
                    tally.steps_failed.add(step_of(call, program))
                if not lasting:
                    by_name_once = by_name
                if lasting or len(schedule) == MOST_FAILURES or first_injected is None:
                    continue
                # The calls this run made after its last failure that the
                # run it came from did not make: of each kind of call (its
                # shape, without descriptors' numbers or results), those past
                # the number of that kind in that run. For example, where the
                # earlier run made one close of pawns.out, and this one, its
                # write to pawns.out failing, makes a close of pawns.out and
                # then an openat of pawns.out with O_TRUNC and a second close
                # of pawns.out: counting on from the calls up to the failure,
                # the first close here is number 1, as many as before, and is
                # no new call; the openat (the first of its shape) and the
                # second close (number 2) are the later calls to fail next,
                # and the first close too, by the rule just below.
                last = max(i for i, c in enumerate(calls) if c.injected)
                earlier_count = Counter(c.shape for c in earlier_calls)
                count_here = Counter(c.shape for c in calls[:last + 1])
                later = []
                for c in calls[last + 1:]:
                    count_here[c.shape] += 1
                    if count_here[c.shape] > earlier_count[c.shape]:
                        later.append(c)
                # And where a write to the answer file failed, the close of
                # that file after it, though the run it came from made one
                # too: failing as well, it must not hide the write's error,
                # which the line names.
                answer_path = os.path.join(folder, answer_file) + ">"
                if calls[last].name.startswith("write") and answer_path in calls[last].line:
                    close = next((c for c in calls[last + 1:] if c.name == "close" and answer_path in c.line), None)
                    if close is not None and close not in later:
                        later.insert(0, close)
                wrong = explore(program, binary, root, text, clean, schedule, calls, later, tally)
                if wrong:
                    return wrong
    return ""


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    root = tempfile.mkdtemp(prefix="every_call_failing.")
    try:
        why_not = can_trace(root)
        if why_not:
            print(f"skipped: {why_not}")
            return SKIPPED
        runs = same_as_once = skipped = 0
        for program, (input_file, answer_file, _) in PROGRAMS.items():
            binary = os.path.join(bin_dir, program)
            steps_failed = set()
            for what, text in INPUTS[input_file]:
                folder = os.path.realpath(fresh_folder(root, input_file, text))
                trace = os.path.join(root, "clean.trace")
                status, _, _ = run(["strace", "-y", "-qq", "-o", trace, binary], folder)
                clean = answer_in(folder, answer_file)
                if status != 0 or clean is None:
                    print(f"{program}, {what}: the clean run ended with status {status} and answer {clean!r}")
                    return 1
                calls, first_injected, _ = read_trace(trace, folder, program)
                if not calls or first_injected is not None:
                    print(f"{program}, {what}: the clean trace shows no call on the folder's files, "
                          f"or one injected")
                    return 1
                shutil.rmtree(folder)
                # Counted from the clean trace, before any run: each call
                # once and from then on, with each of its errors.
                first_failures_due = sum(2 * len(errors_for(c.name)) for c in calls)
                pinned = statically_linked(binary)
                tally = Tally(steps_failed, pinned)
                wrong = explore(program, binary, root, text, clean, [], calls, calls, tally)
                if wrong:
                    print(f"{program}, {what}, {wrong}")
                    return 1
                deeper = range(2, MOST_FAILURES + 1)
                if tally.cases([1]) != first_failures_due:
                    print(f"{program}, {what}: {tally.cases([1])} runs failing one call, where its clean trace "
                          f"asks for {first_failures_due}")
                    return 1
                if pinned and tally.cases(deeper) != LATER_RUNS[(program, what)]:
                    print(f"{program}, {what}: {tally.cases(deeper)} runs failing again after a failure, where "
                          f"LATER_RUNS has {LATER_RUNS[(program, what)]}")
                    return 1
                print(f"{program}, {what}: {len(calls)} calls on its files, each failing in turn, and "
                      f"{tally.cases(deeper)} runs failing again after a failure "
                      f"({sum(tally.same_as_once.values())} the same as failing once)"
                      + ("" if pinned else "; a dynamically linked program, not held to LATER_RUNS"))
                runs += sum(tally.runs.values())
                same_as_once += sum(tally.same_as_once.values())
                skipped += sum(tally.skipped.values())
            due = set(PAWNS_STEPS if program != "task_count" else TASK_STEPS_OPEN)
            if steps_failed != due:
                print(f"{program}: the steps of emptying its answer file failed on top of a failure were "
                      f"{sorted(steps_failed)}, where {sorted(due)} were due: the traces no longer show them")
                return 1
        print(f"{runs} runs, each ending as the manual pages say, and {same_as_once} cases the same as one of "
              f"them; {skipped} skipped")
        return 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
