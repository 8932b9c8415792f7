"""Benchmarks of the compiled forms against the same forms in plain Python and beside the limits a C
extension has, measured side by side in one run.

    /usr/bin/python3 bench/run.py BUILD_DIR [--interpreter VERSION=PYTHON:BUILD_DIR ...]
                                  [--only PART[,PART...]] [--layouts K] [--quick]

PART is one of hooks, construction, import, times (default: all). Needs a display (DISPLAY) and
valgrind. Prints one Markdown table per part and exits 1 when a verdict is missed. The verdicts
are on callgrind's instruction counts (with one hash seed: a busy machine does not move them),
except the import of the module alone, judged in CPU time over paired processes; the times part
has no verdicts. Every verdict is on the whole work a user pays for: nothing both sides do is
taken off a figure, and the limits stand beside it instead.
"""
import argparse
import datetime
import glob
import importlib.machinery
import importlib.util
import json
import os
import platform
import py_compile
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(BENCH_DIR)
sys.path.insert(0, BENCH_DIR)
import count  # noqa: E402
import layout  # noqa: E402
import limits  # noqa: E402
import sides  # noqa: E402
import verdicts  # noqa: E402

CHILD = os.path.join(BENCH_DIR, "child.py")
COUNT = os.path.join(BENCH_DIR, "count.py")
PARTS = ("hooks", "construction", "import", "times")


class Table:
    """One Markdown table. A judged table's last column is the result, and a row whose result
    holds MISS is a missed verdict."""

    def __init__(self, title, columns, judged=True):
        self.title, self.columns, self.judged = title, columns, judged
        self.rows, self.notes = [], []

    def row(self, *cells):
        if len(cells) != len(self.columns):
            raise ValueError(f"{self.title}: {len(cells)} cells for {len(self.columns)} columns")
        self.rows.append(tuple(cells))

    def missed(self):
        return [" / ".join(r[:3]) for r in self.rows if self.judged and verdicts.MISS in r[-1]]

    def print(self):
        print(f"\n### {self.title}\n")
        print("| " + " | ".join(self.columns) + " |")
        print("|" + "---|" * len(self.columns))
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


def ratio(a, b):
    return f"{a / b:.3f}"


def count_processes(k):
    return f"{k} process" + ("es" if k != 1 else "")


def pct(share):
    return f"{share * 100:.3f} %"


def pooled(samples_per_process):
    """One list per name, from the samples of several processes. Each process has its own
    memory layout and meets the machine in its own state, which moves times by a few per
    cent; pooling over processes keeps one lucky or unlucky process from deciding a figure."""
    out = {}
    for samples in samples_per_process:
        for name, v in samples.items():
            out.setdefault(name, []).extend(v)
    return out


def child_env():
    env = dict(os.environ)
    env.pop("PYTHONPATH", None)
    return env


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


# --- where each side comes from -----------------------------------------------------

class Setup:
    """The directories every part reads: each side alone in a directory of its own (an import
    lists the directory it finds a module in, so nothing else may lie there), the limits built
    for each interpreter, and the English catalog where gettext looks for it."""

    def __init__(self, tmp, build311, others):
        self.tmp = tmp
        self.interpreters = {"3.11": (sys.executable, os.path.abspath(build311))}
        for spec in others:
            version, _, where = spec.partition("=")
            python, _, build = where.partition(":")
            self.interpreters[version] = (python, os.path.abspath(build))
        self.plain = compiled_plain_dir(tmp, [python for python, _ in self.interpreters.values()])
        self.limits, self.module_alone, self.empty_alone = {}, {}, {}
        for version, (python, build) in self.interpreters.items():
            self.limits[version] = limits.build(build, os.path.join(ROOT, "build", "bench", os.path.basename(build)))
            self.module_alone[version] = alone(tmp, f"module-{version}",
                                               glob.glob(os.path.join(build, "oxb_wxctrls*.so")))
            self.empty_alone[version] = alone(tmp, f"empty-{version}",
                                              glob.glob(os.path.join(self.limits[version], "oxb_bench_empty*.so")))
        self.localedir = os.path.join(tmp, "locale")
        catalog = os.path.join(self.localedir, "en", "LC_MESSAGES")
        os.makedirs(catalog)
        shutil.copy2(os.path.join(self.interpreters["3.11"][1], "po", "oxb_wxctrls.mo"), catalog)

    @property
    def module(self):
        return self.interpreters["3.11"][1]


def size_of(directory):
    """The size in bytes of the one extension in `directory`."""
    (so,) = glob.glob(os.path.join(directory, "*.so"))
    return os.path.getsize(so)


def alone(tmp, name, files):
    where = os.path.join(tmp, name)
    os.mkdir(where)
    if len(files) != 1:
        raise SystemExit(f"{name}: expected one extension, found {files}")
    shutil.copy2(files[0], where)
    return where


def compiled_plain_dir(tmp, pythons):
    """plain_forms.py and its byte code for every interpreter in a directory of their own, with a
    check that the import really loads the byte code and does not compile the source again."""
    tmp = os.path.join(tmp, "plain")
    os.mkdir(tmp)
    src = shutil.copy2(sides.REFERENCE_FILE, tmp)
    for python in pythons:
        subprocess.run([python, "-c", "import py_compile, sys; py_compile.compile(sys.argv[1], doraise=True)", src],
                       check=True)
    py_compile.compile(src, cfile=importlib.util.cache_from_source(src), doraise=True)
    loader = importlib.machinery.SourceFileLoader("plain_forms", src)

    def refuse(*_):
        raise SystemExit("plain_forms byte code was not used")
    loader.source_to_code = refuse
    loader.get_code("plain_forms")
    return tmp


def wx_of(version):
    """The wx an interpreter is measured with: only 3.11 has wxPython."""
    return "real" if version == "3.11" else "stand-in"


# --- callgrind --------------------------------------------------------------------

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


def interpreter_and_module(by_object):
    """The instructions of the interpreter and the module: everything but wx's, GTK's, X's and
    the other libraries'."""
    return sum(v for ob, v in by_object.items()
               if os.path.basename(ob).startswith(("python3", "libpython3", "oxb_wxctrls")))


def module_own(by_object):
    return sum(v for ob, v in by_object.items() if os.path.basename(ob).startswith("oxb_wxctrls"))


def callgrind(args, out, mark=None, env=None):
    """Runs `args` under callgrind into `out`, with one hash seed: every run of a program then
    runs the same instructions, so that a count differs only where the program does. With
    `mark`, callgrind writes its counts before each call of that function, part by part
    (`out.1` up to the first, `out.2` up to the next, …, and `out` from the last to the exit)."""
    env = {**child_env(), "PYTHONHASHSEED": "0", **(env or {})}
    run_child(["valgrind", "-q", "--tool=callgrind", "--dump-instr=no", *([f"--dump-before={mark}"] if mark else []),
               f"--callgrind-out-file={out}", *args], env=env, stdout=subprocess.DEVNULL)


def parts(out, wanted=None):
    """{k: instructions by object} of part files out.k (every one there is, or those in `wanted`);
    the last part, from the last mark to the process's exit, is "end" (callgrind writes it to `out`
    itself). The files are removed once read."""
    found = {}
    for path in [out] * os.path.exists(out) + glob.glob(glob.escape(out) + ".*"):
        k = "end" if path == out else int(path.rsplit(".", 1)[1])
        if wanted is None or k in wanted:
            found[k] = instructions_by_object(path)
        os.remove(path)
    if wanted is not None and set(found) != set(wanted):
        raise SystemExit(f"{out}: parts {sorted(map(str, found))}, expected {sorted(map(str, wanted))}")
    return found


def totals(out, wanted=None):
    return {k: sum(v.values()) for k, v in parts(out, wanted).items()}


class Jobs:
    """Callgrind runs of every part taking place at once, each with a parser of its output."""

    def __init__(self, tmp):
        self.dir = os.path.join(tmp, "callgrind")
        os.makedirs(self.dir, exist_ok=True)
        self.jobs = {}

    def add(self, key, args, read, mark="getppid", env=None):
        out = os.path.join(self.dir, re.sub(r"[^\w.-]+", "_", ".".join(map(str, key))))
        self.jobs[key] = (args, out, read, mark, env)

    def run(self):
        def one(job):
            args, out, read, mark, env = job
            callgrind(args, out, mark, env)
            return read(out)
        with ThreadPoolExecutor(os.cpu_count()) as pool:
            futures = {k: pool.submit(one, job) for k, job in self.jobs.items()}
            return {k: f.result() for k, f in futures.items()}


# --- hooks ------------------------------------------------------------------------

HOOK_SIDES = ("module", "plain", "limit")
CALLED = {
    "c": "from C, as wx calls a handler",
    "wx": "by wx, `ProcessWindowEvent`",
    "base": "from Python, `Base.on_mouse_motion(self, event)`",
    "super": "from Python, `super().on_mouse_motion(event)`",
}


def hook_conditions(version):
    real = wx_of(version) == "real"
    for event, (_, needs_wx) in count.EVENTS.items():
        if needs_wx and not real:
            continue
        for caller in count.CALLERS:
            if caller != "wx" or needs_wx:
                yield event, caller


def hook_jobs(jobs, setup, n, layouts):
    for version, (python, build) in setup.interpreters.items():
        for event, caller in hook_conditions(version):
            for side in HOOK_SIDES:
                for k in range(layouts):
                    jobs.add(("hook", version, event, caller, side, k),
                             [python, COUNT, "hook", build, setup.limits[version], wx_of(version), event, side, caller,
                              str(n)], lambda out: totals(out, {2, 3, 4}), env=layout.env(k))


def hook_table(results, setup, n, layouts):
    table = Table("Hooks: instructions per call, the whole call",
                  ["interpreter", "event", "called", "module", "plain Python (def)", "C limit", "÷ plain", "÷ limit",
                   "layouts apart", "target", "result"])
    for version in setup.interpreters:
        for event, caller in hook_conditions(version):
            figures, unsteady, spread = {}, [], 0.0
            for side in HOOK_SIDES:
                per_layout = []
                for k in range(layouts):
                    p = results["hook", version, event, caller, side, k]
                    figure, apart, steady = verdicts.per_call(p[2], p[3], p[4], n)
                    per_layout.append(figure)
                    if not steady:
                        unsteady.append(f"{side} {pct(apart)} apart")
                figures[side], apart = verdicts.over_layouts(per_layout)
                spread = max(spread, apart)
            m, p, lim = (figures[s] for s in HOOK_SIDES)
            judged = verdicts.hook(m, p, lim)
            target = "; ".join(t for t, _ in judged)
            result = ", ".join(r for _, r in judged)
            if unsteady:
                result = f"{verdicts.MISS}: unsteady ({', '.join(unsteady)})"
            table.row(version, event, CALLED[caller], fmt(m, "instr"), fmt(p, "instr"), fmt(lim, "instr"),
                      ratio(m, p), ratio(m, lim), f"{spread * 100:.1f} %", target, result)
    table.notes += [
        f"Per call: from a count of {n:,} calls and two of {2 * n:,} (which must agree within "
        f"{pct(verdicts.STEADY)}), after 1,000 calls that let the interpreter specialise its code; all of "
        "the process's instructions between the marks, the event's own `Skip`, wx's dispatch and the caller's loop "
        f"included. Each figure is the median of {count_processes(layouts)}, each with its objects laid out differently "
        "in memory (bench/layout.py): some of the interpreter's caches are indexed by addresses, and the layouts "
        "apart column is the widest spread of the three sides' figures over the layouts.",
        "plain Python: `tests/reference/plain_forms.py`, whose hooks are defs; C limit: bench/limit.cpp's hook, a "
        "method descriptor that only calls `PyObject_VectorcallMethod(\"Skip\", event)`, as `on_mouse_motion` of the "
        "plain `Image`, compiled with the module's flags.",
        "Targets: at most the def hook wherever the C limit is (elsewhere the limit's own ratio is the reason there "
        f"is no verdict), and at most {verdicts.LIMIT_SLACK:.2f} × the C limit everywhere.",
        "3.11 with wxPython; 3.12 and 3.13 with the tests' stand-in wx, which has no events of its own.",
    ]
    return table


# --- construction -------------------------------------------------------------------

TRANSLATIONS = ("gettext.gettext", "English catalog")


def construction_jobs(jobs, setup, warm, batches, size, n, layouts):
    paths = {"module": setup.module, "plain": setup.plain}
    wanted = {2 * k for k in range(1, batches * size + 1)}
    for name in sides.FORMS:
        for translation in TRANSLATIONS:
            for side in sides.SIDES:
                for k in range(layouts):
                    jobs.add(("build", name, translation, side, k),
                             [sys.executable, CHILD, "build", side, paths[side], name, str(warm), str(batches),
                              str(size), *([setup.localedir] if translation != "gettext.gettext" else [])],
                             lambda out: parts(out, wanted), mark=child_mark(), env=layout.env(k))
    for version, (python, _) in setup.interpreters.items():
        for k in range(layouts):
            jobs.add(("percall", version, k),
                     [python, COUNT, "percall", setup.limits[version], setup.localedir, str(n)],
                     lambda out: totals(out, {2, 3, 4, 5}), env=layout.env(k))


def child_mark():
    # child.py marks builds with wx.GetProcessId(), a call nothing else in wx makes.
    return "wxGetProcessId()"


def construction_tables(results, setup, batches, size, warm, n, layouts):
    texts = child("texts", setup.module, setup.plain)
    calling = Table("Calling `_` from C instead of from byte code", [
        "interpreter", "the English catalog's gettext, per call", "called from C", "called from byte code",
        "from C costs more by", "`_` calls per build"], judged=False)
    extra = {}
    for version in setup.interpreters:
        runs = [results["percall", version, k] for k in range(layouts)]
        from_c, _ = verdicts.over_layouts([(p[3] - p[2]) / n for p in runs])
        from_code, _ = verdicts.over_layouts([(p[5] - p[4]) / n for p in runs])
        extra[version] = from_c - from_code
        calling.row(version, "instructions", fmt(from_c, "instr"), fmt(from_code, "instr"),
                    fmt(extra[version], "instr"),
                    ", ".join(f"{name} {texts[name]}" for name in sides.FORMS) if version == "3.11" else verdicts.NONE)
    extra = extra["3.11"]  # the interpreter the forms are built on
    calling.notes.append(f"From C: bench/limit.cpp's `call_each`, one `PyObject_Vectorcall` a call with the "
                         f"argument slot free, as the module calls `_`; from byte code: ten `f(text)` statements a "
                         f"turn of a loop; each from a count of {n:,} calls and one of {2 * n:,}, the median of "
                         f"{count_processes(layouts)} laid out differently. `_` calls: counted "
                         "on both sides while each form is built (they agree); the construction targets take 3.11's "
                         "figure, the interpreter with wxPython.")

    table = Table("Construction: instructions per build, warmed", [
        "form", "`_`", "figure", "module", "plain Python", "÷ plain", "batches apart", "layouts apart", "target",
        "result"])
    own = {}
    for name in sides.FORMS:
        for translation in TRANSLATIONS:
            figures = {"interpreter + module": {}, "whole build, every library": {}}
            apart, spread, steady = {k: 0.0 for k in figures}, {k: 0.0 for k in figures}, True
            for side in sides.SIDES:
                runs = [[results["build", name, translation, side, j][2 * k] for k in range(1, batches * size + 1)]
                             for j in range(layouts)]
                for figure, of in (("interpreter + module", interpreter_and_module),
                                   ("whole build, every library", lambda b: sum(b.values()))):
                    per_process = [verdicts.builds(list(map(of, counts)), batches) for counts in runs]
                    figures[figure][side], layouts_apart = verdicts.over_layouts([f for f, _, _ in per_process])
                    apart[figure] = max(apart[figure], *(a for _, a, _ in per_process))
                    spread[figure] = max(spread[figure], layouts_apart)
                    if figure == "interpreter + module":
                        steady = steady and all(ok for _, _, ok in per_process)
                if translation == "gettext.gettext" and side == "module":
                    own[name] = (statistics.median(module_own(b) for counts in runs for b in counts),
                                 figures["whole build, every library"]["module"])
            m, pl = (figures["interpreter + module"][s] for s in sides.SIDES)
            if translation == "gettext.gettext":
                limit, target = 1.0, "≤ 1.0"
            else:
                limit = verdicts.catalog_limit(extra, texts[name], pl)
                target = f"≤ {limit:.4f} (1 + {texts[name]} × {extra:,.0f} / plain)"
            result = verdicts.at_most(m / pl, limit) if steady else f"{verdicts.MISS}: unsteady"
            for figure, f in figures.items():
                judged = figure == "interpreter + module"
                table.row(name, translation, figure, fmt(f["module"], "instr"), fmt(f["plain"], "instr"),
                          f"{f['module'] / f['plain']:.4f}", pct(apart[figure]), pct(spread[figure]),
                          target if judged else verdicts.NONE, result if judged else verdicts.NONE)
    table.notes += [
        f"Each side in {count_processes(layouts)} of its own on 3.11 with wxPython, each with its objects laid out "
        f"differently in memory, in a shown frame: {warm} builds of the form first, then {batches} batches of {size} "
        "counted builds. Every build is made from byte code with the collector on; "
        "before it the heap is collected and after it the form is destroyed and wx handles what that left pending, "
        "uncounted, so that each build starts alike. A batch's figure is its median build (now and then a build pays "
        "for the interpreter's retrying to specialise an instruction, at intervals that double each time), a "
        "process's the mean of its batches'; it is steady when its batches agree within "
        f"{pct(verdicts.STEADY)} (interpreter + module), and the verdict is taken only when every process is. The "
        "figure is the median of the processes', batches apart the widest disagreement of a process's batches, "
        "layouts apart the widest spread of a side's processes.",
        "interpreter + module: the instructions in the interpreter's and the module's own code (everything but wx's, "
        "GTK's, X's and the C library's); whole build: every instruction between the marks, shown without a verdict, "
        "its wx part moving with the X server's timing.",
        "`_`: `gettext.gettext`, as the module and the plain forms bind it at import, or the English catalog's "
        "`gettext.translation(\"oxb_wxctrls\", …, languages=[\"en\"]).gettext` (from po/en.po), set as `_` on both "
        "sides; with the catalog, the target allows the measured extra cost of calling `_` from C, times the form's "
        "`_` calls.",
    ] + [f"{name}: the module's own code runs {o:,.0f} of the {w:,.0f} instructions of a build ({pct(o / w)})"
         for name, (o, w) in own.items()]
    return [calling, table]


# --- import and exit ----------------------------------------------------------------

IMPORT_SIDES = ("module", "plain", "empty")


def import_jobs(jobs, setup, layouts):
    for version, (python, _) in setup.interpreters.items():
        for side in (*IMPORT_SIDES, "held"):
            limits_dir = setup.limits[version] if side == "held" else setup.empty_alone[version]
            for k in range(layouts):
                jobs.add(("import", version, side, k),
                         [python, COUNT, "import", setup.module_alone[version], limits_dir, setup.plain,
                          wx_of(version), side], lambda out: totals(out, {2, "end"}), env=layout.env(k))
    # The whole `python -c 'import …'` process with wx, on 3.11.
    for side in sides.SIDES:
        where = setup.module_alone["3.11"] if side == "module" else setup.plain
        jobs.add(("process", side), [sys.executable, "-c", f"import {sides.MODULE_NAME[side]}"],
                 lambda out: totals(out, {"end"})["end"], mark=None, env={"PYTHONPATH": where})


def import_cpu(setup, version, pairs):
    """CPU time of the import alone in fresh processes: per round the module and the plain forms
    one after the other, which goes first alternating, and the empty extension before or after
    the two. Returns the samples per side, in rounds."""
    python, _ = setup.interpreters[version]
    samples = {side: [] for side in IMPORT_SIDES}
    faults = {side: [] for side in IMPORT_SIDES}

    def one(side):
        done = run_child([python, COUNT, "import-cpu", setup.module_alone[version], setup.empty_alone[version],
                          setup.plain, wx_of(version), side], stdout=subprocess.PIPE)
        cpu, minflt = done.stdout.split()
        samples[side].append(float(cpu))
        faults[side].append(int(minflt))

    for side in IMPORT_SIDES:  # the file cache warm for every side, uncounted
        one(side)
        samples[side].clear()
        faults[side].clear()
    for r in range(pairs):
        pair = ("module", "plain") if r % 2 == 0 else ("plain", "module")
        order = ("empty", *pair) if r % 4 < 2 else (*pair, "empty")
        for side in order:
            one(side)
    return samples, faults


def import_table(results, setup, pairs, layouts):
    table = Table("Import and exit", ["figure", "interpreter", "module", "plain Python", "empty extension",
                                      "÷ plain", "spread", "target", "result"])
    cpu = {}
    threads = [threading.Thread(target=lambda v=v: cpu.__setitem__(v, import_cpu(setup, v, pairs)))
               for v in setup.interpreters]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for version in setup.interpreters:
        def count_of(side, part):
            return verdicts.over_layouts([results["import", version, side, k][part] for k in range(layouts)])[0]
        m, p, e = (count_of(s, 2) for s in IMPORT_SIDES)
        table.row("import of the module alone, instructions", version, fmt(m, "instr"), fmt(p, "instr"),
                  fmt(e, "instr"), ratio(m, p), verdicts.NONE, "≤ 1.0", verdicts.at_most(m / p, 1.0))
        s, faults = cpu[version]
        _, (q1, median, q3) = verdicts.paired(s["module"], s["plain"])
        result, why = verdicts.decided_at_most(q1, median, q3)
        table.row("import of the module alone, CPU time", version, fmt(statistics.median(s["module"]), "s"),
                  fmt(statistics.median(s["plain"]), "s"), fmt(statistics.median(s["empty"]), "s"), f"{median:.3f}",
                  f"IQR {q1:.3f}–{q3:.3f}", "median ≤ 1.0, IQR < margin", f"{result} ({why})")
        f = {side: statistics.median(faults[side]) for side in IMPORT_SIDES}
        table.row("import of the module alone, page faults", version, f"{f['module']:.0f}", f"{f['plain']:.0f}",
                  f"{f['empty']:.0f}", ratio(f["module"], f["plain"]), verdicts.NONE, verdicts.NONE, verdicts.NONE)
        m, p, e = (count_of(s, "end") for s in IMPORT_SIDES)
        h = count_of("held", "end")
        table.row("interpreter exit after the import, instructions", version, fmt(m, "instr"), fmt(p, "instr"),
                  fmt(e, "instr"), ratio(m, p), verdicts.NONE,
                  f"none: the process holds the module; held alike, plain is {h / p:.3f} × plain", verdicts.NONE)
        table.row("interpreter exit after the import, plain forms held as the module is, instructions", version,
                  fmt(m, "instr"), fmt(h, "instr"), fmt(e, "instr"), ratio(m, h), verdicts.NONE, "≤ 1.0",
                  verdicts.at_most(m / h, 1.0))
    m, p = results["process", "module"], results["process", "plain"]
    table.row("`python -c 'import …'`, the whole process with wx, instructions", "3.11", fmt(m, "instr"),
              fmt(p, "instr"), verdicts.NONE, ratio(m, p), verdicts.NONE, verdicts.NONE, verdicts.NONE)
    table.notes += [
        "import of the module alone: one `import` in a fresh interpreter with wx, wx.xrc, wx.grid and gettext "
        "imported first, each side from a directory that holds it alone: the module, the plain forms from their "
        "byte code, the empty extension (bench/empty.cpp, compiled with the module's flags).",
        f"CPU time: `time.process_time()` around the import in the child, {pairs} rounds of fresh processes, the "
        "module and the plain forms one after the other in each (which goes first alternating, the empty extension "
        "before or after them); ÷ plain is the median of the rounds' ratios, spread their interquartile range. The "
        "verdict wants the median at most 1.0 and the IQR narrower than the margin (1.0 − median): a figure the "
        "spread could carry over the line is no pass.",
        "page faults: the minor faults the child took during the import (`getrusage`), the median of the rounds; "
        "the files: " + ", ".join(f"{version} module {size_of(setup.module_alone[version]):,} bytes"
                                  for version in setup.interpreters)
        + f", empty extension {size_of(setup.empty_alone['3.11']):,} bytes (3.11).",
        "interpreter exit: every instruction from the statement after the import to the end of the process. The "
        "module is held by its process state until the process ends, as it must be, so that its namespace, and wx "
        "through its `wx` global, are still alive when the interpreter clears the modules one entry at a time; the "
        "plain forms are dropped with sys.modules and freed whole. The verdict is on the plain forms held alike "
        "(bench/limit.cpp's hold(), a reference never released); the plain forms as a user leaves them are shown "
        "beside. Each "
        f"instruction count is the median of {count_processes(layouts)}, each with its objects laid out differently in "
        "memory.",
        "3.11 with wxPython; 3.12 and 3.13 with the tests' stand-in wx.",
    ]
    return table


# --- times and memory (no verdicts) ---------------------------------------------------

def times_table(setup, quick):
    table = Table("Times and memory (3.11, no verdicts)",
                  ["figure", "module", "plain Python", "C limit", "÷ plain", "beside"], judged=False)
    limit = setup.limits["3.11"]
    processes, repeat = (2, 3) if quick else (8, 9)
    runs = [child("hooks", setup.module, setup.plain, limit, str(repeat)) for _ in range(processes)]
    t = {name: statistics.median(v) for name, v in pooled(r["samples"] for r in runs).items()}
    table.row("hook called from Python code, `form.on_mouse_motion(ev)` (time)", fmt(t["module"], "s"),
              fmt(t["plain"], "s"), fmt(t["limit"], "s"), ratio(t["module"], t["plain"]), verdicts.NONE)
    table.row("hook called from Python code, `form.on_mouse_motion(event=ev)` (time)", fmt(t["module_kw"], "s"),
              fmt(t["plain_kw"], "s"), verdicts.NONE, ratio(t["module_kw"], t["plain_kw"]), verdicts.NONE)
    table.row("hook by wx, `ProcessWindowEvent` (time)", fmt(t["wx_module"], "s"), fmt(t["wx_plain"], "s"),
              fmt(t["wx_limit"], "s"), ratio(t["wx_module"], t["wx_plain"]), verdicts.NONE)
    table.notes.append(f"hooks: {processes} processes × {repeat} samples of each timer, each the best of 3 runs of "
                       f"{runs[0]['number']:,} calls ({runs[0]['wx_number']:,} through wx), a wx.MouseEvent")

    processes, warm, samples = (2, 2, 2) if quick else (10, 20, 15)
    times = construction_times(setup, processes, warm, samples, "module", "plain")
    # A second copy of the plain forms against the plain forms, measured alike: nothing
    # differs, so how far its ratio strays from 1 is the noise of this figure.
    control = construction_times(setup, max(2, processes // 2), warm, samples, "control", "plain")
    for name in sides.FORMS:
        table.row(f"construction, {name} (time)", fmt(times[name]["module"], "s"), fmt(times[name]["plain"], "s"),
                  verdicts.NONE, ratio(times[name]["module"], times[name]["plain"]),
                  f"control {ratio(control[name]['control'], control[name]['plain'])}")
    table.notes.append(f"construction (time): build, Destroy and wx.Yield() in a shown frame; {warm} builds first, "
                       f"then {processes} processes × {samples} samples per side and form, each the best of 3 "
                       "builds, the sides taking turns. Its control is the plain forms against a second copy of themselves, "
                       "measured alike: how far it strays from 1 is the noise of the figure")

    rounds = 3 if quick else 25
    commands = {side: ([sys.executable, "-c", f"import {sides.MODULE_NAME[side]}"],
                       {**child_env(), "PYTHONPATH": setup.module_alone["3.11"] if side == "module" else setup.plain})
                for side in sides.SIDES}
    alternating(1, commands)  # file cache warm for both
    s = alternating(rounds, commands, best_of=3)
    cpu = {side: statistics.median(x[1] for x in v) for side, v in s.items()}
    wall = {side: statistics.median(x[0] for x in v) for side, v in s.items()}
    table.row("`python -c 'import …'`, the whole process with wx (CPU time)", fmt(cpu["module"], "s"),
              fmt(cpu["plain"], "s"), verdicts.NONE, ratio(cpu["module"], cpu["plain"]),
              f"wall {fmt(wall['module'], 's')} and {fmt(wall['plain'], 's')}")
    table.notes.append(f"whole-process import: the kernel's account of each process's CPU time, {rounds} samples per "
                       "side, each the best of 3")

    runs = 3 if quick else 9
    commands = {side: ([sys.executable, CHILD, "memory", side, setup.module if side == "module" else setup.plain],)
                for side in sides.SIDES}
    s = alternating(runs, commands)
    m = {side: statistics.median(x[2] for x in v) for side, v in s.items()}
    table.row("peak resident set, import and one build of every form", fmt(m["module"], "KiB"), fmt(m["plain"], "KiB"),
              verdicts.NONE, ratio(m["module"], m["plain"]), f"{m['module'] - m['plain']:+,} KiB")
    return table


def construction_times(setup, processes, warm, count, a, b):
    """Medians per form and side over `processes` processes, which side goes first alternating."""
    runs = [child("construct", setup.module, setup.plain, str(warm), str(count), *((a, b) if r % 2 == 0 else (b, a)))
            for r in range(processes)]
    return {name: {side: statistics.median(v) for side, v in pooled(r[name] for r in runs).items()}
            for name in sides.FORMS}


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


# --- the run ------------------------------------------------------------------------

def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            model = next(line.split(":", 1)[1].strip() for line in f if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return f"{model}, {len(os.sched_getaffinity(0))} cores (nproc), {platform.system()} {platform.release()}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build_dir")
    ap.add_argument("--quick", action="store_true", help="few repetitions: checks that it runs, not figures")
    ap.add_argument("--only", default=",".join(PARTS), help=f"comma-separated parts of {', '.join(PARTS)}")
    ap.add_argument("--layouts", type=int, metavar="K",
                    help="memory layouts counted per figure (default: 5 for hooks, 3 for builds and imports)")
    ap.add_argument("--interpreter", action="append", default=[], metavar="VERSION=PYTHON:BUILD_DIR",
                    help="another interpreter of the matrix and the module built for it (stand-in wx)")
    opts = ap.parse_args()
    only = [p.strip() for p in opts.only.split(",") if p.strip()]
    unknown = set(only) - set(PARTS)
    if unknown:
        ap.error(f"unknown part {', '.join(sorted(unknown))}: choose from {', '.join(PARTS)}")
    if not os.environ.get("DISPLAY"):
        raise SystemExit("DISPLAY is not set: the benchmarks build real wx windows")
    if not shutil.which("valgrind"):
        raise SystemExit("valgrind is not installed: apt-get install -y valgrind")

    n = 300 if opts.quick else 3000
    layouts = {part: opts.layouts or (1 if opts.quick else k)
               for part, k in (("hooks", 5), ("construction", 3), ("import", 3))}
    warm, batches, size = (2, 2, 2) if opts.quick else (30, 2, 10)
    pairs = 4 if opts.quick else 50
    started = time.monotonic()
    display = hold_display()  # noqa: F841  (kept open until the run ends)
    tables = []
    with tempfile.TemporaryDirectory(prefix="oxb-bench-") as tmp:
        setup = Setup(tmp, opts.build_dir, opts.interpreter)
        # The baseline must build what the module builds; a drifted baseline would make every figure a lie.
        child("check", setup.module, setup.plain, json_out=False)
        jobs = Jobs(tmp)
        if "hooks" in only:
            hook_jobs(jobs, setup, n, layouts["hooks"])
        if "construction" in only:
            construction_jobs(jobs, setup, warm, batches, size, n, layouts["construction"])
        if "import" in only:
            import_jobs(jobs, setup, layouts["import"])
        results = jobs.run()
        if "hooks" in only:
            tables.append(hook_table(results, setup, n, layouts["hooks"]))
        if "construction" in only:
            tables += construction_tables(results, setup, batches, size, warm, n, layouts["construction"])
        if "import" in only:
            tables.append(import_table(results, setup, pairs, layouts["import"]))
        if "times" in only:
            tables.append(times_table(setup, opts.quick))
        versions = subprocess.run(
            [sys.executable, "-c", "import wx, platform; print(platform.python_version(), '/', wx.version())"],
            stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
        others = {v: subprocess.run([python, "-c", "import platform; print(platform.python_version())"],
                                    stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
                  for v, (python, _) in setup.interpreters.items() if v != "3.11"}

    print(f"{datetime.date.today().isoformat()}; {machine()}; "
          f"3.11: Python / wxPython {versions} ({sys.executable}); "
          + "".join(f"{v}: Python {others[v]} ({setup.interpreters[v][0]}); " for v in others)
          + f"parts: {', '.join(only)}; {time.monotonic() - started:.0f} s"
          + (" — QUICK RUN, figures not meaningful" if opts.quick else ""))
    for table in tables:
        table.print()
    missed = [m for t in tables for m in t.missed()]
    if missed:
        print(f"\nMISS ({len(missed)}): " + "; ".join(missed))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
