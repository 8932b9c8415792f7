"""ImagePanelAssist on the recording stand-in: arguments its constructor refuses (what the body does:
test_form_bodies.py)."""
import pytest

import oxb_wxctrls
from frameutil import entries

F = oxb_wxctrls.ImagePanelAssist
NAME = "oxb_wxctrls.ImagePanelAssist.__init__"
FIRST_LINE = F.__init__.__code__.co_firstlineno


def count(given):
    return f"__init__() takes exactly 2 positional arguments ({given} given)"


ARGUMENT_ERRORS = {
    "no argument": (lambda p: F(), count(1)),
    "a second argument": (lambda p: F(p, 5), count(3)),
    "id keyword": (lambda p: F(p, id=5), "__init__() got an unexpected keyword argument 'id'"),
    "style keyword beside parent by keyword": (lambda p: F(parent=p, style=0),
                                               "__init__() got an unexpected keyword argument 'style'"),
    "only another keyword": (lambda p: F(size=None), count(1)),
    "parent twice": (lambda p: F(p, parent=p), "__init__() got multiple values for keyword argument 'parent'"),
}


@pytest.mark.parametrize("case", ARGUMENT_ERRORS)
def test_argument_error_makes_no_call_at_all(case, parent, calls, marked):
    construct, message = ARGUMENT_ERRORS[case]
    with pytest.raises(TypeError) as info:
        construct(parent)
    assert str(info.value) == message
    assert entries(info.value.__traceback__) == [(NAME, FIRST_LINE)]
    assert calls == []


