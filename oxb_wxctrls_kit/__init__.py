"""oxb_wxctrls_kit: what an application of oxb_wxctrls forms needs around them, ready to subclass.

`oxb_wxctrls_kit.Image` (and `BigEventDashBoard`, `ImagePanel`, `ImagePanelAssist`) is the
module's form with the kit's parts mixed in: fixed-width controls widened to their text
(`FittedWidths`), misspelled or instance-set hooks reported (`HookChecks`), labels that follow
`use_language` without a rebuild (`Relabelled`), and, for `Image`, the context menu from the
keyboard (`KeyboardContextMenu`). Subclass it as you would the module's form: the constructor
takes the same arguments and the hooks are the same.
"""
from __future__ import annotations

import oxb_wxctrls

from .hooks import HookChecks, HookError, HookWarning, hooks_of, not_a_hook
from .keyboard import KeyboardContextMenu
from .language import Label, Relabelled, installed_localedir, translations, use_language
from .widths import WIDEST_TEXTS, FittedWidths

__all__ = [
    "BigEventDashBoard", "ImagePanel", "Image", "ImagePanelAssist",
    "FittedWidths", "HookChecks", "KeyboardContextMenu", "Relabelled",
    "HookError", "HookWarning", "Label", "WIDEST_TEXTS",
    "hooks_of", "installed_localedir", "not_a_hook", "translations", "use_language",
]

# In each, the re-labelling wraps the construction itself and the widening follows it: the
# mixins come in this order before the form.


class BigEventDashBoard(HookChecks, FittedWidths, Relabelled, oxb_wxctrls.BigEventDashBoard):
    pass


class ImagePanel(HookChecks, FittedWidths, Relabelled, oxb_wxctrls.ImagePanel):
    pass


class Image(HookChecks, KeyboardContextMenu, FittedWidths, Relabelled, oxb_wxctrls.Image):
    pass


# For the checkers the mixins derive from wx.Window, whose Create wx.Frame's differs from.
class ImagePanelAssist(HookChecks, FittedWidths, Relabelled,  # pyright: ignore[reportIncompatibleMethodOverride]
                       oxb_wxctrls.ImagePanelAssist):
    pass
