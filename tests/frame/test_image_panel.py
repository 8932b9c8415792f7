"""ImagePanel construction on the recording stand-in: call order, arguments, globals at use, failures."""
import builtins

import pytest
import wx

import oxb_wxctrls
from frameutil import (DEFAULT_SIZE, DSIZE, POS, SELF, STANDIN, A, Body, H, L, New, Size, T, argument_styles,
                       body_labels, describe, entries, entry_globals, frames, logged_module, mark, overriding_class,
                       strict, watched_class)

P = oxb_wxctrls.ImagePanel
NAME = "oxb_wxctrls.ImagePanel.__init__"
FIRST_LINE = P.__init__.__code__.co_firstlineno
SIZE_DEFAULT = P.__init__.__defaults__[2]

ID, TAB, EMPTY = "wx.ID_ANY", "wx.TAB_TRAVERSAL", ""
ALL_CV = "wx.ALL|ALIGN_CENTER_VERTICAL"
FIELD = "wx.TE_CENTER|TE_READONLY"

ZOOM_MODES = ["适配页面", "适配宽度", "适配高度", "100%", "定制比例"]
ANGLES = ["0°", "顺时针90°", "180°", "逆时针90°", "定制角度"]
CHOICE_LISTS = {"ui_zoom_mode": ("ui_zoom_modeChoices", ZOOM_MODES), "ui_angle": ("ui_angleChoices", ANGLES)}

# The assist bar, in creation order: attribute, class, label or value, size, style, settings,
# proportion, flags, border.  A choice's "label" is its item list.
ASSIST_BAR = [
    ("m_button7", "Button", T("x"), Size(20, -1), 0, [], 0, "wx.ALL", 2),
    ("ui_zoom_mode", "Choice", L("ui_zoom_modeChoices"), Size(-1, -1), 0, [("SetSelection", 0)], 0, ALL_CV, 2),
    ("ui_angle", "Choice", L("ui_angleChoices"), Size(-1, -1), 0, [("SetSelection", 0)], 0, ALL_CV, 2),
    ("m_staticText1", "StaticText", T("X"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_x", "TextCtrl", EMPTY, Size(40, -1), FIELD, [], 0, ALL_CV, 2),
    ("m_staticText2", "StaticText", T("Y"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_y", "TextCtrl", EMPTY, Size(40, -1), FIELD, [], 0, ALL_CV, 2),
    ("m_staticText4", "StaticText", T("宽"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_width", "TextCtrl", EMPTY, Size(40, -1), FIELD, [], 0, ALL_CV, 2),
    ("m_staticText5", "StaticText", T("高"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_height", "TextCtrl", EMPTY, Size(40, -1), FIELD, [], 0, ALL_CV, 2),
    ("m_staticText3", "StaticText", T("RGB"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_rgb", "TextCtrl", EMPTY, Size(90, -1), FIELD, [], 0, ALL_CV, 2),
    ("ui_checkbox_middle_lines", "CheckBox", T("中线"), DSIZE, 0, [("SetValue", True)], 0, ALL_CV, 5),
    ("ui_checkbox_follow_lines", "CheckBox", T("十字跟随"), DSIZE, 0, [], 0, ALL_CV, 5),
    ("ui_button_save_as", "Button", T("另存为"), Size(-1, -1), 0, [], 0, ALL_CV, 2),
    ("ui_button_load", "Button", T("加载"), Size(-1, -1), 0, [], 0, ALL_CV, 2),
]

# The image row: item, class, constructor arguments (None: the sizer itself), added to, proportion, flags, border.
IMAGE_ROW = [
    ("ui_image", "Panel", (SELF, ID, POS, DSIZE, TAB), "bSizer2", 1, "wx.EXPAND|ALL", 0),
    ("ui_scroll_bar_vertical", "ScrollBar", (SELF, ID, POS, DSIZE, "wx.SB_VERTICAL"), "bSizer2", 0, "wx.ALL|EXPAND", 0),
    ("bSizer2", None, None, "bSizer1", 1, "wx.EXPAND", 5),
    ("ui_scroll_bar_horizontal", "ScrollBar", (SELF, ID, POS, DSIZE, "wx.SB_HORIZONTAL"), "bSizer1", 0,
     "wx.ALL|EXPAND", 0),
]

# Hook, binder, source widgets, in binding order.
BINDINGS = [
    ("on_close_assist_bar", "wx.EVT_BUTTON", ["m_button7"]),
    ("on_change_zoom_mode", "wx.EVT_CHOICE", ["ui_zoom_mode"]),
    ("on_change_rotation", "wx.EVT_CHOICE", ["ui_angle"]),
    ("on_show_middle_lines", "wx.EVT_CHECKBOX", ["ui_checkbox_middle_lines"]),
    ("on_show_following_lines", "wx.EVT_CHECKBOX", ["ui_checkbox_follow_lines"]),
    ("on_save_image", "wx.EVT_BUTTON", ["ui_button_save_as"]),
    ("on_load_image", "wx.EVT_BUTTON", ["ui_button_load"]),
    ("on_start_dragging", "wx.EVT_LEFT_DOWN", ["ui_image"]),
    ("on_mouse_motion", "wx.EVT_MOTION", ["ui_image"]),
    ("on_mouse_wheel", "wx.EVT_MOUSEWHEEL", ["ui_image"]),
    ("on_mouse_wheel_scroll", "wx.EVT_MOUSEWHEEL", ["ui_scroll_bar_vertical", "ui_scroll_bar_horizontal"]),
]
HOOKS = [hook for hook, _, _ in BINDINGS]


def body(owner="ImagePanel", tr=mark):
    b = Body(owner, tr)
    b.base("Panel", id=ID, pos=POS, size=DEFAULT_SIZE, style=TAB, name=EMPTY)
    b.local("bSizer1", New("BoxSizer", "wx.VERTICAL"))
    b.attr("ui_panel_assist", New("Panel", SELF, ID, POS, DSIZE, TAB))
    b.local("ui_sizer_assist", New("BoxSizer", "wx.HORIZONTAL"))
    bar = A("ui_panel_assist")
    for attr, cls, label, size, style, settings, *add in ASSIST_BAR:
        if attr in CHOICE_LISTS:
            items_name, items = CHOICE_LISTS[attr]
            b.local(items_name, [T(item) for item in items])
            args = (bar, ID, POS, size, label, style)
        else:
            args = (bar, ID, label, POS, size, style)
        b.widget("ui_sizer_assist", attr, cls, args, settings, add)
    b.call(bar, "SetSizer", L("ui_sizer_assist"))
    b.call(bar, "Layout")
    b.call(L("ui_sizer_assist"), "Fit", bar)
    b.call(L("bSizer1"), "Add", bar, 0, "wx.ALL|EXPAND", 5)
    b.local("bSizer2", New("BoxSizer", "wx.HORIZONTAL"))
    for item, cls, args, sizer, *add in IMAGE_ROW:
        if cls is None:
            b.call(L(sizer), "Add", L(item), *add)
        else:
            b.widget(sizer, item, cls, args, (), add)
    b.call(SELF, "SetSizer", L("bSizer1"))
    b.call(SELF, "Layout")
    b.call(L("bSizer1"), "Fit", SELF)
    for hook, binder, sources in BINDINGS:
        for source in sources:
            b.call(A(source), "Bind", binder, H(hook))
    return b


BODY = body()
RECORDS = BODY.records()
STORED = BODY.stored()


def labels(form, parent, calls):
    return body_labels(form, parent, calls, SIZE_DEFAULT)


@pytest.fixture
def marked(monkeypatch):
    """The module's `_` replaced by a recorded function that marks its argument."""
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", mark))


def test_body_has_one_line_per_statement():
    assert len(BODY.statements) == 75
    assert P.__del__.__code__.co_firstlineno == FIRST_LINE + len(BODY.statements) + 1


def test_construction_call_sequence(parent, calls, marked):
    form = P(parent)
    got, want = describe(calls, labels(form, parent, calls)), [r for _, r in RECORDS]
    assert got == want
    assert strict(got) == strict(want)
    assert list(vars(form)) == list(STORED)
    assert all(vars(form)[attr] is calls[n - 1].result for attr, (_, n) in STORED.items())


@pytest.mark.parametrize("kind", ["base hooks", "subclass overrides"])
def test_each_hook_is_bound_as_a_method_of_the_instance(kind, parent, calls, marked):
    cls = P if kind == "base hooks" else overriding_class(P, HOOKS)
    form = cls(parent)
    assert describe(calls, labels(form, parent, calls)) == [r for _, r in body(cls.__name__).records()]
    handlers = [c.args[1] for c in calls if c.func == "Bind"]
    assert [h.__func__ for h in handlers] == [getattr(cls, hook) for hook, _, sources in BINDINGS for _ in sources]
    assert all(h.__self__ is form for h in handlers)


def test_widgets_are_stored_then_read_back_from_the_instance_at_each_use(parent, calls, marked):
    log = []
    Watched = watched_class(P, list(STORED) + HOOKS, log, calls)
    Watched(parent)
    assert log == BODY.accesses()


@pytest.mark.parametrize("style", argument_styles(P))
def test_base_initialiser_gets_parent_positionally_and_the_rest_by_keyword(style, parent, calls):
    construct, given = argument_styles(P)[style]
    construct(parent)
    init = calls[0]
    assert (init.func, init.args) == ("Panel.__init__", (parent,))
    assert list(init.kwargs) == ["id", "pos", "size", "style", "name"]
    defaults = dict(zip(init.kwargs, P.__init__.__defaults__))
    assert all(init.kwargs[k] is given.get(k, defaults[k]) for k in init.kwargs)


def test_each_construction_builds_its_own_choice_lists(parent, calls):
    P(parent)
    P(parent)
    lists = [c.args[4] for c in calls if c.func == "Choice"]
    assert [type(x) for x in lists] == [list] * 4 and lists == [ZOOM_MODES, ANGLES] * 2
    assert len({id(x) for x in lists}) == 4


def test_globals_rebound_between_constructions_are_used_by_the_later_one(parent, calls, monkeypatch):
    first_wx, second_wx = logged_module(wx), logged_module(wx)
    monkeypatch.setattr(oxb_wxctrls, "wx", first_wx)
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", lambda s: "1:" + s))
    first = P(parent)
    n = len(calls)
    oxb_wxctrls.wx, oxb_wxctrls._ = second_wx, wx.recorded("_", lambda s: "2:" + s)
    second = P(parent)
    one, two = calls[:n], calls[n:]
    assert describe(one, labels(first, parent, one)) == [r for _, r in body(tr=lambda s: "1:" + s).records()]
    assert describe(two, labels(second, parent, two)) == [r for _, r in body(tr=lambda s: "2:" + s).records()]
    assert first_wx.reads and first_wx.reads == second_wx.reads


def test_globals_are_looked_up_at_each_use_within_one_construction(parent, calls, monkeypatch):
    """The first `_` call rebinds both globals; every later use must see the new ones."""
    reference, before, after = logged_module(wx), logged_module(wx), logged_module(wx)
    monkeypatch.setattr(oxb_wxctrls, "wx", reference)
    P(parent)
    wx.reset()
    seen = []

    def first(text):
        oxb_wxctrls.wx, oxb_wxctrls._ = after, wx.recorded("_", lambda s: "2:" + s)
        return "1:" + text

    def tr(text):
        seen.append(text)
        return ("1:" if len(seen) == 1 else "2:") + text

    monkeypatch.setattr(oxb_wxctrls, "wx", before)
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", first))
    form = P(parent)
    assert describe(calls, labels(form, parent, calls)) == [r for _, r in body(tr=tr).records()]
    assert before.reads and after.reads and before.reads + after.reads == reference.reads


@pytest.mark.parametrize("name", ["_", "wx"])
def test_globals_deleted_from_the_module_are_found_in_builtins(name, parent, calls, marked, monkeypatch):
    value = wx.recorded("_", lambda s: "b:" + s) if name == "_" else logged_module(wx)
    monkeypatch.delattr(oxb_wxctrls, name)
    monkeypatch.setattr(builtins, name, value, raising=False)
    form = P(parent)
    expected = body(tr=(lambda s: "b:" + s) if name == "_" else mark)
    assert describe(calls, labels(form, parent, calls)) == [r for _, r in expected.records()]
    if name == "wx":
        assert value.reads


@pytest.mark.parametrize("name", ["_", "wx"])
def test_global_found_nowhere_is_a_name_error_at_its_first_use(name, parent, calls, monkeypatch):
    monkeypatch.delattr(oxb_wxctrls, name)
    monkeypatch.delattr(builtins, name, raising=False)
    first = next(i for i, (_, r) in enumerate(RECORDS) if r[0] == "_") if name == "_" else 0
    statement = RECORDS[first][0] if name == "_" else 1
    form = P.__new__(P)
    with pytest.raises(NameError) as info:
        P.__init__(form, parent)
    assert str(info.value) == f"name '{name}' is not defined"
    assert entries(info.value.__traceback__) == [(NAME, FIRST_LINE + statement)]
    assert describe(calls, labels(form, parent, calls)) == [r for _, r in RECORDS[:first]]


@pytest.mark.parametrize("k", range(1, len(RECORDS) + 1),
                         ids=[f"{k}-{r[0]}" for k, (_, r) in enumerate(RECORDS, 1)])
def test_injected_failure_propagates_unchanged_at_its_statement_and_nothing_is_undone(k, parent, calls, marked):
    statement, record = RECORDS[k - 1]
    exc = RuntimeError(f"injected at call {k}")
    form = P.__new__(P)
    wx.fail_at(k, exc)
    with pytest.raises(RuntimeError) as info:
        P.__init__(form, parent)
    assert info.value is exc
    assert describe(calls[:-1], labels(form, parent, calls)) == [r for _, r in RECORDS[:k - 1]]
    assert calls[-1].func == record[0]
    assert entries(exc.__traceback__) == [(NAME, FIRST_LINE + statement)]
    tb = frames(exc.__traceback__)
    assert tb[0][0] == __file__ and tb[1][0] == "wxctrls"
    assert [g is vars(oxb_wxctrls) for g in entry_globals(exc.__traceback__)] == [True]
    assert tb[2:] and all(f[0].startswith(str(STANDIN)) for f in tb[2:])
    kept = [attr for attr, (s, _) in STORED.items() if s < statement]
    assert list(vars(form)) == kept
    assert all(vars(form)[attr] is calls[STORED[attr][1] - 1].result for attr in kept)


ACCESSES = BODY.statement_accesses()


@pytest.mark.parametrize("j", range(1, len(ACCESSES) + 1),
                         ids=[f"{j}-{op}-{name}" for j, (_, (op, name, _)) in enumerate(ACCESSES, 1)])
def test_failing_attribute_access_propagates_at_its_statement_and_nothing_is_undone(j, parent, calls, marked):
    statement, (op, name, before) = ACCESSES[j - 1]
    exc = LookupError(f"injected at access {j}")
    log = []
    Watched = watched_class(P, list(STORED) + HOOKS, log, calls, fail=(j, exc))
    form = Watched.__new__(Watched)
    with pytest.raises(LookupError) as info:
        P.__init__(form, parent)
    assert info.value is exc and log[-1] == (op, name, before) and len(log) == j
    assert describe(calls, labels(form, parent, calls)) == [r for _, r in RECORDS[:before]]
    assert entries(exc.__traceback__) == [(NAME, FIRST_LINE + statement)]
    kept = [attr for attr, (s, _) in STORED.items() if s < statement]
    assert list(vars(form)) == kept
