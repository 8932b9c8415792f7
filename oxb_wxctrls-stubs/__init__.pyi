"""Type stub of oxb_wxctrls: wxPython form classes to subclass, whose hooks receive the events bound in
their constructors.

Written by tools/derive.py from tests/reference/plain_forms.py: run `/usr/bin/python3 tools/derive.py`, do not edit.
"""
import gettext as gettext
from typing import Callable

import wx as wx
import wx.grid

# Every label goes through this when its widget is made: rebind it before constructing a form to translate it.
_: Callable[[str], str]

class BigEventDashBoard(wx.Panel):
    ui_list_alarm: wx.ListBox
    ui_grid_error_history: wx.grid.Grid
    def __init__(self, parent: wx.Window, id: int = ..., pos: wx.Point | tuple[int, int] = ...,
                 size: wx.Size | tuple[int, int] = ..., style: int = ..., name: str = ...) -> None: ...
    def __del__(self) -> None: ...
    def on_show_error_detail(self, event: wx.grid.GridEvent) -> None:
        """wx.grid.EVT_GRID_CELL_LEFT_DCLICK from ui_grid_error_history."""

class ImagePanel(wx.Panel):
    ui_panel_assist: wx.Panel
    m_button7: wx.Button
    ui_zoom_mode: wx.Choice
    ui_angle: wx.Choice
    m_staticText1: wx.StaticText
    ui_x: wx.TextCtrl
    m_staticText2: wx.StaticText
    ui_y: wx.TextCtrl
    m_staticText4: wx.StaticText
    ui_width: wx.TextCtrl
    m_staticText5: wx.StaticText
    ui_height: wx.TextCtrl
    m_staticText3: wx.StaticText
    ui_rgb: wx.TextCtrl
    ui_checkbox_middle_lines: wx.CheckBox
    ui_checkbox_follow_lines: wx.CheckBox
    ui_button_save_as: wx.Button
    ui_button_load: wx.Button
    ui_image: wx.Panel
    ui_scroll_bar_vertical: wx.ScrollBar
    ui_scroll_bar_horizontal: wx.ScrollBar
    def __init__(self, parent: wx.Window, id: int = ..., pos: wx.Point | tuple[int, int] = ...,
                 size: wx.Size | tuple[int, int] = ..., style: int = ..., name: str = ...) -> None: ...
    def __del__(self) -> None: ...
    def on_close_assist_bar(self, event: wx.CommandEvent) -> None:
        """wx.EVT_BUTTON from m_button7."""
    def on_change_zoom_mode(self, event: wx.CommandEvent) -> None:
        """wx.EVT_CHOICE from ui_zoom_mode."""
    def on_change_rotation(self, event: wx.CommandEvent) -> None:
        """wx.EVT_CHOICE from ui_angle."""
    def on_show_middle_lines(self, event: wx.CommandEvent) -> None:
        """wx.EVT_CHECKBOX from ui_checkbox_middle_lines."""
    def on_show_following_lines(self, event: wx.CommandEvent) -> None:
        """wx.EVT_CHECKBOX from ui_checkbox_follow_lines."""
    def on_save_image(self, event: wx.CommandEvent) -> None:
        """wx.EVT_BUTTON from ui_button_save_as."""
    def on_load_image(self, event: wx.CommandEvent) -> None:
        """wx.EVT_BUTTON from ui_button_load."""
    def on_start_dragging(self, event: wx.MouseEvent) -> None:
        """wx.EVT_LEFT_DOWN from ui_image."""
    def on_mouse_motion(self, event: wx.MouseEvent) -> None:
        """wx.EVT_MOTION from ui_image."""
    def on_mouse_wheel(self, event: wx.MouseEvent) -> None:
        """wx.EVT_MOUSEWHEEL from ui_image."""
    def on_mouse_wheel_scroll(self, event: wx.MouseEvent) -> None:
        """wx.EVT_MOUSEWHEEL from ui_scroll_bar_vertical and ui_scroll_bar_horizontal."""

class Image(wx.Panel):
    ui_panel_info: wx.Panel
    m_staticText1: wx.StaticText
    ui_x: wx.TextCtrl
    m_staticText2: wx.StaticText
    ui_y: wx.TextCtrl
    m_staticText4: wx.StaticText
    ui_width: wx.TextCtrl
    m_staticText5: wx.StaticText
    ui_height: wx.TextCtrl
    m_staticText3: wx.StaticText
    ui_rgb: wx.TextCtrl
    ui_image: wx.Panel
    ui_scroll_bar_vertical: wx.ScrollBar
    ui_scroll_bar_horizontal: wx.ScrollBar
    # The menu ui_poup_menu, its submenus and its items.
    ui_poup_menu: wx.Menu
    ui_zoom: wx.Menu
    ui_zoom_fit_page: wx.MenuItem
    ui_zoom_fit_width: wx.MenuItem
    ui_zoom_fit_height: wx.MenuItem
    ui_zoom_none: wx.MenuItem
    ui_rotation: wx.Menu
    ui_rotation_none: wx.MenuItem
    ui_rotation_cw90: wx.MenuItem
    ui_rotation_180: wx.MenuItem
    ui_rotation_ccw90: wx.MenuItem
    ui_load_image: wx.MenuItem
    ui_save: wx.Menu
    ui_save_current_view: wx.MenuItem
    ui_save_grayscale: wx.MenuItem
    ui_middle_lines: wx.Menu
    ui_middle_lines_show: wx.MenuItem
    ui_middle_lines_hide: wx.MenuItem
    ui_following_lines: wx.Menu
    ui_following_lines_show: wx.MenuItem
    ui_following_lines_hide: wx.MenuItem
    def __init__(self, parent: wx.Window, id: int = ..., pos: wx.Point | tuple[int, int] = ...,
                 size: wx.Size | tuple[int, int] = ..., style: int = ..., name: str = ...) -> None: ...
    def __del__(self) -> None: ...
    def on_start_dragging(self, event: wx.MouseEvent) -> None:
        """wx.EVT_LEFT_DOWN from ui_image."""
    def on_mouse_motion(self, event: wx.MouseEvent) -> None:
        """wx.EVT_MOTION from ui_image."""
    def on_mouse_wheel(self, event: wx.MouseEvent) -> None:
        """wx.EVT_MOUSEWHEEL from ui_image."""
    def on_mouse_right_down(self, event: wx.MouseEvent) -> None:
        """wx.EVT_RIGHT_DOWN from ui_image."""
    def on_mouse_wheel_scroll(self, event: wx.MouseEvent) -> None:
        """wx.EVT_MOUSEWHEEL from ui_scroll_bar_vertical and ui_scroll_bar_horizontal."""
    def on_zoom_fit_page(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_zoom_fit_page."""
    def on_zoom_fit_width(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_zoom_fit_width."""
    def on_zoom_fit_height(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_zoom_fit_height."""
    def on_zoom_none(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_zoom_none."""
    def on_rotation_none(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_rotation_none."""
    def on_rotation_cw90(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_rotation_cw90."""
    def on_rotation_180(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_rotation_180."""
    def on_rotation_ccw90(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_rotation_ccw90."""
    def on_load_image(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_load_image."""
    def on_save_current_view(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_save_current_view."""
    def on_save_grayscale(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_save_grayscale."""
    def on_show_middle_lines(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_middle_lines_show."""
    def on_hide_middle_lines(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_middle_lines_hide."""
    def on_show_following_lines(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_following_lines_show."""
    def on_hide_following_lines(self, event: wx.CommandEvent) -> None:
        """wx.EVT_MENU from ui_following_lines_hide."""
    def ImageOnContextMenu(self, event: wx.MouseEvent) -> None:
        """wx.EVT_RIGHT_DOWN from the panel itself: runs `self.PopupMenu(self.ui_poup_menu, event.GetPosition())` and does not skip the event."""

class ImagePanelAssist(wx.Frame):
    ui_zoom_mode: wx.Choice
    ui_zoom_rate: wx.SpinCtrl
    ui_angle: wx.Choice
    ui_angle_degree: wx.SpinCtrlDouble
    m_staticText1: wx.StaticText
    ui_x: wx.TextCtrl
    m_staticText2: wx.StaticText
    ui_y: wx.TextCtrl
    m_staticText4: wx.StaticText
    ui_width: wx.TextCtrl
    m_staticText5: wx.StaticText
    ui_height: wx.TextCtrl
    m_staticText3: wx.StaticText
    ui_rgb: wx.TextCtrl
    ui_checkbox_middle_lines: wx.CheckBox
    ui_button_middle_line_color: wx.Button
    ui_checkbox_follow_lines: wx.CheckBox
    ui_button_follow_line_color: wx.Button
    ui_button_load: wx.Button
    ui_button_save_as: wx.Button
    def __init__(self, parent: wx.Window | None) -> None: ...
    def __del__(self) -> None: ...
    def on_close(self, event: wx.CloseEvent) -> None:
        """wx.EVT_CLOSE from the frame itself."""
    def on_change_zoom_mode(self, event: wx.CommandEvent) -> None:
        """wx.EVT_CHOICE from ui_zoom_mode."""
    def on_change_rotation(self, event: wx.CommandEvent) -> None:
        """wx.EVT_CHOICE from ui_angle."""
    def on_show_middle_lines(self, event: wx.CommandEvent) -> None:
        """wx.EVT_CHECKBOX from ui_checkbox_middle_lines."""
    def on_select_line_color(self, event: wx.CommandEvent) -> None:
        """wx.EVT_BUTTON from ui_button_middle_line_color and ui_button_follow_line_color."""
    def on_load_image(self, event: wx.CommandEvent) -> None:
        """wx.EVT_BUTTON from ui_button_load."""
    def on_save_image(self, event: wx.CommandEvent) -> None:
        """wx.EVT_BUTTON from ui_button_save_as."""
