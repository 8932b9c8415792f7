"""One piece of work between marks, for callgrind to count: any interpreter of the matrix.

    count.py hook BUILD WX EVENT SIDE CALLER N    a hook called N times, then 2N times
    count.py import BUILD PLAIN_DIR WX SIDE       one import of SIDE (module or plain)
    count.py import-cpu BUILD PLAIN_DIR WX SIDE   the same, printing its CPU time in seconds

WX is "real" (wxPython, a wx.App) or "stand-in" (the tests' recording wx). A mark is a call of
os.getppid(), which nothing else here makes: callgrind, told to dump its counts before each
(--dump-before=getppid), writes what ran between two marks into a part file of its own.
In `hook`, SIDE is module, plain (the same hook in Python) or skip (the event's own Skip,
bound once), EVENT one of EVENTS, and CALLER how the hook is called: "c", from C with one
positional argument as wx calls its handlers, "python", from a loop in a def, or "wx", by wx's
ProcessWindowEvent on the window it is bound to (real wx only).
"""
import os
import sys
from collections import deque
from itertools import repeat, starmap

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(os.path.dirname(BENCH_DIR), "tests")
mark = os.getppid


def preload(wx_kind):
    """wx, wx.xrc, wx.grid and gettext, as both sides import them, before anything is counted."""
    if wx_kind == "stand-in":
        sys.path.insert(0, os.path.join(TESTS, "standin"))
    elif wx_kind != "real":
        raise SystemExit(f"unknown wx {wx_kind}")
    import gettext  # noqa: F401
    import wx
    import wx.grid  # noqa: F401
    import wx.xrc  # noqa: F401
    return wx


def imported(build, plain_dir, side):
    sys.path.insert(0, build if side == "module" else plain_dir)
    return __import__("oxb_wxctrls" if side == "module" else "plain_forms")


# The events a hook is measured with; each one's Skip is a C method.
def wx_event(wx):
    return wx.MouseEvent(wx.wxEVT_MOTION)


def instance_dict(wx):
    class Event:  # a plain class: its instances keep a dict the interpreter manages
        Skip = object.__sizeof__
    return Event()


def no_instance_dict(wx):
    class Event:
        __slots__ = ()
        Skip = object.__sizeof__
    return Event()


EVENTS = {"wx event": wx_event, "instance dict": instance_dict, "no instance dict": no_instance_dict}


def hook(build, wx_kind, event_kind, side, caller, n):
    wx = preload(wx_kind)
    sys.path.insert(0, TESTS)
    from common import reference
    forms = {"module": imported(build, None, "module"), "plain": reference.load()}
    if wx_kind == "real":
        app, frame = wx.App(False), wx.Frame(None)  # noqa: F841
        owner = {side: forms[side].Image(frame) for side in forms}
    else:
        owner = {side: forms[side].Image.__new__(forms[side].Image) for side in forms}
    event = EVENTS[event_kind](wx)
    if side == "skip":
        call, args = event.Skip, ()
    else:
        call, args = getattr(owner[side], "on_mouse_motion"), (event,)

    if caller == "wx":
        # Through wx's own dispatch: a motion event processed on the image area, which the
        # form bound to the hook.
        window = owner[side].ui_image
        event = wx.MouseEvent(wx.wxEVT_MOTION)
        event.SetEventObject(window)

        def run(k):
            for _ in range(k):
                window.ProcessWindowEvent(event)
    elif caller == "c":
        def run(k):
            deque(starmap(call, repeat(args, k)), 0)
    elif side == "skip":
        def run(k):
            for _ in range(k):
                event.Skip()
    else:
        def run(k):
            for _ in range(k):
                call(event)
    run(1000)  # the interpreter specialises its code and fills its caches
    mark()
    run(n)
    mark()
    run(2 * n)
    mark()


def main(argv):
    mode = argv[1]
    if mode == "hook":
        hook(argv[2], argv[3], argv[4], argv[5], argv[6], int(argv[7]))
    elif mode in ("import", "import-cpu"):
        build, plain_dir, wx_kind, side = argv[2:6]
        preload(wx_kind)
        import time
        t0 = time.process_time()
        mark()
        imported(build, plain_dir, side)
        mark()
        if mode == "import-cpu":
            print(time.process_time() - t0)
    else:
        raise SystemExit(f"unknown mode {mode}")
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main(sys.argv)
