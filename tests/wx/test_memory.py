"""Memory in real wxPython: forms built and destroyed many times, hooks called a million times with real events."""
import gc
import weakref

import pytest
import wx

from common import reference
from common.memory import assert_steady, refcounts
from helpers import flush, mouse_event, process

FORMS = list(reference.FORMS)
BUILDS = 40  # constructions in a round


@pytest.mark.parametrize("form", FORMS)
def test_forms_built_and_destroyed_many_times_leave_nothing_behind(form, oxb, frame):
    cls = getattr(oxb, form)
    defaults = list(cls.__init__.__defaults__ or ())
    watched = [frame, cls, cls.__init__, oxb._, *defaults]
    alive = []

    def build():
        gone = []
        for _ in range(BUILDS):
            window = cls(frame)
            gone.append(weakref.ref(window))
            window.Destroy()
            del window
        flush()  # top-level windows are deleted when wx is idle
        gc.collect()
        alive.extend(ref for ref in gone if ref() is not None)

    build()
    gc.collect()
    before = refcounts(watched)
    # about an object lost for every four constructions, or a few hundred bytes of C++ for each
    assert_steady(build, {"blocks": BUILDS // 4, "heap": 4096, "rss": 1 << 20})
    gc.collect()
    assert refcounts(watched) == before
    assert alive == [], "a destroyed form is still alive in Python"
    assert [w for w in frame.GetChildren() if isinstance(w, cls)] == []


MILLION = 1_000_000


def test_a_hook_called_a_million_times_with_a_real_mouse_event_grows_nothing(oxb, frame):
    image = oxb.Image(frame)
    event = mouse_event(wx.EVT_MOTION, image.ui_image, pos=(3, 4))
    calls = [image.on_mouse_motion, oxb.ImagePanel.__new__(oxb.ImagePanel).on_mouse_wheel,
             lambda e: oxb.ImagePanelAssist.on_change_zoom_mode(image, e),
             lambda e: image.on_start_dragging(e)]
    watched = [event, image, oxb.Image.on_mouse_motion]
    per_round = MILLION // 4

    def step(n=per_round):
        for _ in range(n // len(calls)):
            for call in calls:
                call(event)

    step()
    gc.collect()
    before = refcounts(watched)
    assert_steady(step, {"blocks": 4, "heap": 4096, "rss": 1 << 20})  # the four rounds: the million calls
    gc.collect()
    assert refcounts(watched) == before
    assert event.GetSkipped()
    assert_steady(lambda: step(per_round // 20), {"blocks": 4, "traced": 512}, traced=True)
    image.Destroy()


def test_real_dispatch_to_a_bound_hook_many_times_grows_nothing(oxb, frame):
    image = oxb.Image(frame)
    event = mouse_event(wx.EVT_MOTION, image.ui_image, pos=(3, 4))
    watched = [event, image, oxb.Image.on_mouse_motion]

    def step(n=50_000):
        for _ in range(n):
            process(image.ui_image, event)

    step()
    gc.collect()
    before = refcounts(watched)
    assert_steady(step, {"blocks": 4, "heap": 4096, "rss": 1 << 20})
    gc.collect()
    assert refcounts(watched) == before
    image.Destroy()
