"""Benchmarks of the compiled forms against the same forms in plain Python, measured side by side in one run.

    /usr/bin/python3 bench/run.py BUILD_DIR [--interpreter VERSION=PYTHON:BUILD_DIR ...] [--quick] [--skip-callgrind]

Needs a display (DISPLAY) and, for every instruction count, valgrind. Prints a Markdown table
of medians, the ratio module / plain Python and whether each target is met; exits 1 when
one is missed. Absolute times are noisy on shared machines: the verdicts that matter are
given in instructions, which callgrind counts alike on a busy machine and an idle one.
"""
import argparse
import datetime
import glob
import importlib.machinery
import importlib.util
import json
import os
import py_compile
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, BENCH_DIR)
import sides  # noqa: E402

CHILD = os.path.join(BENCH_DIR, "child.py")


class Table:
    def __init__(self):
        self.rows = []
        self.notes = []

    # Every row names the interpreter it was measured on: the whole-form figures need real wx,
    # which only Debian's 3.11 has.
    def ratio_row(self, figure, module, plain, unit, limit, interpreter="3.11"):
        ratio = module / plain
        self.rows.append((figure, interpreter, fmt(module, unit), fmt(plain, unit), f"{ratio:.3f}", f"≤ {limit}",
                          "PASS" if ratio <= limit else "MISS"))

    def info_row(self, figure, module, plain, unit, beside, interpreter="3.11"):
        """A figure shown with what it is to be read against, and no verdict."""
        self.rows.append((figure, interpreter, fmt(module, unit), fmt(plain, unit), f"{module / plain:.3f}", beside,
                          "—"))

    def share_row(self, figure, share, limit, interpreter="3.11"):
        self.rows.append((figure, interpreter, f"{share * 100:.2f} %", "—", "—", f"< {limit:g} %",
                          "PASS" if share * 100 < limit else "MISS"))

    def missed(self):
        return [f"{r[0]} ({r[1]})" for r in self.rows if r[-1] == "MISS"]

    def print(self, header):
        print()
        print(header)
        print()
        print("| figure | interpreter | module | plain Python | ratio | target | result |")
        print("|---|---|---|---|---|---|---|")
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
    if unit == "instr":
        return f"{value:,.0f}"
    return f"{value} {unit}"


def pooled(samples_per_process):
    """One list per name, from the samples of several processes. Each process has its own
    memory layout and meets the machine in its own state, which moves times by a few per
    cent; pooling over processes keeps one lucky or unlucky process from deciding a figure."""
    out = {}
    for samples in samples_per_process:
        for name, v in samples.items():
            out.setdefault(name, []).extend(v)
    return out


def run_child(cmd, env=None, **kw):
    done = subprocess.run(cmd, env=env or child_env(), stderr=subprocess.PIPE, text=True, **kw)
    if done.returncode:
        raise SystemExit(f"{' '.join(cmd)} failed with {done.returncode}:\n{done.stderr[-3000:]}")
    sys.stderr.write(done.stderr)
    return done


def hold_display():
    """A connection to the X server for the whole run. An X server resets when its last client
    leaves, and may refuse clients while it does: without this, one child ending now and then
    makes the next one fail to open the display."""
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit(f"cannot open the display {os.environ['DISPLAY']}")
    return display


def child(*args, json_out=True):
    done = run_child([sys.executable, CHILD, *args], stdout=subprocess.PIPE)
    return json.loads(done.stdout) if json_out else None


def measure_hooks(table, paths, quick):
    processes, repeat = (2, 3) if quick else (8, 9)
    runs = [child("hooks", paths["module"], paths["plain"], str(repeat)) for _ in range(processes)]
    samples = pooled(r["samples"] for r in runs)

    # The overhead is the hook's time less the direct Skip() of the same repetition.
    def overhead(name):
        return statistics.median(h - s for h, s in zip(samples[name], samples["skip"]))

    t = {name: statistics.median(v) for name, v in samples.items()}
    for label, m, p in (("positional", "module", "plain"), ("keyword", "module_kw", "plain_kw")):
        table.ratio_row(f"hook overhead, {label}", overhead(m), overhead(p), "s", 0.6)
        table.notes.append(f"hook call, {label}: module {fmt(t[m], 's')}, plain {fmt(t[p], 's')}, "
                           f"direct event.Skip() {fmt(t['skip'], 's')}")
    # Judged by instructions (measure_matrix); the time is shown with the same target beside it.
    table.info_row("hook through wx (ProcessWindowEvent, time)", t["wx_module"], t["wx_plain"], "s", "—")
    table.notes.append(f"hooks: {processes} processes × {repeat} samples of each timer, each the best of 3 runs of "
                       f"{runs[0]['number']:,} calls ({runs[0]['wx_number']:,} through wx); every timer in every repetition")


def construction_runs(paths, processes, count, a, b):
    """Medians per form and side over `processes` processes, which side goes first alternating."""
    runs = [child("construct", paths["module"], paths["plain"], str(count), *((a, b) if r % 2 == 0 else (b, a)))
            for r in range(processes)]
    return {name: {side: statistics.median(v) for side, v in pooled(r[name] for r in runs).items()}
            for name in sides.FORMS}


def measure_construction(table, paths, quick):
    processes, count = (2, 2) if quick else (10, 15)
    t = construction_runs(paths, processes, count, "module", "plain")
    # A second copy of the plain forms against the plain forms, measured alike: nothing
    # differs, so how far its ratio strays from 1 is the noise of this figure.
    control = construction_runs(paths, max(2, processes // 2), count, "control", "plain")
    # Judged by instructions (measure_share); times are shown with their control beside them.
    for name in sides.FORMS:
        table.info_row(f"form construction, {name} (time)", t[name]["module"], t[name]["plain"], "s",
                       f"control {control[name]['control'] / control[name]['plain']:.3f}")
    table.notes.append(f"form construction (time): build, Destroy and wx.Yield() in a shown frame; {processes} processes "
                       f"× {count} samples per side and form, each the best of 3 builds, the sides taking turns. "
                       "Its control is the plain forms against a second copy of themselves, measured alike: how far "
                       "it strays from 1 is the noise of the figure")


# --- figures of whole processes -----------------------------------------------------

def compiled_plain_dir(tmp):
    """plain_forms.py and its byte code in a directory of their own (an import lists the
    directory it finds a module in: nothing else may lie there), with a check that the import
    really loads the byte code and does not compile the source again."""
    tmp = os.path.join(tmp, "plain")
    os.mkdir(tmp)
    src = shutil.copy2(sides.REFERENCE_FILE, tmp)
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


def measured(cmd, env=None):
    """Runs one child process; returns its wall time, its CPU time (user and system) and its
    peak resident set in KiB, from the kernel's account of it."""
    with tempfile.TemporaryFile("w+") as err:
        t0 = time.perf_counter()
        proc = subprocess.Popen(cmd, env=env or child_env(), stderr=err)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - t0
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode:
            err.seek(0)
            raise SystemExit(f"{' '.join(cmd)} failed with {proc.returncode}:\n{err.read()[-3000:]}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def alternating(rounds, commands, best_of=1):
    """Every command in every round, taking turns, each side first in every other round; per
    round and side one sample, the run of `best_of` back-to-back runs with the least CPU time."""
    samples = {side: [] for side in commands}
    order = list(commands)
    for r in range(rounds):
        for side in (order if r % 2 == 0 else order[::-1]):
            samples[side].append(min((measured(*commands[side]) for _ in range(best_of)), key=lambda m: m[1]))
    return samples


def measure_import(table, paths, quick):
    rounds = 3 if quick else 25
    commands = {side: ([sys.executable, "-c", f"import {sides.MODULE_NAME[side]}"],
                       {**child_env(), "PYTHONPATH": paths[side]})
                for side in sides.SIDES}
    alternating(1, commands)  # file cache warm for both
    samples = alternating(rounds, commands, best_of=3)
    cpu = {side: statistics.median(s[1] for s in v) for side, v in samples.items()}
    wall = {side: statistics.median(s[0] for s in v) for side, v in samples.items()}
    # Judged by instructions (measure_matrix); the time is shown with the same target beside it.
    table.info_row("import (fresh interpreter, with wx, time)", cpu["module"], cpu["plain"], "s", "—")
    table.notes.append(f"import: CPU time of a whole `python -c 'import …'` process, {rounds} samples per side, "
                       f"plain_forms from its byte code; wall time module {fmt(wall['module'], 's')}, "
                       f"plain {fmt(wall['plain'], 's')} ({wall['module'] / wall['plain']:.3f})")


def measure_memory(table, paths, quick):
    runs = 3 if quick else 9
    commands = {side: ([sys.executable, CHILD, "memory", side, paths[side]],) for side in sides.SIDES}
    samples = alternating(runs, commands)
    m = {side: statistics.median(s[2] for s in v) for side, v in samples.items()}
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


# Only the builds are counted: child.py marks them with two calls of wx.GetProcessId(), and
# callgrind writes its counts out before each, so the second part file holds the builds alone,
# without the start-up, whose work (loading GL, say) differs from run to run.
MARK = "wxGetProcessId()"


def counted_env():
    """A child's environment for callgrind: with one hash seed, every run of a program runs the
    same instructions, so that a count differs only where the program does."""
    return {**child_env(), "PYTHONHASHSEED": "0"}


def callgrind(args, out, mark=None, env=None):
    """Runs `args` under callgrind into `out`. With `mark`, callgrind writes its counts before
    each call of that function, part by part (`out.1` up to the first, `out.2` up to the next, …)."""
    run_child(["valgrind", "-q", "--tool=callgrind", "--dump-instr=no", *([f"--dump-before={mark}"] if mark else []),
               f"--callgrind-out-file={out}", *args], env={**counted_env(), **(env or {})}, stdout=subprocess.DEVNULL)


def callgrind_run(args, out):
    callgrind([sys.executable, CHILD, *args], out, MARK)
    return instructions_by_object(out + ".2")


def measure_share(table, paths, tmp, quick):
    """The module's own share of the instructions run while building a form, the module's
    and every library's (Python, wx, GTK), from callgrind, which counts instructions rather
    than time, and so gives the same figure on a busy machine as on an idle one."""
    if not shutil.which("valgrind"):
        raise SystemExit("valgrind is not installed: apt-get install -y valgrind")
    count = 1 if quick else 3
    # The plain side's counts are not part of the share; they give construction's ratio in
    # instructions, which unlike time does not move with the machine's load.
    jobs = {(side, name): ["build", side, paths[side], name, str(count)]
            for side in sides.SIDES for name in sides.FORMS}
    with ThreadPoolExecutor(len(jobs)) as pool:
        futures = {k: pool.submit(callgrind_run, a, os.path.join(tmp, "callgrind.%s.%s" % k)) for k, a in jobs.items()}
        counts = {k: f.result() for k, f in futures.items()}

    def per_build(side, name):
        return sum(counts[side, name].values()) / count

    def driving(side, name):
        """What drives wx in a build: the interpreter, and the module on its side."""
        return sum(v for ob, v in counts[side, name].items()
                   if os.path.basename(ob).startswith(("python3", "libpython3", "oxb_wxctrls"))) / count

    for name in sides.FORMS:
        total = per_build("module", name)
        mine = sum(v for ob, v in counts["module", name].items()
                   if os.path.basename(ob).startswith("oxb_wxctrls")) / count
        table.info_row(f"form construction, {name} (instructions)", total, per_build("plain", name), "instr",
                       "± 0.1 %")
        table.ratio_row(f"form construction, {name} (instructions driving wx)", driving("module", name),
                        driving("plain", name), "instr", 1.0)
        table.share_row(f"module's own share, {name}", mine / total, 2)
        table.notes.append(f"{name}: {mine:,.0f} of {total:,.0f} instructions per build in the module's own code")
    table.notes.append("form construction (instructions): a whole build is more than 99.8 % wx's, GTK's and X's work, "
                       "whose count moves by about 0.1 % from run to run with the X server's timing; what drives wx "
                       "(the interpreter, and the module on its side) is the part the two sides do differently, and "
                       "the verdict's")


# --- every interpreter of the matrix, counted by callgrind -----------------------------

COUNT = os.path.join(BENCH_DIR, "count.py")


def count_parts(args, out):
    """Instructions in each part callgrind wrote between count.py's marks: [part 2, part 3, …]."""
    callgrind(args, out, "getppid")
    parts = []
    for k in range(2, 10):
        if not os.path.exists(f"{out}.{k}"):
            break
        parts.append(sum(instructions_by_object(f"{out}.{k}").values()))
    return parts


def count_process(args, env, out):
    """Instructions of a whole process."""
    callgrind(args, out, env=env)
    return sum(instructions_by_object(out).values())


def wx_of(version):
    """The wx an interpreter is measured with: only 3.11 has wxPython."""
    return "real" if version == "3.11" else "stand-in"


def interpreter_events(version):
    """The events each interpreter's hooks are measured with: wx's own where there is wx."""
    import count
    return [(wx_of(version), k) for k in count.EVENTS if k != "wx event" or wx_of(version) == "real"]


def module_alone(build, tmp, version):
    """The built module in a directory of its own, as the plain forms are for their import."""
    where = os.path.join(tmp, f"module-{version}")
    if not os.path.isdir(where):
        os.mkdir(where)
        for so in glob.glob(os.path.join(build, "oxb_wxctrls*.so")):
            shutil.copy2(so, where)
    return where


def measure_matrix(table, interpreters, plain_dir, tmp, quick):
    """Per interpreter: a bound hook called from C with one positional event, as wx calls its
    handlers, and from a loop in Python code; and the import of the module alone, wx, wx.xrc,
    wx.grid and gettext imported first, against the plain forms' import from their byte code."""
    n = 300 if quick else 3000
    jobs = {}
    for version, (python, build) in interpreters.items():
        for wx_kind, event in interpreter_events(version):
            callers = ("c", "python", "wx") if event == "wx event" else ("c", "python")
            for caller in callers:
                for side in (("module", "plain") if caller == "wx" else ("module", "plain", "skip")):
                    jobs["hook", version, event, caller, side] = [python, COUNT, "hook", build, wx_kind, event,
                                                                  side, caller, str(n)]
        for side in sides.SIDES:
            jobs["import", version, side] = [python, COUNT, "import", module_alone(build, tmp, version), plain_dir,
                                             wx_of(version), side]
    # The whole `python -c 'import …'` process with wx, as the timed import figure runs it.
    whole = {side: ([sys.executable, "-c", f"import {sides.MODULE_NAME[side]}"],
                    {"PYTHONPATH": module_alone(interpreters["3.11"][1], tmp, "3.11") if side == "module" else plain_dir})
             for side in sides.SIDES}
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        futures = {k: pool.submit(count_parts, a, os.path.join(tmp, "count." + ".".join(k).replace(" ", "_")))
                   for k, a in jobs.items()}
        futures.update({("process", side): pool.submit(count_process, *whole[side], os.path.join(tmp, f"process.{side}"))
                        for side in sides.SIDES})
        parts = {k: f.result() for k, f in futures.items()}
    table.ratio_row("import (fresh interpreter, with wx, instructions)", parts["process", "module"],
                    parts["process", "plain"], "instr", 1.05)

    def per_call(*key):
        once, twice = parts[("hook",) + key]
        return (twice - once) / n

    for version in interpreters:
        for _, event in interpreter_events(version):
            if event == "wx event":
                through = {side: per_call(version, event, "wx", side) for side in sides.SIDES}
                table.ratio_row("hook through wx (ProcessWindowEvent, instructions)", through["module"],
                                through["plain"], "instr", 1.0, version)
            for caller, how in (("c", "called from C, as wx calls it"), ("python", "called from Python code")):
                cost = {side: per_call(version, event, caller, side) - per_call(version, event, caller, "skip")
                        for side in sides.SIDES}
                figure = f"bound hook {how}, {event} (instructions)"
                if caller == "c":
                    table.ratio_row(figure, cost["module"], cost["plain"], "instr", 0.75, version)
                else:
                    table.info_row(figure, cost["module"], cost["plain"], "instr", "—", version)
        imports = {side: parts["import", version, side][0] for side in sides.SIDES}
        table.ratio_row("import of the module alone (instructions)", imports["module"], imports["plain"], "instr",
                        1.0, version)
    table.notes.append(f"bound hooks: instructions per call of `hook(event)` less those of the event's own Skip "
                       f"called the same way, from a count of {n} calls and one of {2 * n}; on 3.11 with wxPython, on "
                       f"the others with the tests' stand-in wx; every event's Skip is a C method")
    table.notes.append("import of the module alone: one `import`, with wx, wx.xrc, wx.grid and gettext imported "
                       "first, against the plain forms' import from their byte code")


def measure_import_cpu(table, interpreters, plain_dir, tmp, quick):
    rounds = 3 if quick else 15
    for version, (python, build) in interpreters.items():
        samples = {side: [] for side in sides.SIDES}
        for r in range(rounds):
            for side in (sides.SIDES if r % 2 == 0 else sides.SIDES[::-1]):
                done = run_child([python, COUNT, "import-cpu", module_alone(build, tmp, version), plain_dir,
                                  wx_of(version), side], stdout=subprocess.PIPE)
                samples[side].append(float(done.stdout))
        cpu = {side: statistics.median(v) for side, v in samples.items()}
        table.info_row("import of the module alone (CPU time)", cpu["module"], cpu["plain"], "s", "—", version)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build_dir")
    ap.add_argument("--quick", action="store_true", help="few repetitions: checks that it runs, not figures")
    ap.add_argument("--skip-callgrind", action="store_true")
    ap.add_argument("--interpreter", action="append", default=[], metavar="VERSION=PYTHON:BUILD_DIR",
                    help="another interpreter of the matrix and the module built for it (stand-in wx)")
    opts = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        raise SystemExit("DISPLAY is not set: the benchmarks build real wx windows")

    display = hold_display()  # noqa: F841  (kept open until the run ends)
    table = Table()
    with tempfile.TemporaryDirectory(prefix="oxb-bench-") as tmp:
        paths = {"module": os.path.abspath(opts.build_dir), "plain": compiled_plain_dir(tmp)}
        interpreters = {"3.11": (sys.executable, paths["module"])}
        for spec in opts.interpreter:
            version, _, where = spec.partition("=")
            python, _, build = where.partition(":")
            interpreters[version] = (python, os.path.abspath(build))
            subprocess.run([python, "-c", "import py_compile, sys; py_compile.compile(sys.argv[1], doraise=True)",
                            os.path.join(paths["plain"], sides.PLAIN_NAME + ".py")], check=True)
        # The baseline must build what the module builds; a drifted baseline would make every figure a lie.
        child("check", paths["module"], paths["plain"], json_out=False)
        measure_hooks(table, paths, opts.quick)
        measure_construction(table, paths, opts.quick)
        measure_import(table, paths, opts.quick)
        measure_memory(table, paths, opts.quick)
        if not opts.skip_callgrind:
            measure_share(table, paths, tmp, opts.quick)
            measure_matrix(table, interpreters, paths["plain"], tmp, opts.quick)
        measure_import_cpu(table, interpreters, paths["plain"], tmp, opts.quick)
        versions = subprocess.run([sys.executable, "-c", "import wx, platform; print(platform.python_version(), '/', wx.version())"],
                                  stdout=subprocess.PIPE, text=True, check=True).stdout.strip()

    header = (f"{datetime.date.today().isoformat()}, {len(os.sched_getaffinity(0))} cores (nproc); "
              f"3.11: Python / wxPython {versions} ({sys.executable}); "
              + "; ".join(f"{v}: {python}" for v, (python, _) in interpreters.items() if v != "3.11")
              + (" — QUICK RUN, figures not meaningful" if opts.quick else ""))
    table.print(header)
    missed = table.missed()
    if missed:
        print(f"\nMISS: {', '.join(missed)}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
