"""One piece of work between marks, for callgrind to count, or one import to time: any interpreter of the matrix.

    count.py hook BUILD LIMITS WX EVENT SIDE CALLER N    a hook called N times, then 2N times, twice
    count.py import BUILD LIMITS PLAIN_DIR WX SIDE       one import of SIDE, then the interpreter's exit
    count.py import-cpu BUILD LIMITS PLAIN_DIR WX SIDE   the same import, printing its CPU time in seconds
                                                         and the page faults it took
    count.py percall LIMITS LOCALEDIR N                  a catalog's gettext called from C and from byte code

BUILD is the module's build directory, LIMITS the directory bench/limits.py built the limits into.
WX is "real" (wxPython, a wx.App) or "stand-in" (the tests' recording wx). A mark is a call of
os.getppid(), which nothing else here makes: callgrind, told to dump its counts before each
(--dump-before=getppid), writes what ran between two marks into a part file of its own.

In `hook`, SIDE is module (the module's Image), plain (the reference's, whose hooks are defs) or
limit (the reference's Image with bench/limit.cpp's hook as on_mouse_motion); EVENT one of
EVENTS; CALLER one of CALLERS. In `import`, SIDE is module, plain (the reference from its byte
code) or empty (bench/empty.cpp), each from a directory that holds nothing else, or held: the
plain forms, then held for the rest of the process by bench/limit.cpp's hold() (LIMITS is then the
limits' own directory, imported from before anything is counted), as the module is held by its
process state.
"""
import os
import sys
from collections import deque
from itertools import repeat, starmap

import layout  # noqa: F401  (first: the layout it sets is the process's from here on)

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(os.path.dirname(BENCH_DIR), "tests")
mark = os.getppid
IMPORTED = {"module": "oxb_wxctrls", "plain": "plain_forms", "held": "plain_forms", "empty": "oxb_bench_empty"}
DOMAIN = "oxb_wxctrls"


def preload(wx_kind):
    """wx, wx.xrc, wx.grid and gettext, as every side imports them, before anything is counted."""
    if wx_kind == "stand-in":
        sys.path.insert(0, os.path.join(TESTS, "standin"))
    elif wx_kind != "real":
        raise SystemExit(f"unknown wx {wx_kind}")
    import gettext  # noqa: F401
    import wx
    import wx.grid  # noqa: F401
    import wx.xrc  # noqa: F401
    return wx


def imported(path, name):
    sys.path.insert(0, path)
    return __import__(name)


# The events a hook is measured with, each made from the wx in use. wx's own are sip wrappers,
# with a dict at a fixed place in the object; a plain class's instances keep their attributes
# the interpreter's way; `__slots__ = ()` ones have none. Skip is wx's (sip's), a C method
# without parameters (object.__sizeof__, bound to nothing of the event), or a def.
def wx_event(wx):
    return wx.MouseEvent(wx.wxEVT_MOTION)


def wx_subclass(wx):
    class MotionEvent(wx.MouseEvent):
        pass
    return MotionEvent(wx.wxEVT_MOTION)


def wx_subclass_def(wx):
    class MotionEvent(wx.MouseEvent):
        def Skip(self, skip=True):
            super().Skip(skip)
    return MotionEvent(wx.wxEVT_MOTION)


def instance_dict(wx):
    class Event:
        Skip = object.__sizeof__
    return Event()


def no_instance_dict(wx):
    class Event:
        __slots__ = ()
        Skip = object.__sizeof__
    return Event()


def def_instance_dict(wx):
    class Event:
        def Skip(self):
            pass
    return Event()


def def_no_instance_dict(wx):
    class Event:
        __slots__ = ()

        def Skip(self):
            pass
    return Event()


# name: (make, needs real wx)
EVENTS = {
    "wx event": (wx_event, True),
    "wx event subclass": (wx_subclass, True),
    "wx event subclass, def Skip": (wx_subclass_def, True),
    "instance dict, C Skip": (instance_dict, False),
    "no instance dict, C Skip": (no_instance_dict, False),
    "instance dict, def Skip": (def_instance_dict, False),
    "no instance dict, def Skip": (def_no_instance_dict, False),
}

# How the hook is called: "c", the bound method from C with one positional event, as wx calls a
# handler; "wx", by wx's ProcessWindowEvent on the window the form bound it to (real wx, wx's
# events); "base" and "super", from Python code as an override calls the base hook.
CALLERS = ("c", "wx", "base", "super")

# The Python code is a user's, compiled as a module of its own: `Base` is a global.
OVERRIDE = '''
class Override(Base):
    def base_calls(self, event, k):
        for _ in range(k):
            Base.on_mouse_motion(self, event)

    def super_calls(self, event, k):
        for _ in range(k):
            super().on_mouse_motion(event)
'''


def hook_class(side, build, limits):
    sys.path.insert(0, TESTS)
    from common import reference
    if side == "module":
        return imported(build, "oxb_wxctrls").Image
    plain = reference.load()
    if side == "plain":
        return plain.Image
    if side != "limit":
        raise SystemExit(f"unknown side {side}")
    hook = imported(limits, "oxb_bench_limit").hook

    class Image(plain.Image):
        on_mouse_motion = hook
    return Image


def override(base):
    namespace = {"__name__": "override", "Base": base}
    exec(compile(OVERRIDE, "override.py", "exec"), namespace)
    return namespace["Override"]


def hook(build, limits, wx_kind, event_kind, side, caller, n):
    wx = preload(wx_kind)
    make, needs_wx = EVENTS[event_kind]
    if needs_wx and wx_kind != "real":
        raise SystemExit(f"{event_kind} needs real wx")
    cls = override(hook_class(side, build, limits))
    if wx_kind == "real":
        app, frame = wx.App(False), wx.Frame(None)  # noqa: F841
        owner = cls(frame)
    else:
        owner = cls.__new__(cls)
    event = make(wx)

    if caller == "wx":
        if not needs_wx:
            raise SystemExit("only wx's events go through wx")
        # A motion event processed on the image area, which the form bound to the hook.
        window = owner.ui_image
        event.SetEventObject(window)

        def run(k):
            for _ in range(k):
                window.ProcessWindowEvent(event)
    elif caller == "c":
        bound, args = owner.on_mouse_motion, (event,)

        def run(k):
            deque(starmap(bound, repeat(args, k)), 0)
    elif caller == "base":
        def run(k):
            owner.base_calls(event, k)
    elif caller == "super":
        def run(k):
            owner.super_calls(event, k)
    else:
        raise SystemExit(f"unknown caller {caller}")
    run(1000)  # the interpreter specialises its code and fills its caches
    mark()
    run(n)
    mark()
    run(2 * n)
    mark()
    run(2 * n)
    mark()


def from_code(f, arg, k):
    """f(arg) k times from byte code, ten calls to a turn of the loop."""
    for _ in range(k // 10):
        f(arg); f(arg); f(arg); f(arg); f(arg); f(arg); f(arg); f(arg); f(arg); f(arg)  # noqa: E702


def percall(limits, localedir, n):
    import gettext
    limit = imported(limits, "oxb_bench_limit")
    catalog = gettext.translation(DOMAIN, localedir, languages=["en"])
    f = catalog.gettext
    # A label the catalog gives another text for, as it does most of the forms'.
    text = next((k for k in catalog._catalog if k and f(k) != k), None)
    if text is None:
        raise SystemExit(f"the catalog in {localedir} translates nothing")
    runs = {"c": lambda k: limit.call_each(f, text, k), "python": lambda k: from_code(f, text, k)}
    for run in runs.values():
        run(1000)
    for run in runs.values():
        mark()
        run(n)
        mark()
        run(2 * n)
    mark()


def main(argv):
    mode = argv[1]
    if mode == "hook":
        hook(*argv[2:8], int(argv[8]))
    elif mode in ("import", "import-cpu"):
        build, limits, plain_dir, wx_kind, side = argv[2:7]
        preload(wx_kind)
        import resource
        import time
        path = {"module": build, "plain": plain_dir, "held": plain_dir, "empty": limits}[side]
        hold = imported(limits, "oxb_bench_limit").hold if side == "held" else None
        faults = resource.getrusage(resource.RUSAGE_SELF).ru_minflt
        t0 = time.process_time()
        mark()
        forms = imported(path, IMPORTED[side])
        if hold:
            hold(forms)
        mark()
        if mode == "import-cpu":
            t1 = time.process_time()
            print(t1 - t0, resource.getrusage(resource.RUSAGE_SELF).ru_minflt - faults)
            sys.stdout.flush()
            os._exit(0)
        return  # what the interpreter does at exit, from here on, is the last part
    elif mode == "percall":
        percall(argv[2], argv[3], int(argv[4]))
    else:
        raise SystemExit(f"unknown mode {mode}")
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main(sys.argv)
