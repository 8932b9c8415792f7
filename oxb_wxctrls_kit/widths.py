"""Controls that size themselves: the forms' fixed-width read-outs and buttons widened to their widest text."""
from __future__ import annotations

import re
from collections.abc import Mapping
from typing import TYPE_CHECKING, ClassVar, TypeVar

import wx

from ._layout import FormPart, override, relayout

# The widest text each fixed-width read-out of the forms shows; digits are measured as the
# widest digit of the font in use. A button's widest text is its own label.
WIDEST_TEXTS: Mapping[str, str] = {
    "ui_x": "9999", "ui_y": "9999", "ui_width": "9999", "ui_height": "9999", "ui_rgb": "255,255,255",
}

_FILLER = "M" * 20


def widest_digit(control: wx.Window) -> str:
    return max("0123456789", key=lambda digit: control.GetTextExtent(digit).width)


def needed_width(control: wx.Window, text: str) -> int:
    """The width the toolkit needs to show text whole in control, at the control's font.

    Measured on a new control of the same kind, font and style: GTK adds to a shown entry's
    text size the offset at which it centres its text, so the control itself would overstate it.
    """
    text = re.sub(r"\d", widest_digit(control), text)
    parent, style = control.GetParent(), control.GetWindowStyleFlag()
    if isinstance(control, wx.Button):
        # A button's padding, on a label long enough to pass the toolkit's default button width.
        button = _probe(control, wx.Button(parent, label=_FILLER, style=style))
        try:
            return int(button.GetTextExtent(text).width + button.GetBestSize().width
                       - button.GetTextExtent(_FILLER).width)
        finally:
            button.Destroy()
    entry = _probe(control, wx.TextCtrl(parent, style=style))
    try:
        return int(entry.GetSizeFromTextSize(entry.GetTextExtent(text).width).width)
    finally:
        entry.Destroy()


W = TypeVar("W", bound=wx.Window)


def _probe(control: wx.Window, probe: W) -> W:
    probe.Hide()
    probe.SetFont(control.GetFont())
    return probe


def font_key(control: wx.Window) -> str:
    return str(control.GetFont().GetNativeFontInfoDesc())


class FittedWidths(FormPart):
    """Widens a form's fixed-width controls to what the running toolkit needs for their widest text.

    The forms give their read-outs (`ui_x`, `ui_y`, `ui_width`, `ui_height`: 40 pixels; `ui_rgb`:
    90) and ImagePanel's "x" button (`m_button7`: 20) a fixed width, which GTK 3's padding leaves
    too narrow. After the constructor each such control's minimum width becomes the larger of the
    form's and the one its widest text needs at its font; that is done again when the language
    changes (see `oxb_wxctrls_kit.use_language`) and when a control's font changes (a new system
    font, a new screen resolution, or `SetFont` on the control), which is looked for when the
    application goes idle.
    """

    #: The widest text of each fixed-width text control, by attribute name; override to change.
    widest_texts: ClassVar[Mapping[str, str]] = WIDEST_TEXTS

    if not TYPE_CHECKING:
        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            self._start_fitting()

    def _start_fitting(self) -> None:
        # The fixed widths are those the form set: a control whose constructor was given a width
        # has it as its minimum width.
        self._fixed_widths = {
            name: control.GetMinSize().width for name, control in vars(self).items()
            if isinstance(control, (wx.TextCtrl, wx.Button)) and control.GetMinSize().width > 0}
        self._fitted_fonts: dict[str, str] = {}
        self.fit_widths()
        self.Bind(wx.EVT_IDLE, self._refit_on_font_change)

    def fixed_width_controls(self) -> dict[str, wx.Window]:
        """The controls the form gave a fixed width, by attribute name."""
        return {name: getattr(self, name) for name in self._fixed_widths}

    def widest_text(self, name: str, control: wx.Window) -> str:
        if isinstance(control, wx.Button):
            return str(control.GetLabel())
        return self.widest_texts.get(name, str(control.GetValue()) if isinstance(control, wx.TextCtrl) else "")

    def fit_widths(self) -> bool:
        """Sets each fixed-width control's minimum width for its widest text at its font; whether any changed."""
        changed = False
        for name, control in self.fixed_width_controls().items():
            width = max(self._fixed_widths[name], needed_width(control, self.widest_text(name, control)))
            if width != control.GetMinSize().width:
                control.SetMinSize(wx.Size(width, control.GetMinSize().height))
                changed = True
            self._fitted_fonts[name] = font_key(control)
        return changed

    @override
    def texts_changed(self) -> None:
        """Widens again and lays the form out: called after the kit changed the form's texts."""
        self.fit_widths()
        super().texts_changed()

    def _refit_on_font_change(self, event: wx.IdleEvent) -> None:
        event.Skip()
        controls = self.fixed_width_controls()
        if any(font_key(control) != self._fitted_fonts.get(name) for name, control in controls.items()):
            if self.fit_widths():
                relayout(self, fonts_changed=True)
