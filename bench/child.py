"""One benchmark process: what bench/run.py measures, each piece in a fresh interpreter.

    child.py check MODULE_DIR PLAIN_DIR           both sides build the same forms, or exit 1
    child.py hooks MODULE_DIR PLAIN_DIR REPEAT     hook call timings of both sides, as JSON
    child.py construct MODULE_DIR PLAIN_DIR COUNT A B
                                                   COUNT timed builds of each form by sides A and B
                                                   (module, plain or control), as JSON
    child.py memory SIDE DIR                       build each of the four forms once, exit
    child.py build SIDE DIR FORM COUNT             build each form once, then FORM COUNT more times
                                                   between two calls of wx.GetProcessId(), exit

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


def hook_forms(frame, mods):
    """An Image of each side, after checking that a motion event processed on the image area
    of that class reaches on_mouse_motion: the road the through-wx timing takes."""
    import wx
    forms = {}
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
        forms[side] = mods[side].Image(frame)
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


def hooks(frame, mods, repeat):
    import wx
    forms = hook_forms(frame, mods)
    env = {"event": wx.MouseEvent(wx.wxEVT_MOTION), **forms}
    # `setup` binds locals, so every statement pays the same LOAD_FAST for the names it uses.
    direct = {
        "skip": ("ev.Skip()", "module"),
        "module": ("form.on_mouse_motion(ev)", "module"),
        "plain": ("form.on_mouse_motion(ev)", "plain"),
        "module_kw": ("form.on_mouse_motion(event=ev)", "module"),
        "plain_kw": ("form.on_mouse_motion(event=ev)", "plain"),
    }
    timers = {name: timeit.Timer(stmt, setup=f"form = {side}; ev = event", timer=CLOCK, globals=env)
              for name, (stmt, side) in direct.items()}
    out, number = interleaved({"plain": timers.pop("plain"), **timers}, 0.03, repeat)

    for side in sides.SIDES:
        motion = wx.MouseEvent(wx.wxEVT_MOTION)
        motion.SetEventObject(forms[side].ui_image)
        env[f"{side}_event"] = motion
    through = {f"wx_{side}": timeit.Timer("window.ProcessWindowEvent(ev)",
                                          setup=f"window = {side}.ui_image; ev = {side}_event",
                                          timer=CLOCK, globals=env)
               for side in sides.SIDES}
    wx_out, wx_number = interleaved(through, 0.03, repeat)
    for f in forms.values():
        f.Destroy()
    json.dump({"samples": {**out, **wx_out}, "number": number, "wx_number": wx_number}, sys.stdout)
    return 0


def construct(frame, mods, count):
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
            t.repeat(3, 1)  # first builds pay for fonts, themes and caches
        samples = {side: [] for side in names}
        for r in range(count):
            for side in (names if r % 2 == 0 else names[::-1]):
                samples[side].append(min(timers[side].repeat(BEST_OF, 1)))
        out[name] = samples
    json.dump(out, sys.stdout)
    return 0


def main(argv):
    mode = argv[1]
    import wx  # imported before either side, so that both sides find it loaded alike
    app, frame = sides.app_and_parent()
    if mode in ("check", "hooks", "construct"):
        mods = both(argv[2], argv[3])
        if mode == "check":
            rc = check(frame, mods)
        elif mode == "hooks":
            rc = hooks(frame, mods, int(argv[4]))
        else:
            mods["control"] = sides.load_copy(argv[3])
            rc = construct(frame, {side: mods[side] for side in argv[5:7]}, int(argv[4]))
        sys.stdout.flush()
        os._exit(rc)
    mod = sides.load(argv[2], argv[3])
    forms = [getattr(mod, name)(frame) for name in sides.FORMS]
    if mode == "build":
        # The two calls mark the builds for callgrind (--dump-before=wxGetProcessId()): a
        # call nothing else in wx makes, and one that costs next to nothing itself.
        # The collector stays off while the builds are counted, as timeit keeps it off: when it
        # runs depends on the whole heap, not on the form.
        name, count = argv[4], int(argv[5])
        gc.collect()
        gc.disable()
        wx.GetProcessId()
        forms += [getattr(mod, name)(frame) for _ in range(count)]
        wx.GetProcessId()
    elif mode != "memory":
        raise SystemExit(f"unknown mode {mode}")
    sys.stdout.flush()
    # No teardown: destroying the windows at exit is work that belongs to neither figure,
    # and it would grow with the number of forms built.
    os._exit(0)


if __name__ == "__main__":
    main(sys.argv)
