"""An application written on the kit's forms: an Image viewer with its tool window, an event dashboard fed by a worker thread, and a language switch that keeps everything as it is.

Run it with an interpreter that has oxb_wxctrls installed (the README's venv):
`~/oxb-venv/bin/python examples/viewer.py`.
"""
from __future__ import annotations

import argparse
import gettext
import threading
import time
from collections.abc import Callable

import wx
import wx.grid
from typing_extensions import override

import oxb_wxctrls_kit
from oxb_wxctrls_kit.language import StrPath

ZOOMS = ["page", "width", "height", "none"]
TURNS = [0, 90, 180, 270]


class AppCatalog(gettext.NullTranslations):
    """The application's own texts in English; a larger application uses gettext.translation(...)."""

    TEXTS = {"查看器": "Viewer", "事件": "Events", "工具窗口": "Tool window", "语言": "Language",
             "旋转": "rotated", "缩放": "zoom"}

    @override
    def gettext(self, message: str) -> str:
        return self.TEXTS.get(message) or super().gettext(message)


def make_picture(width: int = 320, height: int = 200) -> wx.Image:
    image = wx.Image(width, height)
    for x in range(width):
        for y in range(height):
            image.SetRGB(x, y, 255 * x // width, 255 * y // height, 128 if x < width // 2 else 40)
    return image


class Viewer(oxb_wxctrls_kit.Image, hooks="raise"):
    """Shows a picture zoomed and turned as the context menu or the tool window says."""

    def __init__(self, parent: wx.Window, app: Main) -> None:
        super().__init__(parent)
        self.app = app
        self.source = make_picture()
        self.zoom, self.turn, self.middle = "page", 0, True
        self.ui_image.SetBackgroundStyle(wx.BG_STYLE_PAINT)
        self.ui_image.Bind(wx.EVT_PAINT, self.paint)
        self.ui_image.Bind(wx.EVT_SIZE, lambda event: (self.ui_image.Refresh(), event.Skip()))
        self.show_size()

    def picture(self) -> wx.Image:
        image = self.source
        for _ in range(self.turn // 90):
            image = image.Rotate90(True)
        return image

    def scale(self) -> float:
        width, height = self.ui_image.GetClientSize()
        image = self.picture()
        fits = {"page": min(width / image.GetWidth(), height / image.GetHeight()),
                "width": width / image.GetWidth(), "height": height / image.GetHeight(), "none": 1.0}
        return max(fits[self.zoom], 0.01)

    def paint(self, event: wx.PaintEvent) -> None:
        dc = wx.AutoBufferedPaintDC(self.ui_image)
        dc.SetBackground(wx.Brush(wx.Colour(70, 70, 70)))
        dc.Clear()
        image, scale = self.picture(), self.scale()
        shown = image.Scale(max(round(image.GetWidth() * scale), 1), max(round(image.GetHeight() * scale), 1))
        dc.DrawBitmap(wx.Bitmap(shown), 0, 0)
        if self.middle:
            dc.SetPen(wx.Pen(wx.Colour(255, 255, 0)))
            dc.DrawLine(shown.GetWidth() // 2, 0, shown.GetWidth() // 2, shown.GetHeight())
            dc.DrawLine(0, shown.GetHeight() // 2, shown.GetWidth(), shown.GetHeight() // 2)

    def show_size(self) -> None:
        image = self.picture()
        for fields in self.app.read_outs(self):
            fields.ui_width.ChangeValue(str(image.GetWidth()))
            fields.ui_height.ChangeValue(str(image.GetHeight()))

    def set(self, zoom: str | None = None, turn: int | None = None, middle: bool | None = None) -> None:
        self.zoom = self.zoom if zoom is None else zoom
        self.turn = self.turn if turn is None else turn
        self.middle = self.middle if middle is None else middle
        self.show_size()
        self.app.settings_changed()
        self.ui_image.Refresh()

    @override
    def on_mouse_motion(self, event: wx.MouseEvent) -> None:
        x, y = (round(value / self.scale()) for value in event.GetPosition())
        image = self.picture()
        inside = 0 <= x < image.GetWidth() and 0 <= y < image.GetHeight()
        rgb = "%d,%d,%d" % (image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) if inside else ""
        for fields in self.app.read_outs(self):
            fields.ui_x.ChangeValue(str(x) if inside else "")
            fields.ui_y.ChangeValue(str(y) if inside else "")
            fields.ui_rgb.ChangeValue(rgb)
        event.Skip()

    @override
    def on_mouse_right_down(self, event: wx.MouseEvent) -> None:
        self.PopupMenu(self.ui_poup_menu, self.ScreenToClient(self.ui_image.ClientToScreen(event.GetPosition())))

    @override
    def on_zoom_fit_page(self, event: wx.CommandEvent) -> None:
        self.set(zoom="page")

    @override
    def on_zoom_fit_width(self, event: wx.CommandEvent) -> None:
        self.set(zoom="width")

    @override
    def on_zoom_fit_height(self, event: wx.CommandEvent) -> None:
        self.set(zoom="height")

    @override
    def on_zoom_none(self, event: wx.CommandEvent) -> None:
        self.set(zoom="none")

    @override
    def on_rotation_none(self, event: wx.CommandEvent) -> None:
        self.set(turn=0)

    @override
    def on_rotation_cw90(self, event: wx.CommandEvent) -> None:
        self.set(turn=90)

    @override
    def on_rotation_180(self, event: wx.CommandEvent) -> None:
        self.set(turn=180)

    @override
    def on_rotation_ccw90(self, event: wx.CommandEvent) -> None:
        self.set(turn=270)

    @override
    def on_show_middle_lines(self, event: wx.CommandEvent) -> None:
        self.set(middle=True)

    @override
    def on_hide_middle_lines(self, event: wx.CommandEvent) -> None:
        self.set(middle=False)


class Tools(oxb_wxctrls_kit.ImagePanelAssist, hooks="raise"):
    """The tool window: its choices drive the viewer, its read-outs follow the viewer's."""

    def __init__(self, app: Main) -> None:
        super().__init__(app)
        self.app = app

    @override
    def on_close(self, event: wx.CloseEvent) -> None:
        self.Hide()

    @override
    def on_change_zoom_mode(self, event: wx.CommandEvent) -> None:
        if self.ui_zoom_mode.GetSelection() < len(ZOOMS):
            self.app.viewer.set(zoom=ZOOMS[self.ui_zoom_mode.GetSelection()])

    @override
    def on_change_rotation(self, event: wx.CommandEvent) -> None:
        if self.ui_angle.GetSelection() < len(TURNS):
            self.app.viewer.set(turn=TURNS[self.ui_angle.GetSelection()])

    @override
    def on_show_middle_lines(self, event: wx.CommandEvent) -> None:
        self.app.viewer.set(middle=self.ui_checkbox_middle_lines.GetValue())


class Events(oxb_wxctrls_kit.BigEventDashBoard, hooks="raise"):
    """The event dashboard: a worker thread hands it each event through wx.CallAfter."""

    def __init__(self, parent: wx.Window, app: Main) -> None:
        super().__init__(parent)
        self.app = app

    def add_event(self, level: str, message: str) -> None:
        if not self:
            return  # closed while the event was on its way
        grid = self.ui_grid_error_history
        grid.AppendRows(1)
        row = grid.GetNumberRows() - 1
        for col, text in enumerate([level, time.strftime("%m-%d %H:%M:%S"), message]):
            grid.SetCellValue(row, col, text)
        if level == "错误":
            self.ui_list_alarm.Append(message)

    @override
    def on_show_error_detail(self, event: wx.grid.GridEvent) -> None:
        grid = self.ui_grid_error_history
        self.app.SetStatusText(f"{grid.GetCellValue(event.GetRow(), 0)}: {grid.GetCellValue(event.GetRow(), 2)}")
        event.Skip()


def watch(events: Events, stop: threading.Event, period: float) -> None:
    """Stands for a thread that reads a machine's events: it never touches a window itself."""
    number = 0
    while not stop.wait(period):
        number += 1
        wx.CallAfter(events.add_event, "错误" if number % 3 == 1 else "信息", f"事件 {number}")


class Main(wx.Frame):
    def __init__(self, language: str = "zh", localedir: StrPath | None = None, period: float = 0.2) -> None:
        super().__init__(None, title="oxb_wxctrls viewer", size=(900, 560))
        self.localedir = localedir
        self.catalog: dict[str, gettext.NullTranslations] = {}
        self._ = self.use(language)
        self.tools: Tools | None = None
        self.CreateStatusBar()
        self.root = root = wx.Panel(self)
        strip = wx.BoxSizer(wx.HORIZONTAL)
        self.language_label = wx.StaticText(root, label=self._("语言"))
        strip.Add(self.language_label, 0, wx.ALIGN_CENTER_VERTICAL | wx.ALL, 6)
        self.language_buttons: dict[str, wx.RadioButton] = {}
        for code, name in (("zh", "中文"), ("en", "English")):
            button = wx.RadioButton(root, label=name, style=wx.RB_GROUP if not self.language_buttons else 0)
            button.SetValue(code == language)
            button.Bind(wx.EVT_RADIOBUTTON, lambda event, code=code: self.set_language(code))
            strip.Add(button, 0, wx.ALIGN_CENTER_VERTICAL | wx.ALL, 6)
            self.language_buttons[code] = button
        self.tools_button = wx.Button(root, label=self._("工具窗口"))
        self.tools_button.Bind(wx.EVT_BUTTON, lambda event: self.open_tools())
        strip.Add(self.tools_button, 0, wx.ALL, 4)
        self.notebook = wx.Notebook(root)
        self.viewer = Viewer(self.notebook, self)
        self.events = Events(self.notebook, self)
        self.notebook.AddPage(self.viewer, self._("查看器"))
        self.notebook.AddPage(self.events, self._("事件"))
        sizer = wx.BoxSizer(wx.VERTICAL)
        sizer.Add(strip, 0)
        sizer.Add(self.notebook, 1, wx.EXPAND)
        root.SetSizer(sizer)
        self.stop = threading.Event()
        self.worker = threading.Thread(target=watch, args=(self.events, self.stop, period), daemon=True)
        self.worker.start()
        self.Bind(wx.EVT_CLOSE, self.closing)

    def use(self, language: str) -> Callable[[str], str]:
        app = self.catalog.setdefault(language, AppCatalog() if language == "en" else gettext.NullTranslations())
        return oxb_wxctrls_kit.use_language(language, app=app, localedir=self.localedir).gettext

    def set_language(self, language: str) -> None:
        """Every form and every text of the application's own in the new language; nothing is rebuilt."""
        self._ = self.use(language)
        self.language_label.SetLabel(self._("语言"))
        self.tools_button.SetLabel(self._("工具窗口"))
        self.notebook.SetPageText(0, self._("查看器"))
        self.notebook.SetPageText(1, self._("事件"))
        self.language_buttons[language].SetValue(True)
        self.root.Layout()
        self.settings_changed()

    def read_outs(self, viewer: Viewer) -> list[Viewer | Tools]:
        """The viewer's read-outs and, while it is open, the tool window's."""
        fields: list[Viewer | Tools] = [viewer]
        if self.tools and self.tools.IsShown():
            fields.append(self.tools)
        return fields

    def settings_changed(self) -> None:
        viewer = self.viewer
        self.SetStatusText(f"{self._('缩放')}: {viewer.zoom}, {self._('旋转')} {viewer.turn}°")
        if self.tools:
            self.tools.ui_zoom_mode.SetSelection(ZOOMS.index(viewer.zoom))
            self.tools.ui_angle.SetSelection(TURNS.index(viewer.turn))
            self.tools.ui_checkbox_middle_lines.SetValue(viewer.middle)

    def open_tools(self) -> Tools:
        if self.tools is None:
            self.tools = Tools(self)
        rect = self.GetScreenRect()
        self.tools.Move(rect.GetRight() - self.tools.GetSize().width - 20, rect.GetTop() + 80)
        self.tools.Show()
        self.settings_changed()
        self.viewer.show_size()
        return self.tools

    def closing(self, event: wx.CloseEvent) -> None:
        self.stop.set()
        event.Skip()


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--language", choices=["zh", "en"], default="zh")
    args = parser.parse_args()
    app = wx.App()
    frame = Main(args.language)
    frame.Show()
    app.MainLoop()


if __name__ == "__main__":
    main()
