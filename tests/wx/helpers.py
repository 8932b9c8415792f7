"""Helpers for the real-wxPython suites: event-loop pumping, sizer inspection, event delivery, real pointer input and hook recording."""
import time
from collections import namedtuple

import wx
import wx.grid

from common import reference
from common.tracebacks import TracebackEntry, all_entries  # noqa: F401  (TracebackEntry: for the tests)


# --- the event loop -------------------------------------------------------

def flush(rounds=3):
    """Let wx handle what is pending (paint, size, posted events, pending deletes)."""
    for _ in range(rounds):
        wx.Yield()


def wait_until(condition, timeout=2.0):
    """Pump events until condition() holds; returns whether it did within timeout seconds."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        wx.Yield()
        time.sleep(0.01)
    return True


def fill(frame, window):
    """Make window the frame's only sizer item, stretched over the client area, and lay it out."""
    sizer = wx.BoxSizer(wx.VERTICAL)
    sizer.Add(window, 1, wx.EXPAND, 0)
    frame.SetSizer(sizer)
    frame.Layout()
    flush()
    return window


def build(frame, cls, *args, **kwargs):
    """A form made in frame and laid out to fill it."""
    return fill(frame, cls(frame, *args, **kwargs))


# --- sizers ---------------------------------------------------------------

# item is the window or the sizer held by the entry (a spacer shows as its wx.Size).
SizerEntry = namedtuple("SizerEntry", "item proportion flag border")


def sizer_entries(sizer):
    """The items of a sizer in order, as SizerEntry tuples; windows and sizers compare by identity."""
    entries = []
    for child in sizer.GetChildren():
        if child.IsWindow():
            item = child.GetWindow()
        elif child.IsSizer():
            item = child.GetSizer()
        else:
            item = child.GetSpacer()
        entries.append(SizerEntry(item, child.GetProportion(), child.GetFlag(), child.GetBorder()))
    return entries


def orientation(sizer):
    """wx.HORIZONTAL or wx.VERTICAL for a box sizer, None for any other kind."""
    return sizer.GetOrientation() if isinstance(sizer, wx.BoxSizer) else None


# --- synthetic events -------------------------------------------------------

def command_event(binder, window, **setters):
    """A command event of binder's type from window; setters call Set<Name>(value) on it."""
    event = wx.CommandEvent(binder.typeId, window.GetId())
    event.SetEventObject(window)
    return _apply(event, setters)


def mouse_event(binder, window, pos=(0, 0), **setters):
    """A mouse event of binder's type at pos in window's client coordinates."""
    event = wx.MouseEvent(binder.typeId)
    event.SetEventObject(window)
    event.SetId(window.GetId())
    event.SetPosition(wx.Point(*pos))
    return _apply(event, setters)


def _apply(event, setters):
    for name, value in setters.items():
        getattr(event, "Set" + name)(value)
    return event


def process(window, event):
    """Deliver event synchronously to window as wx itself would (handlers, then propagation)."""
    return window.ProcessWindowEvent(event)


def post(window, event):
    """Queue event for window and let the loop deliver it. wx delivers a copy, not event itself."""
    wx.PostEvent(window, event)
    flush()


# --- real pointer input -------------------------------------------------------

def screen_point(target):
    """Screen coordinates of a target: a window (its client centre), (window, client point), or a callable giving a screen point."""
    if callable(target):
        return wx.Point(*target())
    if isinstance(target, wx.Window):
        window, point = target, None
    else:
        window, point = target
    if point is None:
        size = window.GetClientSize()
        point = (size.width // 2, size.height // 2)
    return window.ClientToScreen(wx.Point(*point))


class Pointer:
    """Real pointer input through wx.UIActionSimulator.

    X delivers simulated input only while the main loop runs, and GTK drops
    steps that come too close together, so each sequence is played from timers
    inside a MainLoop that its last timer ends. Targets are resolved when their
    step runs, after any pending layout.
    """

    step_ms = 120
    # GTK turns two clicks within its double-click time (400 ms by default) into
    # a double click even across tests; keep separate sequences further apart.
    click_gap = 0.5
    timeout = 10.0
    _last_button = 0.0

    def __init__(self):
        self.sim = wx.UIActionSimulator()

    # steps: each a callable run inside the loop
    def at(self, target, nudge=0):
        return lambda: self.sim.MouseMove(screen_point(target) + wx.Point(nudge, nudge))

    def down(self, button=wx.MOUSE_BTN_LEFT):
        return self._button(lambda: self.sim.MouseDown(button))

    def up(self, button=wx.MOUSE_BTN_LEFT):
        return self._button(lambda: self.sim.MouseUp(button))

    def press(self, button=wx.MOUSE_BTN_LEFT):
        return self._button(lambda: self.sim.MouseClick(button))

    def press_twice(self, button=wx.MOUSE_BTN_LEFT):
        return self._button(lambda: self.sim.MouseDblClick(button))

    def key(self, keycode):
        return lambda: self.sim.Char(keycode)

    def _button(self, action):
        def step():
            action()
            Pointer._last_button = time.monotonic()
        return step

    def play(self, *steps):
        """Run the steps in order, step_ms apart, inside a main loop; re-raise what a step raised."""
        app = wx.GetApp()
        errors = []
        finished = []
        since_click = time.monotonic() - Pointer._last_button
        first_delay = int(max(self.step_ms, (self.click_gap - since_click) * 1000))

        def run(index):
            if finished:
                return
            if index == len(steps):
                finished.append(True)
                app.ExitMainLoop()
                return
            try:
                steps[index]()
            except BaseException as error:  # a failing step must not leave the loop running
                errors.append(error)
                finished.append(True)
                app.ExitMainLoop()
                return
            wx.CallLater(self.step_ms, run, index + 1)

        def watchdog():
            if not finished:
                errors.append(AssertionError("pointer sequence did not finish"))
                finished.append(True)
                app.ExitMainLoop()

        wx.CallLater(first_delay, run, 0)
        guard = wx.CallLater(int(self.timeout * 1000), watchdog)
        app.MainLoop()
        guard.Stop()
        if errors:
            raise errors[0]

    # whole gestures: warp next to the target, onto it, act, let the events arrive
    def move(self, target):
        self.play(self.at(target, 1), self.at(target), lambda: None)

    def click(self, target, button=wx.MOUSE_BTN_LEFT):
        self.play(self.at(target, 1), self.at(target), self.press(button), lambda: None)

    def double_click(self, target, button=wx.MOUSE_BTN_LEFT):
        self.play(self.at(target, 1), self.at(target), self.press_twice(button), lambda: None)

    def right_click(self, target):
        self.click(target, wx.MOUSE_BTN_RIGHT)


def window_at(target):
    """The window under a target's screen point, to check a gesture will land where meant."""
    return wx.FindWindowAtPoint(screen_point(target))


def is_within(window, ancestor):
    while window is not None:
        if window is ancestor:
            return True
        window = window.GetParent()
    return False


# --- hooks ------------------------------------------------------------------

# One call of a hook: the event's class, type and source, whether the event
# was skipped when the base hook returned, what event_details() read from it, and
# what the base hook raised (wx would otherwise print and swallow it).
HookCall = namedtuple("HookCall", "hook event_class event_type source skipped details error")

NOT_HOOKS = reference.NOT_HOOKS


def hooks_of(cls):
    """The handler hooks a form class defines, in its namespace order."""
    return [name for name in vars(cls) if name not in NOT_HOOKS and not name.startswith("__")]


def event_details(event):
    """What identifies an event after dispatch, when the event object itself may be gone."""
    if isinstance(event, wx.grid.GridEvent):
        return {"row": event.GetRow(), "col": event.GetCol()}
    if isinstance(event, wx.MouseEvent):
        return {"pos": tuple(event.GetPosition()), "button": event.GetButton(),
                "wheel": event.GetWheelRotation()}
    if isinstance(event, wx.CommandEvent):
        return {"id": event.GetId(), "int": event.GetInt(), "string": event.GetString()}
    return {"id": event.GetId()}


def recording_subclass(cls, log, hooks=None, call_base=True):
    """A subclass of cls whose hooks append a HookCall to log, running the base hook first when call_base."""
    def override(name):
        def hook(self, event):
            error = None
            if call_base:
                try:
                    getattr(cls, name)(self, event)
                except BaseException as exc:
                    error = exc
            log.append(HookCall(name, type(event), event.GetEventType(), event.GetEventObject(),
                                event.GetSkipped(), event_details(event), error))
        hook.__name__ = name
        return hook

    namespace = {name: override(name) for name in (hooks if hooks is not None else hooks_of(cls))}
    return type("Recording" + cls.__name__, (cls,), namespace)


class EventWitness:
    """Records events of one binder seen by a window (to prove input arrived where a hook did not)."""

    def __init__(self, window, binder):
        self.seen = []
        window.Bind(binder, self._record)

    def _record(self, event):
        self.seen.append(event_details(event))
        event.Skip()


# --- translation and tracebacks -------------------------------------------------

class Translations:
    """A recording stand-in for the module global `_`: it keeps every text and marks what it returns."""

    def __init__(self):
        self.calls = []

    def __call__(self, text):
        self.calls.append(text)
        return self.mark(text)

    @staticmethod
    def mark(text):
        return "<<" + text + ">>"


def traceback_entries(exc, after=None):
    """The entries of exc's traceback; with after=code object, only those below that frame."""
    entries = all_entries(exc.__traceback__)
    if after is not None:
        codes = [code for code, _ in entries]
        entries = entries[codes.index(after) + 1:]
    return [entry for _, entry in entries]


def shown_texts(form):
    """Every text a form shows that a constructor can pass through `_`, in creation order (menus last)."""
    texts = [form.GetTitle()] if isinstance(form, wx.TopLevelWindow) else []

    # Any kind of widget: its label (a text field's is its value, which no constructor translates), and
    # the items of any that has items.
    def walk(window):
        for child in window.GetChildren():
            if isinstance(child, wx.grid.Grid):
                texts.extend(child.GetColLabelValue(col) for col in range(child.GetNumberCols()))
                continue
            if not isinstance(child, wx.TextCtrl):
                texts.append(child.GetLabel())
            if hasattr(child, "GetCount") and hasattr(child, "GetString"):
                texts.extend(child.GetString(i) for i in range(child.GetCount()))
            walk(child)

    def walk_menu(menu):
        for item in menu.GetMenuItems():
            if not item.IsSeparator():
                texts.append(item.GetItemLabel())
            if item.GetSubMenu():
                walk_menu(item.GetSubMenu())

    walk(form)
    if isinstance(getattr(form, "ui_poup_menu", None), wx.Menu):
        walk_menu(form.ui_poup_menu)
    return [text for text in texts if text]
