"""Benchmarks of the compiled forms against the same forms in plain Python, measured side by side in one run.

    /usr/bin/python3 bench/run.py BUILD_DIR [--quick] [--skip-callgrind]

Needs a display (DISPLAY) and, for the module's own share, valgrind. Prints a Markdown table
of medians, the ratio module / plain Python and whether each target is met; exits 1 when
one is missed. Absolute times are noisy on shared machines; the ratios are what counts.
"""
import argparse
import datetime
import gc
import importlib.machinery
import importlib.util
import os
import platform
import py_compile
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import timeit
from concurrent.futures import ThreadPoolExecutor

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, BENCH_DIR)
import sides  # noqa: E402

CHILD = os.path.join(BENCH_DIR, "child.py")


class Table:
    def __init__(self):
        self.rows = []
        self.notes = []

    def ratio_row(self, figure, module, plain, unit, limit):
        ratio = module / plain
        self.rows.append((figure, fmt(module, unit), fmt(plain, unit), f"{ratio:.3f}", f"≤ {limit}",
                          "PASS" if ratio <= limit else "MISS"))

    def share_row(self, figure, share, limit):
        self.rows.append((figure, f"{share * 100:.2f} %", "—", "—", f"< {limit:g} %",
                          "PASS" if share * 100 < limit else "MISS"))

    def missed(self):
        return [r[0] for r in self.rows if r[-1] == "MISS"]

    def print(self, header):
        print()
        print(header)
        print()
        print("| figure | module | plain Python | ratio | target | result |")
        print("|---|---|---|---|---|---|")
        for r in self.rows:
            print("| " + " | ".join(r) + " |")
        if self.notes:
            print()
            for n in self.notes:
                print(f"- {n}")
        sys.stdout.flush()


def fmt(value, unit):
    if unit == "s":
        for scale, name in ((1e-9, "ns"), (1e-6, "µs"), (1e-3, "ms"), (1, "s")):
            if value < scale * 1000:
                return f"{value / scale:.1f} {name}"
    if unit == "KiB":
        return f"{value / 1024:.1f} MiB"
    return f"{value} {unit}"


def interleaved(timers, number, repeat):
    """Median seconds per operation of each timer. Every repetition runs every timer, in an
    order reversed on alternate repetitions, so that drift of the machine hits both sides alike."""
    samples = {name: [] for name in timers}
    names = list(timers)
    for r in range(repeat):
        for name in (names if r % 2 == 0 else names[::-1]):
            samples[name].append(timers[name].timeit(number) / number)
    return {name: statistics.median(v) for name, v in samples.items()}


def number_for(timer, seconds):
    """Loop count that makes one repetition of `timer` last about `seconds`."""
    n, took = timer.autorange()
    return max(1, int(n * seconds / took))


# --- figures measured in this process ------------------------------------------------

def check_same_trees(mods, frame):
    """The baseline must build what the module builds; a drifted baseline would make every figure a lie."""
    for name in sides.FORMS:
        built = {side: getattr(mods[side], name)(frame) for side in sides.SIDES}
        trees = {side: sides.describe(f) for side, f in built.items()}
        for f in built.values():
            f.Destroy()
        if trees["module"] != trees["plain"]:
            raise SystemExit(f"plain_forms.{name} does not build the widget tree oxb_wxctrls.{name} builds")


def hook_target(mods, frame, wx):
    """An Image of each side, with a check that a motion event processed on its image area
    reaches on_mouse_motion: the road the through-wx figure times."""
    targets = {}
    for side in sides.SIDES:
        calls = []

        class Counting(mods[side].Image):
            def on_mouse_motion(self, event):
                calls.append(event)
                event.Skip()

        probe = Counting(frame)
        event = wx.MouseEvent(wx.wxEVT_MOTION)
        event.SetEventObject(probe.ui_image)
        probe.ui_image.ProcessWindowEvent(event)
        probe.Destroy()
        if len(calls) != 1:
            raise SystemExit(f"{side}: a motion event on ui_image reached on_mouse_motion {len(calls)} times")
        targets[side] = mods[side].Image(frame)
    return targets


def measure_hooks(table, mods, frame, wx, quick):
    targets = hook_target(mods, frame, wx)
    event = wx.MouseEvent(wx.wxEVT_MOTION)
    env = {"event": event, **{f"{side}_form": targets[side] for side in sides.SIDES}}

    # `setup` binds locals, so every statement pays the same LOAD_FAST for what it names.
    def timer(stmt, side="module"):
        return timeit.Timer(stmt, setup=f"form = {side}_form; ev = event", globals=env)

    timers = {
        "skip": timer("ev.Skip()"),
        "module": timer("form.on_mouse_motion(ev)", "module"),
        "plain": timer("form.on_mouse_motion(ev)", "plain"),
        "module_kw": timer("form.on_mouse_motion(event=ev)", "module"),
        "plain_kw": timer("form.on_mouse_motion(event=ev)", "plain"),
    }
    number = number_for(timers["plain"], 0.02 if quick else 0.1)
    t = interleaved(timers, number, 5 if quick else 15)
    for label, m, p in (("positional", "module", "plain"), ("keyword", "module_kw", "plain_kw")):
        table.ratio_row(f"hook overhead, {label}", t[m] - t["skip"], t[p] - t["skip"], "s", 0.6)
        table.notes.append(f"hook call, {label}: module {fmt(t[m], 's')}, plain {fmt(t[p], 's')}, "
                           f"direct event.Skip() {fmt(t['skip'], 's')} ({number} calls × "
                           f"{5 if quick else 15} repetitions)")

    wx_env = {}
    wx_timers = {}
    for side in sides.SIDES:
        window = targets[side].ui_image
        motion = wx.MouseEvent(wx.wxEVT_MOTION)
        motion.SetEventObject(window)
        wx_env[side] = window
        wx_env[f"{side}_event"] = motion
        wx_timers[side] = timeit.Timer("window.ProcessWindowEvent(ev)",
                                       setup=f"window = {side}; ev = {side}_event", globals=wx_env)
    number = number_for(wx_timers["plain"], 0.02 if quick else 0.1)
    t = interleaved(wx_timers, number, 5 if quick else 15)
    table.ratio_row("hook through wx (ProcessWindowEvent)", t["module"], t["plain"], "s", 1.0)
    for f in targets.values():
        f.Destroy()


def measure_construction(table, mods, frame, quick):
    number, repeat = (2, 3) if quick else (4, 25)
    for name in sides.FORMS:
        env = {"build": sides.build_and_destroy, "parent": frame, "gc": gc,
               **{side: getattr(mods[side], name) for side in sides.SIDES}}
        timers = {side: timeit.Timer(f"build({side}, parent)", setup="gc.enable()", globals=env)
                  for side in sides.SIDES}
        for tm in timers.values():
            tm.timeit(2)  # first builds pay for fonts, themes and caches
        t = interleaved(timers, number, repeat)
        table.ratio_row(f"form construction, {name}", t["module"], t["plain"], "s", 1.0)
    table.notes.append(f"form construction: build, Destroy and wx.Yield() in a shown frame, "
                       f"{number} builds × {repeat} repetitions per side")


# --- figures measured in fresh processes -------------------------------------------

def compiled_plain_dir(tmp):
    """plain_forms.py and its byte code in a directory of their own, with a check that the
    import really loads the byte code and does not compile the source again."""
    src = shutil.copy2(os.path.join(BENCH_DIR, "plain_forms.py"), tmp)
    py_compile.compile(src, cfile=importlib.util.cache_from_source(src), doraise=True)
    loader = importlib.machinery.SourceFileLoader("plain_forms", src)

    def refuse(*_):
        raise SystemExit("plain_forms byte code was not used")
    loader.source_to_code = refuse
    loader.get_code("plain_forms")
    return tmp


def child_env():
    env = dict(os.environ)
    env.pop("PYTHONPATH", None)
    return env


def measure_import(table, paths, quick):
    runs = 6 if quick else 30
    env = child_env()
    cmd = {side: [sys.executable, "-c", f"import {sides.MODULE_NAME[side]}"] for side in sides.SIDES}
    envs = {side: {**env, "PYTHONPATH": paths[side]} for side in sides.SIDES}
    for side in sides.SIDES:  # file cache warm for both
        subprocess.run(cmd[side], env=envs[side], check=True)
    samples = {side: [] for side in sides.SIDES}
    for r in range(runs):
        for side in (sides.SIDES if r % 2 == 0 else sides.SIDES[::-1]):
            t0 = time.perf_counter()
            subprocess.run(cmd[side], env=envs[side], check=True)
            samples[side].append(time.perf_counter() - t0)
    t = {side: statistics.median(v) for side, v in samples.items()}
    table.ratio_row("import (fresh interpreter, with wx)", t["module"], t["plain"], "s", 1.05)
    table.notes.append(f"import: whole `python -c 'import …'` process, median of {runs} runs per side; "
                       f"plain_forms from its byte code")


def peak_rss(cmd, env):
    """Peak resident set of one child process, in KiB, from the kernel's account of it."""
    proc = subprocess.Popen(cmd, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode:
        raise SystemExit(f"{' '.join(cmd)} failed with {proc.returncode}")
    return usage.ru_maxrss


def measure_memory(table, paths, quick):
    runs = 3 if quick else 9
    env = child_env()
    samples = {side: [] for side in sides.SIDES}
    for r in range(runs):
        for side in (sides.SIDES if r % 2 == 0 else sides.SIDES[::-1]):
            samples[side].append(peak_rss([sys.executable, CHILD, "memory", side, paths[side]], env))
    m = {side: statistics.median(v) for side, v in samples.items()}
    table.ratio_row("memory (peak RSS, import + all four forms)", m["module"], m["plain"], "KiB", 1.05)


# Instructions by object file, from callgrind's output: the self cost of every function,
# summed by the `ob=` it belongs to. The cost line right after `calls=` is the inclusive
# cost of that call, already counted in the callee, so it is skipped.
def instructions_by_object(path):
    names, costs = {}, {}
    ob, after_call, summary = None, False, None
    with open(path) as f:
        for line in f:
            head = line[:1]
            if head.isdigit() or head in "+-*":
                if after_call:
                    after_call = False
                    continue
                fields = line.split()
                if len(fields) > 1:
                    costs[ob] = costs.get(ob, 0) + int(fields[1])
            elif line.startswith(("ob=", "cob=")):
                m = re.match(r"c?ob=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
                if m.group(2):
                    names[m.group(1)] = m.group(2)
                if line.startswith("ob="):
                    ob = m.group(1)
            elif line.startswith("calls="):
                after_call = True
            elif line.startswith(("summary:", "totals:")):
                summary = int(line.split()[1])
    total = sum(costs.values())
    if summary is not None and summary != total:
        raise SystemExit(f"{path}: summed {total} instructions, callgrind says {summary}")
    return {names.get(k, k): v for k, v in costs.items()}


def callgrind_run(args, out):
    cmd = ["valgrind", "--tool=callgrind", "--dump-instr=no", f"--callgrind-out-file={out}",
           sys.executable, CHILD, *args]
    done = subprocess.run(cmd, env=child_env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode:
        raise SystemExit(f"callgrind failed:\n{done.stderr[-2000:]}")
    return instructions_by_object(out)


def measure_share(table, paths, tmp, quick):
    """The module's own share while building a form, by difference: a process that builds
    every form once and then FORM `extra` more times, minus one that builds every form
    once. Both pay the same import, start-up and first-build costs, and neither tears down
    (child.py exits at once), so the difference is `extra` steady-state builds of FORM:
    every instruction they run, in Python, wx, GTK and the module alike."""
    if not shutil.which("valgrind"):
        raise SystemExit("valgrind is not installed: apt-get install -y valgrind")
    extra = 1 if quick else 3
    jobs = {"base": ["build", "module", paths["module"], "-", "0"]}
    for name in sides.FORMS:
        jobs[name] = ["build", "module", paths["module"], name, str(extra)]
    with ThreadPoolExecutor(len(jobs)) as pool:
        futures = {k: pool.submit(callgrind_run, a, os.path.join(tmp, f"callgrind.{k}")) for k, a in jobs.items()}
        counts = {k: f.result() for k, f in futures.items()}

    def own(by_object):
        return sum(v for ob, v in by_object.items() if os.path.basename(ob).startswith("oxb_wxctrls"))

    base = counts["base"]
    for name in sides.FORMS:
        total = sum(counts[name].values()) - sum(base.values())
        mine = own(counts[name]) - own(base)
        table.share_row(f"module's own share, {name}", mine / total, 2)
        table.notes.append(f"{name}: {mine / extra:,.0f} of {total / extra:,.0f} instructions per build "
                           f"in the module's own code")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build_dir")
    ap.add_argument("--quick", action="store_true", help="few repetitions: checks that it runs, not figures")
    ap.add_argument("--skip-callgrind", action="store_true")
    opts = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        raise SystemExit("DISPLAY is not set: the benchmarks build real wx windows")

    import wx
    import wx.grid  # noqa: F401
    app, frame = sides.app_and_parent()
    paths = {"module": os.path.abspath(opts.build_dir), "plain": BENCH_DIR}
    mods = {side: sides.load(side, paths[side]) for side in sides.SIDES}
    check_same_trees(mods, frame)

    table = Table()
    measure_hooks(table, mods, frame, wx, opts.quick)
    measure_construction(table, mods, frame, opts.quick)
    with tempfile.TemporaryDirectory(prefix="oxb-bench-") as tmp:
        paths["plain"] = compiled_plain_dir(tmp)
        measure_import(table, paths, opts.quick)
        measure_memory(table, paths, opts.quick)
        if not opts.skip_callgrind:
            measure_share(table, paths, tmp, opts.quick)

    header = (f"{datetime.date.today().isoformat()}, {len(os.sched_getaffinity(0))} cores ({platform.processor() or platform.machine()}), "
              f"Python {platform.python_version()} ({sys.executable}), wxPython {wx.version()}"
              + (" — QUICK RUN, figures not meaningful" if opts.quick else ""))
    table.print(header)
    missed = table.missed()
    if missed:
        print(f"\nMISS: {', '.join(missed)}")
    del app
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
