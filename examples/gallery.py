"""oxb_wxctrls gallery: every form in one window, used through subclasses that override its hooks, in Chinese or English."""

import argparse
import ctypes
import functools
import gettext
import math
import os
import sys
import threading
import time
import traceback

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The build that `scripts/gallery` makes, unless the test suites point elsewhere, and the kit beside it.
sys.path.insert(0, os.environ.get("OXB_BUILD_DIR") or os.path.join(ROOT, "build", "py311"))
sys.path.insert(1, ROOT)

import wx  # noqa: E402
import wx.grid  # noqa: E402

import oxb_wxctrls  # noqa: E402
import oxb_wxctrls_kit  # noqa: E402
from forms import FORMS  # noqa: E402  (examples/forms.py: the module's forms)

LANGUAGES = {"zh": "中文", "en": "English"}

# Short enough for the form's alarm list, which keeps its fixed 120-pixel width.
ALARMS = {
    "zh": ["A101 主轴过热", "A204 液位过低", "A310 急停按下", "A412 气压不足", "A523 门未关闭"],
    "en": ["A101 Spindle hot", "A204 Coolant low", "A310 E-stop", "A412 Air low", "A523 Door open"],
}

# Level, timestamp, message: kept short enough for the form's fixed column widths.
ERRORS = {
    "zh": [
        ("错误", "05-12 08:15:02", "伺服驱动器过流 (轴 2)"),
        ("警告", "05-12 08:17:45", "冷却液液位低于 20%"),
        ("信息", "05-12 08:20:10", "操作员 张伟 登录"),
        ("错误", "05-12 08:31:57", "急停按钮按下"),
        ("警告", "05-12 08:42:03", "主轴温度 78 °C"),
        ("信息", "05-12 09:00:00", "自动备份完成"),
        ("错误", "05-12 09:12:26", "通信超时: PLC-01"),
    ],
    "en": [
        ("Error", "05-12 08:15:02", "Servo drive overcurrent (axis 2)"),
        ("Warning", "05-12 08:17:45", "Coolant level below 20%"),
        ("Info", "05-12 08:20:10", "Operator Zhang Wei logged in"),
        ("Error", "05-12 08:31:57", "Emergency stop pressed"),
        ("Warning", "05-12 08:42:03", "Spindle at 78 °C"),
        ("Info", "05-12 09:00:00", "Automatic backup done"),
        ("Error", "05-12 09:12:26", "Timeout talking to PLC-01"),
    ],
}
LEVEL_COLOURS = {"错误": wx.Colour(200, 0, 0), "警告": wx.Colour(190, 110, 0),
                 "Error": wx.Colour(200, 0, 0), "Warning": wx.Colour(190, 110, 0)}

ZOOM_FIT_PAGE, ZOOM_FIT_WIDTH, ZOOM_FIT_HEIGHT, ZOOM_NONE, ZOOM_CUSTOM = range(5)
ROTATION_NONE, ROTATION_CW90, ROTATION_180, ROTATION_CCW90, ROTATION_CUSTOM = range(5)


def find_catalog():
    """The English catalog that goes with the imported module: the build's po/ output, or the installed copy."""
    here = os.path.dirname(os.path.abspath(oxb_wxctrls.__file__))
    for path in (os.path.join(here, "po", "oxb_wxctrls.mo"),
                 os.path.join(here, "oxb_wxctrls-locale", "en", "LC_MESSAGES", "oxb_wxctrls.mo")):
        if os.path.isfile(path):
            return path
    sys.exit(f"gallery: no English catalog beside {oxb_wxctrls.__file__}; "
             "`bash scripts/build /usr/bin/python3 build/py311` compiles it")


def translator(language):
    """What oxb_wxctrls._ is bound to for a language: the labels as they are, or the English catalog."""
    if language == "zh":
        return gettext.gettext
    with open(find_catalog(), "rb") as catalog:
        return gettext.GNUTranslations(catalog).gettext


def label(text):
    """One of the forms' labels in the language the forms are built in, for the gallery's own messages."""
    return oxb_wxctrls._(text)


def hook(fn):
    """Marks an override of a form hook, so that the status bar names the hook whenever it fires."""

    @functools.wraps(fn)
    def run(self, event):
        self.gallery.report(f"hook: {form_name(self)}.{fn.__name__}")
        return fn(self, event)

    return run


def form_name(obj):
    return next(c.__name__ for c in type(obj).__mro__ if c.__module__ == "oxb_wxctrls")


def make_test_image(width=480, height=320):
    """A picture whose orientation is obvious at a glance: gradients, a checker board and labels."""
    bmp = wx.Bitmap(width, height, 24)
    dc = wx.MemoryDC(bmp)
    half = height // 2
    dc.GradientFillLinear(wx.Rect(0, 0, width, half), wx.Colour(220, 40, 40), wx.Colour(40, 60, 220), wx.EAST)
    dc.GradientFillLinear(wx.Rect(width // 2, half, width - width // 2, height - half),
                          wx.Colour(250, 220, 40), wx.Colour(30, 160, 70), wx.SOUTH)
    cell = 20
    dc.SetPen(wx.TRANSPARENT_PEN)
    for row in range(half // cell):
        for col in range(width // 2 // cell):
            dc.SetBrush(wx.WHITE_BRUSH if (row + col) % 2 else wx.BLACK_BRUSH)
            dc.DrawRectangle(col * cell, half + row * cell, cell, cell)
    dc.SetFont(wx.Font(wx.FontInfo(16).Bold()))
    label = "↑ 上 (top)"
    tw, th = dc.GetTextExtent(label)
    dc.SetBrush(wx.Brush(wx.Colour(255, 255, 255)))
    dc.DrawRoundedRectangle((width - tw) // 2 - 8, 10, tw + 16, th + 8, 6)
    dc.SetTextForeground(wx.Colour(20, 20, 20))
    dc.DrawText(label, (width - tw) // 2, 14)
    dc.SetFont(wx.Font(wx.FontInfo(12)))
    caption = f"oxb_wxctrls 测试图 {width}×{height}"
    tw, th = dc.GetTextExtent(caption)
    dc.SetTextForeground(wx.WHITE)
    dc.DrawText(caption, (width - tw) // 2, half - th - 12)
    dc.SelectObject(wx.NullBitmap)
    return bmp.ConvertToImage()


class ImageView:
    """Draws an image into one form's ui_image and keeps its scroll bars and pointer read-outs in step."""

    BACKGROUND = wx.Colour(70, 70, 70)

    def __init__(self, window, hbar, vbar):
        self.window, self.hbar, self.vbar = window, hbar, vbar
        self.source = make_test_image()
        self.zoom = ZOOM_FIT_PAGE
        self.rotation = ROTATION_NONE
        self.custom_rate = 100
        self.custom_angle = 0.0
        self.middle = True
        self.following = False
        self.colours = {"middle": wx.SystemSettings.GetColour(wx.SYS_COLOUR_HIGHLIGHT),
                        "follow": wx.Colour(0, 255, 0)}
        self.pointer = None
        self.offset = [0, 0]
        self.drag = None
        self._rotated = None
        self._scaled = None
        window.SetBackgroundStyle(wx.BG_STYLE_PAINT)
        # The forms bind no paint, size or scroll events: those are the application's to handle.
        window.Bind(wx.EVT_PAINT, self.on_paint)
        window.Bind(wx.EVT_SIZE, self.on_size)
        window.Bind(wx.EVT_LEFT_UP, self.end_drag)
        window.Bind(wx.EVT_LEAVE_WINDOW, self.on_leave)
        hbar.Bind(wx.EVT_SCROLL, self.on_scroll)
        vbar.Bind(wx.EVT_SCROLL, self.on_scroll)

    # --- settings -------------------------------------------------------------------------------

    def set(self, **settings):
        for name, value in settings.items():
            setattr(self, name, value)
        self.refresh()

    def set_source(self, image):
        self.source = image
        self._rotated = self._scaled = None
        self.offset = [0, 0]
        self.refresh()

    def image(self):
        key = (self.rotation, self.custom_angle if self.rotation == ROTATION_CUSTOM else None)
        if self._rotated is None or self._rotated[0] != key:
            img = self.source
            if self.rotation == ROTATION_CW90:
                img = img.Rotate90(True)
            elif self.rotation == ROTATION_180:
                img = img.Rotate180()
            elif self.rotation == ROTATION_CCW90:
                img = img.Rotate90(False)
            elif self.rotation == ROTATION_CUSTOM and self.custom_angle % 360:
                # wx.Image.Rotate turns anticlockwise for positive angles; the angle here is clockwise.
                # With an alpha channel the corners it adds stay transparent instead of black.
                img = img.Copy()
                if not img.HasAlpha():
                    img.InitAlpha()
                centre = wx.Point(img.GetWidth() // 2, img.GetHeight() // 2)
                img = img.Rotate(-math.radians(self.custom_angle), centre, True)
            self._rotated = (key, img)
            self._scaled = None
        return self._rotated[1]

    def size(self):
        img = self.image()
        return img.GetWidth(), img.GetHeight()

    # --- geometry ---------------------------------------------------------------------------------

    def scale(self, cw, ch):
        iw, ih = self.size()
        return {ZOOM_FIT_PAGE: min(cw / iw, ch / ih), ZOOM_FIT_WIDTH: cw / iw, ZOOM_FIT_HEIGHT: ch / ih,
                ZOOM_NONE: 1.0}.get(self.zoom, self.custom_rate / 100)

    def geometry(self, size=None):
        """Scale and the window position of the image's top-left pixel; a smaller image is centred."""
        cw, ch = size or self.window.GetClientSize()
        cw, ch = max(cw, 1), max(ch, 1)
        iw, ih = self.size()
        s = self.scale(cw, ch)
        zw, zh = round(iw * s), round(ih * s)
        self.offset = [min(max(self.offset[0], 0), max(zw - cw, 0)), min(max(self.offset[1], 0), max(zh - ch, 0))]
        x0 = (cw - zw) // 2 if zw <= cw else -self.offset[0]
        y0 = (ch - zh) // 2 if zh <= ch else -self.offset[1]
        return s, x0, y0, zw, zh, cw, ch

    def pixel_at(self, pos):
        s, x0, y0, *_ = self.geometry()
        img = self.image()
        x, y = math.floor((pos[0] - x0) / s), math.floor((pos[1] - y0) / s)
        if 0 <= x < img.GetWidth() and 0 <= y < img.GetHeight() and not (img.HasAlpha() and img.IsTransparent(x, y)):
            return x, y, (img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y))
        return None

    def refresh(self):
        s, x0, y0, zw, zh, cw, ch = self.geometry()
        self.hbar.SetScrollbar(self.offset[0], cw, max(zw, cw), cw)
        self.vbar.SetScrollbar(self.offset[1], ch, max(zh, ch), ch)
        self.window.Refresh()

    def scroll_by(self, dx, dy):
        self.offset[0] += dx
        self.offset[1] += dy
        self.refresh()

    # --- events the gallery binds itself ----------------------------------------------------------

    def on_size(self, event):
        self.refresh()
        event.Skip()

    def on_scroll(self, event):
        index = 0 if event.GetOrientation() == wx.HORIZONTAL else 1
        self.offset[index] = event.GetPosition()
        self.window.Refresh()

    def on_leave(self, event):
        self.pointer = None
        if self.following:
            self.window.Refresh()
        event.Skip()

    def start_drag(self, pos):
        self.drag = (pos, list(self.offset))

    def end_drag(self, event):
        self.drag = None
        event.Skip()

    def pointer_moved(self, event):
        """Follows the pointer (and a drag in progress); returns what lies under it, or None."""
        pos = event.GetPosition()
        self.pointer = pos
        if self.drag and event.LeftIsDown():
            start, offset = self.drag
            self.offset = [offset[0] - (pos.x - start.x), offset[1] - (pos.y - start.y)]
            self.refresh()
        elif self.following:
            self.window.Refresh()
        return self.pixel_at(pos)

    # --- drawing ------------------------------------------------------------------------------

    def on_paint(self, event):
        dc = wx.AutoBufferedPaintDC(self.window)
        self.draw(dc, self.window.GetClientSize())

    def draw(self, dc, size):
        dc.SetBackground(wx.Brush(self.BACKGROUND))
        dc.Clear()
        s, x0, y0, zw, zh, cw, ch = self.geometry(size)
        img = self.image()
        # Scale only the visible part: a 1000 % zoom of the whole picture would be far too big.
        ix0, iy0 = max(0, math.floor(-x0 / s)), max(0, math.floor(-y0 / s))
        ix1 = min(img.GetWidth(), math.ceil((cw - x0) / s))
        iy1 = min(img.GetHeight(), math.ceil((ch - y0) / s))
        if ix1 > ix0 and iy1 > iy0:
            left, top = round(ix0 * s), round(iy0 * s)
            key = (self._rotated[0], ix0, iy0, ix1, iy1, s)
            if self._scaled is None or self._scaled[0] != key:
                part = img.GetSubImage(wx.Rect(ix0, iy0, ix1 - ix0, iy1 - iy0))
                quality = wx.IMAGE_QUALITY_HIGH if s < 1 else wx.IMAGE_QUALITY_NORMAL
                part = part.Scale(max(round(ix1 * s) - left, 1), max(round(iy1 * s) - top, 1), quality)
                self._scaled = (key, wx.Bitmap(part))
            dc.DrawBitmap(self._scaled[1], x0 + left, y0 + top)
        if self.middle:
            dc.SetPen(wx.Pen(self.colours["middle"], 1))
            cx, cy = x0 + zw // 2, y0 + zh // 2
            dc.DrawLine(cx, max(y0, 0), cx, min(y0 + zh, ch))
            dc.DrawLine(max(x0, 0), cy, min(x0 + zw, cw), cy)
        if self.following and self.pointer is not None:
            dc.SetPen(wx.Pen(self.colours["follow"], 1, wx.PENSTYLE_SHORT_DASH))
            dc.DrawLine(self.pointer.x, 0, self.pointer.x, ch)
            dc.DrawLine(0, self.pointer.y, cw, self.pointer.y)

    def render(self):
        """The current view as the user sees it, for saving."""
        size = self.window.GetClientSize()
        bmp = wx.Bitmap(max(size.width, 1), max(size.height, 1), 24)
        dc = wx.MemoryDC(bmp)
        self.draw(dc, size)
        dc.SelectObject(wx.NullBitmap)
        return bmp.ConvertToImage()


def show_readout(fields, view):
    """Writes the pointer's position and pixel colour and the image size into a form's read-only fields."""
    found = view.pixel_at(view.pointer) if view.pointer else None
    x, y, rgb = (found[0], found[1], "%d,%d,%d" % found[2]) if found else ("", "", "")
    width, height = view.size()
    for name, value in (("ui_x", x), ("ui_y", y), ("ui_rgb", rgb), ("ui_width", width), ("ui_height", height)):
        getattr(fields, name).ChangeValue(str(value))


class GalleryDashboard(oxb_wxctrls_kit.BigEventDashBoard):
    """The event dashboard with some alarms and an error history."""

    def __init__(self, parent, gallery):
        super().__init__(parent)
        self.gallery = gallery
        self.ui_list_alarm.Set(ALARMS[gallery.language])
        errors = ERRORS[gallery.language]
        grid = self.ui_grid_error_history
        grid.AppendRows(len(errors))
        for row, values in enumerate(errors):
            for col, value in enumerate(values):
                grid.SetCellValue(row, col, value)
            if values[0] in LEVEL_COLOURS:
                grid.SetCellTextColour(row, 0, LEVEL_COLOURS[values[0]])
        self.Layout()

    @hook
    def on_show_error_detail(self, event):
        grid = self.ui_grid_error_history
        row = event.GetRow()
        level, stamp, message = (grid.GetCellValue(row, col) for col in range(3))
        fields = [(label("级别"), level), (label("时间戳"), stamp), (label("消息"), message)]
        self.gallery.detail(f"row {row + 1}: " + ", ".join(f"{name} {value}" for name, value in fields))
        if self.gallery.interactive:
            wx.MessageBox("\n".join(f"{name}: {value}" for name, value in fields), f"row {row + 1}",
                          wx.OK | wx.ICON_INFORMATION, self)
        event.Skip()


class GalleryImagePanel(oxb_wxctrls_kit.ImagePanel):
    """An image viewer on ImagePanel; its display settings are shared with the ImagePanelAssist window."""

    def __init__(self, parent, gallery):
        super().__init__(parent)
        self.gallery = gallery
        self.view = ImageView(self.ui_image, self.ui_scroll_bar_horizontal, self.ui_scroll_bar_vertical)
        self.update_readouts()

    def mirrors(self):
        """This panel and, while there is one, the assist window: both show the same settings and read-outs."""
        return [self] + ([self.gallery.assist] if self.gallery.assist else [])

    def update_readouts(self):
        for fields in self.mirrors():
            show_readout(fields, self.view)

    # Settings changed here or in the assist window go through these, so both show the same.

    def set_zoom(self, index):
        if self.gallery.assist:
            self.view.custom_rate = self.gallery.assist.ui_zoom_rate.GetValue()
        self.view.set(zoom=index)
        for w in self.mirrors():
            w.ui_zoom_mode.SetSelection(index)
        self.update_readouts()
        self.gallery.detail(self.ui_zoom_mode.GetString(index))

    def set_rotation(self, index):
        if self.gallery.assist:
            self.view.custom_angle = self.gallery.assist.ui_angle_degree.GetValue()
        self.view.set(rotation=index)
        for w in self.mirrors():
            w.ui_angle.SetSelection(index)
        self.update_readouts()
        self.gallery.detail(self.ui_angle.GetString(index))

    def set_lines(self, middle=None, following=None):
        if middle is not None:
            self.view.set(middle=middle)
        if following is not None:
            self.view.set(following=following)
        for w in self.mirrors():
            w.ui_checkbox_middle_lines.SetValue(self.view.middle)
            w.ui_checkbox_follow_lines.SetValue(self.view.following)
        self.gallery.detail(f"{label('中线')} {'on' if self.view.middle else 'off'}, "
                            f"{label('十字跟随')} {'on' if self.view.following else 'off'}")

    @hook
    def on_close_assist_bar(self, event):
        self.ui_panel_assist.Hide()
        self.Layout()
        self.gallery.detail("assist bar hidden; menu Gallery > Show ImagePanel assist bar brings it back")

    @hook
    def on_change_zoom_mode(self, event):
        self.set_zoom(self.ui_zoom_mode.GetSelection())

    @hook
    def on_change_rotation(self, event):
        self.set_rotation(self.ui_angle.GetSelection())

    @hook
    def on_show_middle_lines(self, event):
        self.set_lines(middle=self.ui_checkbox_middle_lines.GetValue())

    @hook
    def on_show_following_lines(self, event):
        self.set_lines(following=self.ui_checkbox_follow_lines.GetValue())

    @hook
    def on_save_image(self, event):
        self.gallery.save_view(self.view, greyscale=False)

    @hook
    def on_load_image(self, event):
        if self.gallery.load_into(self.view):
            self.update_readouts()

    @hook
    def on_start_dragging(self, event):
        self.view.start_drag(event.GetPosition())
        event.Skip()

    @hook
    def on_mouse_motion(self, event):
        found = self.view.pointer_moved(event)
        self.update_readouts()
        self.gallery.detail(f"X {found[0]}, Y {found[1]}, RGB {found[2]}" if found else "outside the image")
        event.Skip()

    @hook
    def on_mouse_wheel(self, event):
        self.gallery.wheel(self.view, event, vertical=not event.ShiftDown())

    @hook
    def on_mouse_wheel_scroll(self, event):
        self.gallery.wheel(self.view, event, vertical=event.GetEventObject().IsVertical())


class GalleryImage(oxb_wxctrls_kit.Image):
    """An image viewer on Image, driven by its right-click context menu."""

    def __init__(self, parent, gallery):
        super().__init__(parent)
        self.gallery = gallery
        self.view = ImageView(self.ui_image, self.ui_scroll_bar_horizontal, self.ui_scroll_bar_vertical)
        show_readout(self, self.view)

    def chosen(self, event, **settings):
        """Applies a context-menu command and names the item that was chosen."""
        self.view.set(**settings)
        show_readout(self, self.view)
        item = self.ui_poup_menu.FindItemById(event.GetId())
        self.gallery.detail(item.GetItemLabelText() if item else "")

    @hook
    def ImageOnContextMenu(self, event):
        oxb_wxctrls.Image.ImageOnContextMenu(self, event)

    @hook
    def on_mouse_right_down(self, event):
        # The form opens its menu only on its own uncovered area; over the picture is where users click.
        pos = self.ScreenToClient(self.ui_image.ClientToScreen(event.GetPosition()))
        self.PopupMenu(self.ui_poup_menu, pos)

    @hook
    def on_start_dragging(self, event):
        self.view.start_drag(event.GetPosition())
        event.Skip()

    @hook
    def on_mouse_motion(self, event):
        found = self.view.pointer_moved(event)
        show_readout(self, self.view)
        self.gallery.detail(f"X {found[0]}, Y {found[1]}, RGB {found[2]}" if found else "outside the image")
        event.Skip()

    @hook
    def on_mouse_wheel(self, event):
        self.gallery.wheel(self.view, event, vertical=not event.ShiftDown())

    @hook
    def on_mouse_wheel_scroll(self, event):
        self.gallery.wheel(self.view, event, vertical=event.GetEventObject().IsVertical())

    @hook
    def on_zoom_fit_page(self, event):
        self.chosen(event, zoom=ZOOM_FIT_PAGE)

    @hook
    def on_zoom_fit_width(self, event):
        self.chosen(event, zoom=ZOOM_FIT_WIDTH)

    @hook
    def on_zoom_fit_height(self, event):
        self.chosen(event, zoom=ZOOM_FIT_HEIGHT)

    @hook
    def on_zoom_none(self, event):
        self.chosen(event, zoom=ZOOM_NONE)

    @hook
    def on_rotation_none(self, event):
        self.chosen(event, rotation=ROTATION_NONE)

    @hook
    def on_rotation_cw90(self, event):
        self.chosen(event, rotation=ROTATION_CW90)

    @hook
    def on_rotation_180(self, event):
        self.chosen(event, rotation=ROTATION_180)

    @hook
    def on_rotation_ccw90(self, event):
        self.chosen(event, rotation=ROTATION_CCW90)

    @hook
    def on_load_image(self, event):
        if self.gallery.load_into(self.view):
            show_readout(self, self.view)

    @hook
    def on_save_current_view(self, event):
        self.gallery.save_view(self.view, greyscale=False)

    @hook
    def on_save_grayscale(self, event):
        self.gallery.save_view(self.view, greyscale=True)

    @hook
    def on_show_middle_lines(self, event):
        self.chosen(event, middle=True)

    @hook
    def on_hide_middle_lines(self, event):
        self.chosen(event, middle=False)

    @hook
    def on_show_following_lines(self, event):
        self.chosen(event, following=True)

    @hook
    def on_hide_following_lines(self, event):
        self.chosen(event, following=False)


class GalleryAssist(oxb_wxctrls_kit.ImagePanelAssist):
    """The floating settings window, wired to the gallery's ImagePanel."""

    def __init__(self, gallery):
        super().__init__(gallery)
        self.gallery = gallery
        # The form has no hooks for these three; the gallery listens to them itself.
        self.ui_checkbox_follow_lines.Bind(wx.EVT_CHECKBOX, self.follow_lines_toggled)
        self.ui_zoom_rate.Bind(wx.EVT_SPINCTRL, self.custom_value_changed)
        self.ui_angle_degree.Bind(wx.EVT_SPINCTRLDOUBLE, self.custom_value_changed)

    @property
    def panel(self):
        return self.gallery.image_panel

    def attach(self):
        """Takes over the ImagePanel's current settings, read-outs and line colours."""
        panel = self.panel
        if not panel:
            return
        self.ui_zoom_mode.SetSelection(panel.view.zoom)
        self.ui_angle.SetSelection(panel.view.rotation)
        self.ui_checkbox_middle_lines.SetValue(panel.view.middle)
        self.ui_checkbox_follow_lines.SetValue(panel.view.following)
        for name in ("ui_x", "ui_y", "ui_width", "ui_height", "ui_rgb"):
            getattr(self, name).ChangeValue(getattr(panel, name).GetValue())
        self.ui_button_middle_line_color.SetBackgroundColour(panel.view.colours["middle"])
        self.ui_button_follow_line_color.SetBackgroundColour(panel.view.colours["follow"])

    def follow_lines_toggled(self, event):
        self.gallery.report("no hook, gallery binding: ui_checkbox_follow_lines")
        if self.panel:
            self.panel.set_lines(following=self.ui_checkbox_follow_lines.GetValue())

    def custom_value_changed(self, event):
        self.gallery.report("no hook, gallery binding: ui_zoom_rate / ui_angle_degree")
        if self.panel:
            self.panel.view.set(custom_rate=self.ui_zoom_rate.GetValue(),
                                custom_angle=self.ui_angle_degree.GetValue())
            self.panel.update_readouts()

    @hook
    def on_close(self, event):
        # Hidden rather than destroyed, so that the gallery can open it again.
        self.Hide()

    @hook
    def on_change_zoom_mode(self, event):
        if self.panel:
            self.panel.set_zoom(self.ui_zoom_mode.GetSelection())

    @hook
    def on_change_rotation(self, event):
        if self.panel:
            self.panel.set_rotation(self.ui_angle.GetSelection())

    @hook
    def on_show_middle_lines(self, event):
        if self.panel:
            self.panel.set_lines(middle=self.ui_checkbox_middle_lines.GetValue())

    @hook
    def on_select_line_color(self, event):
        middle = event.GetId() == self.ui_button_middle_line_color.GetId()
        swatch = self.ui_button_middle_line_color if middle else self.ui_button_follow_line_color
        which = "middle" if middle else "follow"
        lines = label("中线") if middle else label("跟随线")
        self.gallery.detail(f"{lines} colour swatch")
        if not self.gallery.interactive:
            return
        data = wx.ColourData()
        data.SetColour(swatch.GetBackgroundColour())
        with wx.ColourDialog(self, data) as dialog:
            if dialog.ShowModal() != wx.ID_OK:
                return
            colour = dialog.GetColourData().GetColour()
        swatch.SetBackgroundColour(colour)
        swatch.Refresh()
        if self.panel:
            self.panel.view.colours[which] = colour
            self.panel.view.refresh()
        self.gallery.detail(f"{lines} colour {colour.GetAsString(wx.C2S_HTML_SYNTAX)}")

    @hook
    def on_load_image(self, event):
        if self.panel and self.gallery.load_into(self.panel.view):
            self.panel.update_readouts()

    @hook
    def on_save_image(self, event):
        if self.panel:
            self.gallery.save_view(self.panel.view, greyscale=False)


# The forms the gallery shows on pages of their own, driven through their subclasses above.
OWN_PAGES = ("BigEventDashBoard", "ImagePanel", "Image", "ImagePanelAssist")


def plain_forms():
    """The panel forms without a page of their own, each shown as it is built."""
    return [name for name, base in FORMS.items() if base == "Panel" and name not in OWN_PAGES]


def shot_stem(name):
    """A form's class name as the stem of its screenshots: StatusStrip -> status_strip."""
    return "".join("_" + c.lower() if c.isupper() and i else c.lower() for i, c in enumerate(name))


class Gallery(wx.Frame):
    """The main window: one notebook page per form, a language switch, and a status bar naming the hook that fired last."""

    def __init__(self, interactive, language="zh"):
        # Wide enough for the ImagePanel's one-row assist bar in English, whose labels are longer.
        screen = wx.Display(0).GetClientArea()
        wx.Frame.__init__(self, None, title="oxb_wxctrls gallery",
                          size=(min(1240, screen.width), min(720, screen.height)))
        self.interactive = interactive
        self.language = language
        self.assist = self.dashboard = self.image_panel = self.image = None
        self.CreateStatusBar(2)
        self.SetStatusWidths([-2, -3])
        self.SetStatusText("hook: none has fired yet", 0)
        root = wx.Panel(self)
        strip = wx.BoxSizer(wx.HORIZONTAL)
        strip.Add(wx.StaticText(root, label="Labels (oxb_wxctrls._):"), 0, wx.ALIGN_CENTER_VERTICAL | wx.ALL, 6)
        self.language_buttons = {}
        for code, name in LANGUAGES.items():
            button = wx.RadioButton(root, label=name, style=0 if self.language_buttons else wx.RB_GROUP)
            button.SetValue(code == language)
            button.Bind(wx.EVT_RADIOBUTTON, lambda event, code=code: self.set_language(code))
            strip.Add(button, 0, wx.ALIGN_CENTER_VERTICAL | wx.ALL, 6)
            self.language_buttons[code] = button
        self.notebook = wx.Notebook(root)
        sizer = wx.BoxSizer(wx.VERTICAL)
        sizer.Add(strip, 0)
        sizer.Add(self.notebook, 1, wx.EXPAND)
        root.SetSizer(sizer)
        self.build_forms()
        self.make_menu()
        self.notebook.Bind(wx.EVT_NOTEBOOK_PAGE_CHANGED, self.on_page_changed)

    def on_page_changed(self, event):
        # Keyboard focus would land in the first read-only field; the picture is where it is useful.
        form = {1: self.image_panel, 2: self.image}.get(event.GetSelection())
        if form:
            form.ui_image.SetFocus()
        event.Skip()

    # --- pages ----------------------------------------------------------------------------------

    def set_language(self, language):
        if language == self.language:
            return
        self.language = language
        self.language_buttons[language].SetValue(True)
        oxb_wxctrls._ = translator(language)
        for form in (self.dashboard, self.image_panel, self.image, self.assist):
            form.relabel()
        self.report(f"language: {LANGUAGES[language]}", "oxb_wxctrls._ rebound, every form re-labelled in place")

    def build_forms(self):
        """Builds every form with oxb_wxctrls._ speaking the gallery's language."""
        oxb_wxctrls._ = translator(self.language)
        self.dashboard = self.add_page("BigEventDashBoard", lambda page: GalleryDashboard(page, self))
        self.image_panel = self.add_page("ImagePanel", lambda page: GalleryImagePanel(page, self))
        self.image = self.add_page("Image", lambda page: GalleryImage(page, self))
        self.add_assist_page()
        # A panel form the gallery has no page of its own for gets a plain one.
        self.plain_pages = {name: self.add_page(name, lambda page, name=name: getattr(oxb_wxctrls, name)(page))
                            for name in plain_forms()}

    def add_page(self, name, make):
        page = wx.Panel(self.notebook)
        sizer = wx.BoxSizer(wx.VERTICAL)
        form = make(page)
        sizer.Add(form, 1, wx.EXPAND)
        page.SetSizer(sizer)
        self.notebook.AddPage(page, name)
        return form

    def add_assist_page(self):
        page = wx.Panel(self.notebook)
        sizer = wx.BoxSizer(wx.VERTICAL)
        self.assist = GalleryAssist(self)
        self.assist.Hide()
        text = wx.StaticText(page, label="ImagePanelAssist is a floating tool window over this one.\n"
                                         "Its zoom mode, rotation, middle lines and line colours drive the "
                                         "ImagePanel page,\nand it mirrors that page's pointer read-outs.",
                             style=wx.ALIGN_CENTRE_HORIZONTAL)
        button = wx.Button(page, label="Open ImagePanelAssist")
        button.Bind(wx.EVT_BUTTON, lambda event: self.open_assist())
        sizer.AddStretchSpacer()
        sizer.Add(text, 0, wx.ALIGN_CENTER | wx.ALL, 10)
        sizer.Add(button, 0, wx.ALIGN_CENTER | wx.ALL, 10)
        sizer.AddStretchSpacer()
        page.SetSizer(sizer)
        self.notebook.AddPage(page, "ImagePanelAssist")

    def open_assist(self):
        self.assist.attach()
        frame = self.GetScreenRect()
        size = self.assist.GetSize()
        self.assist.Move(frame.GetRight() - size.width - 30, frame.GetTop() + 90)
        self.assist.Show()
        self.assist.Raise()

    def make_menu(self):
        menu = wx.Menu()
        actions = [("Open ImagePanelAssist", self.open_assist),
                   ("Show ImagePanel assist bar", self.show_assist_bar),
                   (None, None)]
        actions += [(f"Labels in {name}", lambda code=code: self.set_language(code)) for code, name in LANGUAGES.items()]
        actions += [(None, None), ("Quit\tCtrl+Q", self.Close)]
        for text, action in actions:
            if text is None:
                menu.AppendSeparator()
                continue
            item = menu.Append(wx.ID_ANY, text)
            self.Bind(wx.EVT_MENU, lambda event, action=action: action(), id=item.GetId())
        bar = wx.MenuBar()
        bar.Append(menu, "Gallery")
        self.SetMenuBar(bar)

    def show_assist_bar(self):
        self.image_panel.ui_panel_assist.Show()
        self.image_panel.Layout()

    # --- what the hooks share -----------------------------------------------------------------

    def report(self, what, detail=""):
        self.SetStatusText(what, 0)
        self.SetStatusText(detail, 1)

    def detail(self, text):
        self.SetStatusText(text, 1)

    def wheel(self, view, event, vertical):
        step = -round(event.GetWheelRotation() / max(event.GetWheelDelta(), 1) * 40)
        view.scroll_by(0 if vertical else step, step if vertical else 0)

    def load_into(self, view):
        if not self.interactive:
            self.detail("file dialogs open in interactive mode only")
            return False
        with wx.FileDialog(self, label("加载图片"), wildcard="Images|*.png;*.jpg;*.jpeg;*.bmp;*.gif|All files|*",
                           style=wx.FD_OPEN | wx.FD_FILE_MUST_EXIST) as dialog:
            if dialog.ShowModal() != wx.ID_OK:
                return False
            path = dialog.GetPath()
        image = wx.Image(path)
        if not image.IsOk():
            self.detail(f"cannot read {path}")
            return False
        view.set_source(image)
        self.detail(f"loaded {path}")
        return True

    def save_view(self, view, greyscale):
        if not self.interactive:
            self.detail("file dialogs open in interactive mode only")
            return
        with wx.FileDialog(self, label("另存为"), defaultFile="grey.png" if greyscale else "view.png",
                           wildcard="PNG|*.png", style=wx.FD_SAVE | wx.FD_OVERWRITE_PROMPT) as dialog:
            if dialog.ShowModal() != wx.ID_OK:
                return
            path = dialog.GetPath()
        image = view.render()
        if greyscale:
            image = image.ConvertToGreyscale()
        self.detail(f"saved {path}" if image.SaveFile(path, wx.BITMAP_TYPE_PNG) else f"cannot write {path}")


def screen_dc():
    """A wx.ScreenDC that shows the screen as it is now, popup menus included."""
    dc = wx.ScreenDC()
    if "gtk3" in wx.PlatformInfo:
        # GTK 3 reads the screen through one cached cairo surface of the root window, and cairo keeps
        # the picture it first read from it until the surface is marked dirty: every later grab would
        # show the screen as it was at the first one.
        cairo = ctypes.CDLL("libcairo.so.2")
        cairo.cairo_get_target.restype = ctypes.c_void_p
        cairo.cairo_get_target.argtypes = [ctypes.c_void_p]
        cairo.cairo_surface_mark_dirty.argtypes = [ctypes.c_void_p]
        cairo.cairo_surface_mark_dirty(cairo.cairo_get_target(dc.GetHandle()))
    return dc


class Screenshots:
    """Walks through the gallery with real pointer and key input, once per language, and saves a PNG of each form.

    The walk is a generator: it yields a delay in milliseconds, or a condition to wait for (the hook
    it provoked showing in the status bar), and the event loop resumes it when that is over.
    """

    PATIENCE = 10  # seconds to wait for a provoked hook before reporting that it never fired

    def __init__(self, gallery, outdir):
        self.gallery, self.outdir = gallery, outdir
        self.sim = wx.UIActionSimulator()
        self.failures = []
        self.exit_code = 1
        self.language = None
        self.walked = False
        self.steps = self.script()
        os.makedirs(outdir, exist_ok=True)

    def start(self):
        wx.CallLater(800, self.advance)

    def advance(self):
        try:
            step = next(self.steps)
        except StopIteration:
            self.finish()
            return
        except Exception:
            traceback.print_exc()
            self.failures.append("the screenshot walk raised")
            self.finish()
            return
        if callable(step):
            self.wait_for(step, time.monotonic() + self.PATIENCE)
        else:
            wx.CallLater(step, self.advance)

    def wait_for(self, condition, deadline):
        if condition() or time.monotonic() > deadline:
            wx.CallLater(200, self.advance)  # time for the redraw the hook asked for
        else:
            wx.CallLater(50, self.wait_for, condition, deadline)

    def finish(self):
        for failure in self.failures:
            print(f"FAILED: {failure}", file=sys.stderr)
        self.exit_code = 1 if self.failures else 0
        if self.gallery.assist:
            self.gallery.assist.Destroy()
        self.gallery.Destroy()

    # --- helpers ----------------------------------------------------------------------------

    def status(self):
        return self.gallery.GetStatusBar().GetStatusText(0)

    def fired(self, hook_name):
        return lambda: self.status() == f"hook: {hook_name}"

    def expect(self, hook_name, what=None, got=None, wanted=None):
        """Checks that the hook fired, and optionally that its override did what it should."""
        if not self.fired(hook_name)():
            self.failures.append(f"expected {hook_name} to fire, status bar shows {self.status()!r}")
        elif what and got != wanted:
            self.failures.append(f"after {hook_name}, {what} is {got!r}, expected {wanted!r}")
        else:
            print(f"  {hook_name} fired: {self.gallery.GetStatusBar().GetStatusText(1)}", flush=True)

    def grab(self, window, name):
        rect = window.GetScreenRect()
        bmp = wx.Bitmap(rect.width, rect.height, 24)
        dc = wx.MemoryDC(bmp)
        dc.Blit(0, 0, rect.width, rect.height, screen_dc(), rect.x, rect.y)
        dc.SelectObject(wx.NullBitmap)
        path = os.path.join(self.outdir, name)
        bmp.SaveFile(path, wx.BITMAP_TYPE_PNG)
        print(path, flush=True)

    def point(self, window, fx=0.5, fy=0.5, pos=None):
        size = window.GetClientSize()
        return window.ClientToScreen(pos or wx.Point(round(size.width * fx), round(size.height * fy)))

    def shot(self, stem):
        return f"{stem}-{self.language}.png"

    # --- the walk ---------------------------------------------------------------------------

    # One label per form and what it reads in each language: the proof that a switch re-labelled the forms.
    LABELS = {
        "BigEventDashBoard": (lambda g: g.dashboard.ui_grid_error_history.GetColLabelValue(0),
                              {"zh": "级别", "en": "Level"}),
        "ImagePanel": (lambda g: g.image_panel.ui_zoom_mode.GetString(0), {"zh": "适配页面", "en": "Fit page"}),
        "Image": (lambda g: g.image.ui_poup_menu.FindItemByPosition(0).GetItemLabelText(),
                  {"zh": "图像缩放", "en": "Zoom"}),
        "ImagePanelAssist": (lambda g: g.assist.GetTitle(), {"zh": "ImagePanel助理", "en": "ImagePanel assistant"}),
    }

    def script(self):
        for language in LANGUAGES:
            self.language = language
            if self.gallery.language != language:
                # The switch the user has: the radio button above the notebook.
                button = self.gallery.language_buttons[language]
                self.sim.MouseMove(self.point(button, 0.15, 0.5))
                yield 200
                self.sim.MouseClick()
                yield lambda: self.gallery.language == language
                yield 400
            for form, (shown, wanted) in self.LABELS.items():
                if shown(self.gallery) != wanted[language]:
                    self.failures.append(f"in {LANGUAGES[language]}, {form} shows {shown(self.gallery)!r}, "
                                         f"expected {wanted[language]!r}")
            self.check_kept()
            print(f"{LANGUAGES[language]}:", flush=True)
            yield from self.walk()

    def check_kept(self):
        """After a switch, the settings the last walk left are still there; then the walk starts afresh."""
        panel = self.gallery.image_panel
        if self.walked and (panel.view.rotation, panel.view.following) != (ROTATION_180, True):
            self.failures.append(f"in {LANGUAGES[self.language]}, the ImagePanel lost its settings: rotation "
                                 f"{panel.view.rotation}, following lines {panel.view.following}")
        panel.set_rotation(ROTATION_NONE)
        panel.set_lines(following=False)
        self.gallery.image.view.set(rotation=ROTATION_NONE)
        self.walked = True

    def walk(self):
        g, sim = self.gallery, self.sim
        g.notebook.SetSelection(0)
        yield 400
        grid = g.dashboard.ui_grid_error_history
        cell = grid.CellToRect(1, 2)
        sim.MouseMove(self.point(grid.GetGridWindow(), pos=cell.GetTopLeft() + wx.Point(10, cell.height // 2)))
        yield 200
        sim.MouseDblClick()
        yield self.fired("BigEventDashBoard.on_show_error_detail")
        self.expect("BigEventDashBoard.on_show_error_detail")
        self.grab(g.dashboard, self.shot("dashboard"))

        g.notebook.SetSelection(1)
        yield 400
        panel = g.image_panel
        sim.MouseMove(self.point(panel.ui_checkbox_follow_lines, 0.2, 0.5))
        yield 200
        sim.MouseClick()
        yield self.fired("ImagePanel.on_show_following_lines")
        self.expect("ImagePanel.on_show_following_lines", "following lines shown", panel.view.following, True)
        sim.MouseMove(self.point(panel.ui_image, 0.42, 0.38))
        yield self.fired("ImagePanel.on_mouse_motion")
        self.expect("ImagePanel.on_mouse_motion", "the X read-out", panel.ui_x.GetValue() != "", True)
        self.grab(panel, self.shot("image_panel"))

        g.notebook.SetSelection(2)
        yield 400
        image = g.image
        sim.MouseMove(self.point(image.ui_image, 0.3, 0.7))
        yield self.fired("Image.on_mouse_motion")
        self.expect("Image.on_mouse_motion", "the RGB read-out", image.ui_rgb.GetValue() != "", True)
        self.grab(image, self.shot("image"))
        # A right press on the panel's own area beside the information strip opens the menu.
        info = image.ui_panel_info.GetRect()
        sim.MouseMove(self.point(image, pos=wx.Point(info.GetRight() + 40, info.GetTop() + 4)))
        yield 300
        # The popup runs an event loop of its own: the menu walk goes on from timers inside it.
        wx.CallAfter(sim.MouseClick, wx.MOUSE_BTN_RIGHT)
        wx.CallLater(100, self.walk_context_menu, image, time.monotonic() + self.PATIENCE)
        yield self.fired("Image.on_rotation_cw90")
        self.expect("Image.on_rotation_cw90", "the width read-out", image.ui_width.GetValue(), "320")

        assist = g.assist
        g.notebook.SetSelection(1)
        g.open_assist()
        yield 600
        sim.MouseMove(self.point(assist.ui_button_follow_line_color))
        yield 200
        sim.MouseClick()
        yield self.fired("ImagePanelAssist.on_select_line_color")
        self.expect("ImagePanelAssist.on_select_line_color")
        # The assist's rotation choice drives the ImagePanel: two steps down is 180°.
        assist.ui_angle.SetFocus()
        yield 200
        sim.Char(wx.WXK_DOWN)
        sim.Char(wx.WXK_DOWN)
        rotated = self.fired("ImagePanelAssist.on_change_rotation")
        yield lambda: assist.ui_angle.GetSelection() == ROTATION_180 and rotated()
        self.expect("ImagePanelAssist.on_change_rotation", "the ImagePanel's rotation choice",
                    g.image_panel.ui_angle.GetSelection(), ROTATION_180)
        # Left of the assist window, over the ImagePanel's picture: the read-outs show up in both.
        sim.MouseMove(self.point(g.image_panel.ui_image, 0.3, 0.6))
        yield self.fired("ImagePanel.on_mouse_motion")
        self.expect("ImagePanel.on_mouse_motion", "the assist's RGB read-out",
                    assist.ui_rgb.GetValue(), g.image_panel.ui_rgb.GetValue() or "a colour")
        self.grab(assist, self.shot("image_panel_assist"))
        assist.Hide()
        for name, form in g.plain_pages.items():
            g.notebook.SetSelection(g.notebook.FindPage(form.GetParent()))
            yield 400
            self.grab(form, self.shot(shot_stem(name)))

    def walk_context_menu(self, image, deadline):
        """Inside the popup's loop: opens 图像旋转, photographs the menu, then picks 顺时针90°."""
        if self.status() != "hook: Image.ImageOnContextMenu":
            if time.monotonic() < deadline:
                wx.CallLater(100, self.walk_context_menu, image, deadline)
            else:
                self.failures.append("the right press beside the information strip did not reach ImageOnContextMenu")
            return
        print("  Image.ImageOnContextMenu fired", flush=True)
        wx.CallLater(300, self.open_rotation_submenu, image)

    def open_rotation_submenu(self, image):
        for key in (wx.WXK_DOWN, wx.WXK_DOWN, wx.WXK_RIGHT, wx.WXK_DOWN):
            self.sim.Char(key)
        wx.CallLater(500, self.pick_from_menu, image)

    def pick_from_menu(self, image):
        self.grab(image, self.shot("image_context_menu"))
        self.sim.Char(wx.WXK_RETURN)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--screenshots", metavar="DIR",
                        help="save a PNG of each form in each language into DIR, print their paths and exit")
    parser.add_argument("--language", choices=list(LANGUAGES), default="zh",
                        help="the labels to start with (the window has a switch)")
    args = parser.parse_args()
    app = wx.App()
    # The walk starts in Chinese, the forms' own labels, then switches.
    gallery = Gallery(interactive=args.screenshots is None, language="zh" if args.screenshots else args.language)
    if not args.screenshots:
        gallery.Centre()
        gallery.Show()
        wx.CallAfter(gallery.open_assist)
        app.MainLoop()
        return 0
    # A stuck popup or a lost event must not hang a headless run.
    watchdog = threading.Timer(240, lambda: (print("gallery: screenshots timed out", file=sys.stderr, flush=True),
                                             os._exit(3)))
    watchdog.daemon = True
    watchdog.start()
    gallery.SetPosition((0, 0))
    gallery.Show()
    shots = Screenshots(gallery, args.screenshots)
    shots.start()
    app.MainLoop()
    watchdog.cancel()
    return shots.exit_code


if __name__ == "__main__":
    sys.exit(main())
