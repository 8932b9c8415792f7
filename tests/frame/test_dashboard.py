"""BigEventDashBoard construction on the recording stand-in: call order, arguments, globals at use, failures."""
import builtins
import types

import pytest
import wx

import frameutil
import oxb_wxctrls
from frameutil import STANDIN, describe, entries, frames

D = oxb_wxctrls.BigEventDashBoard
FIRST_LINE = D.__init__.__code__.co_firstlineno
DEFAULT_SIZE = D.__init__.__defaults__[2]
BINDER = "wx.grid.EVT_GRID_CELL_LEFT_DCLICK"
HANDLER = "bound BigEventDashBoard.on_show_error_detail of <self>"
CENTER = "wx.ALIGN_CENTER"

# Every record of one construction with `_` recorded (it returns «text»): (body statement, record).
# Records are (func, target, args, kwargs); "#n" is the object made by record n.
SEQUENCE = [
    (1, ("Panel.__init__", "<self>", ("<parent>",), {
        "id": "wx.ID_ANY", "pos": "<DefaultPosition>", "size": "<default size>", "style": "wx.TAB_TRAVERSAL",
        "name": ""})),
    (2, ("BoxSizer", "#2", ("wx.HORIZONTAL",), {})),
    (4, ("ListBox", "#3", ("<self>", "wx.ID_ANY", "<DefaultPosition>", "<DefaultSize>", [],
                           "wx.LB_NEEDED_SB|LB_SINGLE"), {})),
    (5, ("Colour", "#4", (255, 0, 0), {})),
    (5, ("SetForegroundColour", "#3", ("#4",), {})),
    (6, ("Size", "#6", (120, 100), {})),
    (6, ("SetMinSize", "#3", ("#6",), {})),
    (7, ("Add", "#2", ("#3", 0, "wx.ALL|EXPAND", 5), {})),
    (8, ("Size", "#9", (-1, -1), {})),
    (8, ("grid.Grid", "#10", ("<self>", "wx.ID_ANY", "<DefaultPosition>", "#9", 0), {})),
    (9, ("CreateGrid", "#10", (0, 3), {})),
    (10, ("EnableEditing", "#10", ("False",), {})),
    (11, ("EnableGridLines", "#10", ("True",), {})),
    (12, ("EnableDragGridSize", "#10", ("False",), {})),
    (13, ("SetMargins", "#10", (0, 0), {})),
    (14, ("SetColSize", "#10", (0, 70), {})),
    (15, ("SetColSize", "#10", (1, 130), {})),
    (16, ("SetColSize", "#10", (2, 250), {})),
    (17, ("EnableDragColMove", "#10", ("False",), {})),
    (18, ("EnableDragColSize", "#10", ("True",), {})),
    (19, ("_", None, ("级别",), {})),
    (19, ("SetColLabelValue", "#10", (0, "«级别»"), {})),
    (20, ("_", None, ("时间戳",), {})),
    (20, ("SetColLabelValue", "#10", (1, "«时间戳»"), {})),
    (21, ("_", None, ("消息",), {})),
    (21, ("SetColLabelValue", "#10", (2, "«消息»"), {})),
    (22, ("SetColLabelAlignment", "#10", (CENTER, CENTER), {})),
    (23, ("EnableDragRowSize", "#10", ("True",), {})),
    (24, ("SetRowLabelSize", "#10", (30,), {})),
    (25, ("SetRowLabelAlignment", "#10", (CENTER, CENTER), {})),
    (26, ("SetDefaultCellAlignment", "#10", ("wx.ALIGN_LEFT", "wx.ALIGN_TOP"), {})),
    (27, ("Add", "#2", ("#10", 1, "wx.ALL|EXPAND", 5), {})),
    (28, ("SetSizer", "<self>", ("#2",), {})),
    (29, ("Layout", "<self>", (), {})),
    (30, ("Fit", "#2", ("<self>",), {})),
    (31, ("Bind", "#10", (BINDER, HANDLER), {})),
]
STATEMENTS = 31
LIST, GRID = "ui_list_alarm", "ui_grid_error_history"
SETS = {4: LIST, 8: GRID}
READS = {5: LIST, 6: LIST, 7: LIST, **{s: GRID for s in range(9, 28)}, 31: GRID}


def labels(form, parent):
    return {id(form): "<self>", id(parent): "<parent>", id(wx.DefaultPosition): "<DefaultPosition>",
            id(wx.DefaultSize): "<DefaultSize>", id(DEFAULT_SIZE): "<default size>"}


@pytest.fixture
def marked(monkeypatch):
    """The module's `_` replaced by a recorded function that marks its argument."""
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", lambda s: f"«{s}»"))


def test_construction_call_sequence(parent, calls, marked):
    form = D(parent)
    assert describe(calls, labels(form, parent)) == [record for _, record in SEQUENCE]
    assert vars(form)[LIST] is calls[2].result and vars(form)[GRID] is calls[9].result
    assert len({s for s, _ in SEQUENCE} | {3}) == STATEMENTS  # statement 3 makes the list, no call


def test_each_construction_passes_a_new_empty_list_to_the_list_box(parent, calls):
    D(parent)
    D(parent)
    first, second = [c.args[4] for c in calls if c.func == "ListBox"]
    assert type(first) is list and first == [] and second == [] and first is not second


SENTINELS = {name: object() for name in ("id", "pos", "size", "style", "name")}
S = SENTINELS
ARGUMENT_STYLES = {
    "parent only": (lambda p: D(p), {}),
    "all positional": (lambda p: D(p, S["id"], S["pos"], S["size"], S["style"], S["name"]), S),
    "all by keyword, shuffled": (lambda p: D(name=S["name"], style=S["style"], parent=p, size=S["size"],
                                             pos=S["pos"], id=S["id"]), S),
    "mixed": (lambda p: D(p, S["id"], size=S["size"]), {"id": S["id"], "size": S["size"]}),
    "plain values, unchecked": (lambda p: D(p, "seven", None, (3, 4), -1.5, 12), {
        "id": "seven", "pos": None, "size": (3, 4), "style": -1.5, "name": 12}),
}


@pytest.mark.parametrize("style", ARGUMENT_STYLES)
def test_base_initialiser_gets_parent_positionally_and_the_rest_by_keyword(style, parent, calls):
    construct, given = ARGUMENT_STYLES[style]
    form = construct(parent)
    init = calls[0]
    assert (init.func, init.target) == ("Panel.__init__", form)
    assert len(init.args) == 1 and init.args[0] is parent
    assert list(init.kwargs) == ["id", "pos", "size", "style", "name"]
    defaults = dict(zip(init.kwargs, D.__init__.__defaults__))
    assert all(init.kwargs[k] is given.get(k, defaults[k]) for k in init.kwargs)


def test_constructions_without_size_share_the_import_time_size(parent, calls):
    D(parent)
    D(parent, size=None)
    D(parent)
    sizes = [c.kwargs["size"] for c in calls if c.func == "Panel.__init__"]
    assert sizes[0] is DEFAULT_SIZE and sizes[2] is DEFAULT_SIZE and sizes[1] is None
    assert DEFAULT_SIZE is frameutil.IMPORT_CALLS[0].result


def test_constructor_returns_none(parent, calls):
    assert D.__init__(D.__new__(D), parent) is None


def test_widgets_are_stored_then_read_back_from_the_instance_at_each_use(parent, calls, marked):
    log = []

    def watched(name):
        def get(self):
            log.append(("get", name, len(calls)))
            return self.__dict__[name]

        def set(self, value):
            log.append(("set", name, len(calls)))
            self.__dict__[name] = value
        return property(get, set)

    Watched = type("Watched", (D,), {LIST: watched(LIST), GRID: watched(GRID)})
    Watched(parent)
    before = {}  # statement -> records made before it
    for n, (s, _) in enumerate(SEQUENCE):
        before.setdefault(s, n)
    expected = []
    for s in range(1, STATEMENTS + 1):
        if s in READS:
            expected.append(("get", READS[s], before[s]))
        if s in SETS:
            expected.append(("set", SETS[s], max(n + 1 for n, (t, _) in enumerate(SEQUENCE) if t == s)))
    assert log == expected


def test_subclass_override_and_instance_attribute_are_what_gets_bound(parent, calls):
    class Override(D):
        def on_show_error_detail(self, event):
            pass

    class InstanceHandler(D):
        def __init__(self, parent):
            self.on_show_error_detail = handler
            D.__init__(self, parent)

    def handler(event):
        pass

    Override(parent)
    InstanceHandler(parent)
    first, second = [c.args for c in calls if c.func == "Bind"]
    assert first[1].__func__ is Override.on_show_error_detail
    assert second[1] is handler


class LoggedModule(types.ModuleType):
    """A copy of a module that logs every attribute read, to show when globals are used."""

    def __init__(self, original):
        super().__init__(original.__name__)
        vars(self).update(vars(original))
        self.reads = []

    def __getattribute__(self, name):
        if not name.startswith("__") and name != "reads":
            object.__getattribute__(self, "reads").append(name)
        return super().__getattribute__(name)


WX_READS = ["Panel", "BoxSizer", "HORIZONTAL", "ListBox", "ID_ANY", "DefaultPosition", "DefaultSize",
            "LB_NEEDED_SB", "LB_SINGLE", "Colour", "Size", "ALL", "EXPAND", "grid", "ID_ANY", "DefaultPosition",
            "Size", "ALIGN_CENTER", "ALIGN_CENTER", "ALIGN_CENTER", "ALIGN_CENTER", "ALIGN_LEFT", "ALIGN_TOP",
            "ALL", "EXPAND", "grid"]


def test_wx_rebound_after_import_is_used_for_every_name_in_source_order(parent, calls, monkeypatch):
    logged = LoggedModule(wx)
    monkeypatch.setattr(oxb_wxctrls, "wx", logged)
    D(parent)
    assert logged.reads == WX_READS


def test_wx_and_underscore_are_looked_up_at_each_use(parent, calls, monkeypatch):
    """The first `_` call rebinds both globals; later statements must see the new ones."""
    before, after = LoggedModule(wx), LoggedModule(wx)
    monkeypatch.setattr(oxb_wxctrls, "wx", before)

    def first(text):
        oxb_wxctrls.wx = after
        oxb_wxctrls._ = lambda text: "2:" + text
        return "1:" + text

    monkeypatch.setattr(oxb_wxctrls, "_", first)
    D(parent)
    assert [c.args[1] for c in calls if c.func == "SetColLabelValue"] == ["1:级别", "2:时间戳", "2:消息"]
    assert before.reads + after.reads == WX_READS
    assert after.reads[0] == "ALIGN_CENTER"


def test_globals_deleted_from_the_module_are_found_in_builtins(parent, calls, monkeypatch):
    logged = LoggedModule(wx)
    for name, value in [("_", lambda text: "b:" + text), ("wx", logged)]:
        monkeypatch.delattr(oxb_wxctrls, name)
        monkeypatch.setattr(builtins, name, value, raising=False)
    D(parent)
    assert [c.args[1] for c in calls if c.func == "SetColLabelValue"] == ["b:级别", "b:时间戳", "b:消息"]
    assert logged.reads == WX_READS


@pytest.mark.parametrize("name,statement", [("_", 19), ("wx", 1)])
def test_global_found_nowhere_is_a_name_error_at_its_first_use(name, statement, parent, calls, monkeypatch):
    monkeypatch.delattr(oxb_wxctrls, name)
    monkeypatch.delattr(builtins, name, raising=False)
    with pytest.raises(NameError) as info:
        D(parent)
    assert str(info.value) == f"name '{name}' is not defined"
    assert entries(info.value.__traceback__) == [("oxb_wxctrls.BigEventDashBoard.__init__", FIRST_LINE + statement)]
    assert [c.func for c in calls] == [r[0] for s, r in SEQUENCE if s < statement and r[0] != "_"]


@pytest.mark.parametrize("k", range(1, len(SEQUENCE) + 1),
                         ids=[f"{k}-{r[0]}" for k, (_, r) in enumerate(SEQUENCE, 1)])
def test_injected_failure_propagates_unchanged_at_its_statement_and_nothing_is_undone(k, parent, calls, marked):
    statement, record = SEQUENCE[k - 1]
    exc = RuntimeError(f"injected at call {k}")
    wx.fail_at(k, exc)
    with pytest.raises(RuntimeError) as info:
        D(parent)
    assert info.value is exc
    assert len(calls) == k and calls[-1].func == record[0]
    tb = frames(exc.__traceback__)
    assert entries(exc.__traceback__) == [("oxb_wxctrls.BigEventDashBoard.__init__", FIRST_LINE + statement)]
    below = tb[[f[0] for f in tb].index("wxctrls") + 1:]
    assert below and all(f[0].startswith(str(STANDIN)) for f in below)
    form = calls[0].target
    assert (LIST in vars(form)) == (k > 3) and (GRID in vars(form)) == (k > 10)
    if k > 10:
        assert vars(form)[LIST] is calls[2].result and vars(form)[GRID] is calls[9].result
