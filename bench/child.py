"""One benchmark process: what bench/run.py measures, each piece in a fresh interpreter.

    child.py check MODULE_DIR PLAIN_DIR           both sides build the same forms, or exit 1
    child.py texts MODULE_DIR PLAIN_DIR           how many times each form's build calls `_`, as JSON
                                                   (the same on both sides, or exit 1)
    child.py hooks MODULE_DIR PLAIN_DIR LIMITS REPEAT
                                                   hook call timings of the module, the plain forms
                                                   and the C limit, as JSON
    child.py construct MODULE_DIR PLAIN_DIR WARM COUNT A B
                                                   WARM builds of each form by sides A and B (module,
                                                   plain or control), then COUNT timed ones, as JSON
    child.py memory SIDE DIR                       build each of the four forms once, exit
    child.py build SIDE DIR FORM WARM BATCHES SIZE [LOCALEDIR]
                                                   build FORM WARM times, then BATCHES batches of SIZE
                                                   builds, each between two calls of wx.GetProcessId();
                                                   with LOCALEDIR, `_` is the English catalog's gettext

Timings are CPU time of this process (time.process_time): the machines are shared, and time
other processes take while this one waits for a core belongs to neither side. Work running
beside this process on the same core still slows it, in bursts; so every sample is the best
of BEST_OF back-to-back runs, which a burst seldom covers whole.
"""
import gc
import json
import os
import sys
import time
import timeit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout  # noqa: E402,F401  (first: the layout it sets is the process's from here on)
import sides  # noqa: E402
from common import wxtree  # noqa: E402  (sides put tests/ on the path)

CLOCK = time.process_time
BEST_OF = 3


def both(module_dir, plain_dir):
    return {"module": sides.load("module", module_dir), "plain": sides.load("plain", plain_dir)}


def check(frame, mods):
    """Both sides build the same widget, sizer and menu trees and make the same bindings."""
    recorder = wxtree.BindRecorder()
    for name in sides.FORMS:
        trees = {}
        for side in sides.SIDES:
            trees[side], form = wxtree.describe_build(lambda: getattr(mods[side], name)(frame), recorder)
            form.Destroy()
        difference = wxtree.first_difference(trees["module"], trees["plain"])
        if difference:
            print(f"{sides.PLAIN_NAME}.{name} does not build what oxb_wxctrls.{name} builds: {difference}",
                  file=sys.stderr)
            return 1
    return 0


def limit_class(mods, limits):
    """The plain forms' Image with the C limit's hook as on_mouse_motion, which its constructor binds."""
    sys.path.insert(0, limits)
    try:
        import oxb_bench_limit
    finally:
        sys.path.remove(limits)
    return type("Image", (mods["plain"].Image,), {"on_mouse_motion": oxb_bench_limit.hook})


def hook_forms(frame, classes):
    """An Image of each side, after checking that a motion event processed on the image area
    of that class reaches on_mouse_motion: the road the through-wx timing takes."""
    import wx
    forms = {}
    for side, cls in classes.items():
        calls = []

        class Counting(cls):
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
        forms[side] = cls(frame)
    return forms


def interleaved(timers, seconds, repeat):
    """Seconds per operation of each timer, one sample per repetition. Every repetition runs
    every timer, in an order reversed on alternate repetitions, so that drift of the machine
    hits every timer alike."""
    n, took = timers[next(iter(timers))].autorange()
    number = max(1, int(n * seconds / took))
    samples = {name: [] for name in timers}
    names = list(timers)
    for r in range(repeat):
        for name in (names if r % 2 == 0 else names[::-1]):
            samples[name].append(min(timers[name].repeat(BEST_OF, number)) / number)
    return samples, number


def hooks(frame, mods, limits, repeat):
    import wx
    forms = hook_forms(frame, {"module": mods["module"].Image, "plain": mods["plain"].Image,
                               "limit": limit_class(mods, limits)})
    env = {"event": wx.MouseEvent(wx.wxEVT_MOTION), **forms}
    # `setup` binds locals, so every statement pays the same LOAD_FAST for the names it uses.
    # The C limit takes its event positionally only.
    direct = {
        "plain": ("form.on_mouse_motion(ev)", "plain"),
        "module": ("form.on_mouse_motion(ev)", "module"),
        "limit": ("form.on_mouse_motion(ev)", "limit"),
        "module_kw": ("form.on_mouse_motion(event=ev)", "module"),
        "plain_kw": ("form.on_mouse_motion(event=ev)", "plain"),
    }
    timers = {name: timeit.Timer(stmt, setup=f"form = {side}; ev = event", timer=CLOCK, globals=env)
              for name, (stmt, side) in direct.items()}
    out, number = interleaved(timers, 0.03, repeat)

    for side in forms:
        motion = wx.MouseEvent(wx.wxEVT_MOTION)
        motion.SetEventObject(forms[side].ui_image)
        env[f"{side}_event"] = motion
    through = {f"wx_{side}": timeit.Timer("window.ProcessWindowEvent(ev)",
                                          setup=f"window = {side}.ui_image; ev = {side}_event",
                                          timer=CLOCK, globals=env)
               for side in forms}
    wx_out, wx_number = interleaved(through, 0.03, repeat)
    for f in forms.values():
        f.Destroy()
    json.dump({"samples": {**out, **wx_out}, "number": number, "wx_number": wx_number}, sys.stdout)
    return 0


def texts(frame, mods):
    """How many times each form's build calls `_`: the module's count and the plain forms' must agree."""
    out = {}
    for name in sides.FORMS:
        counts = {}
        for side, mod in mods.items():
            calls = []
            original = mod._

            def counting(text):
                calls.append(text)
                return original(text)
            mod._ = counting
            try:
                getattr(mod, name)(frame).Destroy()
            finally:
                mod._ = original
            counts[side] = calls
        if counts["module"] != counts["plain"]:
            print(f"{name}: the module calls _ with {counts['module']}, the plain forms with {counts['plain']}",
                  file=sys.stderr)
            return 1
        out[name] = len(counts["module"])
    json.dump(out, sys.stdout)
    return 0


def construct(frame, mods, warm, count):
    """Builds of every form by the two sides in `mods`, taking turns A B B A A B …, so that
    whatever else the machine does at a moment falls on both, and each side follows the
    other as often as itself."""
    names = list(mods)
    out = {}
    for name in sides.FORMS:
        # Every build is destroyed again; a top-level window is deleted only when wx next
        # handles pending deletes, hence the Yield, and panels get it too so that neither
        # kind leaves X events pending behind it. The collector stays off while a build is
        # timed, as timeit has it: when it runs depends on the whole heap, not on the form.
        timers = {side: timeit.Timer("build(cls, parent)", timer=CLOCK,
                                     globals={"build": sides.build_and_destroy, "parent": frame,
                                              "cls": getattr(mods[side], name)})
                  for side in names}
        for t in timers.values():
            t.repeat(warm, 1)  # as the counted builds are warmed: caches filled, byte code specialised
        samples = {side: [] for side in names}
        for r in range(count):
            for side in (names if r % 2 == 0 else names[::-1]):
                samples[side].append(min(timers[side].repeat(BEST_OF, 1)))
        out[name] = samples
    json.dump(out, sys.stdout)
    return 0


def catalog_gettext(localedir):
    """The English catalog's gettext, as a translated application has it for `_`."""
    import gettext
    return gettext.translation("oxb_wxctrls", localedir, languages=["en"]).gettext


def warmed_builds(frame, mod, name, warm, batches, size, localedir):
    """Builds of one form, warmed: `warm` builds first, then `batches` batches of `size` builds,
    each counted build between two marks for callgrind (--dump-before=wxGetProcessId()): part
    file 2k holds the k-th counted build and nothing else. Every build is made as an application
    makes it, from byte code with the collector on; before it the heap is collected and after it
    the form is destroyed and wx handles what that left pending, outside the marks, so that each
    build starts alike."""
    import wx
    if localedir:
        mod._ = catalog_gettext(localedir)
    cls = getattr(mod, name)
    made = []

    def build(marked):
        gc.collect()
        if marked:
            wx.GetProcessId()
            made.append(cls(frame))
            wx.GetProcessId()
        else:
            made.append(cls(frame))
        made.pop().Destroy()
        wx.Yield()

    for _ in range(warm):
        build(False)
    for _ in range(batches * size):
        build(True)


def main(argv):
    mode = argv[1]
    import wx  # imported before either side, so that both sides find it loaded alike
    app, frame = sides.app_and_parent()
    if mode in ("check", "texts", "hooks", "construct"):
        mods = both(argv[2], argv[3])
        if mode == "check":
            rc = check(frame, mods)
        elif mode == "texts":
            rc = texts(frame, mods)
        elif mode == "hooks":
            rc = hooks(frame, mods, argv[4], int(argv[5]))
        else:
            mods["control"] = sides.load_copy(argv[3])
            rc = construct(frame, {side: mods[side] for side in argv[6:8]}, int(argv[4]), int(argv[5]))
        sys.stdout.flush()
        os._exit(rc)
    mod = sides.load(argv[2], argv[3])
    if mode == "build":
        # No form of any other kind is built first: what the process has done before is the same
        # for both sides, and the warm-up is the form's own.
        warmed_builds(frame, mod, argv[4], int(argv[5]), int(argv[6]), int(argv[7]),
                      argv[8] if len(argv) > 8 else None)
    elif mode == "memory":
        forms = [getattr(mod, name)(frame) for name in sides.FORMS]  # noqa: F841
    else:
        raise SystemExit(f"unknown mode {mode}")
    sys.stdout.flush()
    # No teardown: destroying the windows at exit is work that belongs to neither figure,
    # and it would grow with the number of forms built.
    os._exit(0)


if __name__ == "__main__":
    main(sys.argv)
