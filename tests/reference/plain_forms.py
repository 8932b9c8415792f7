"""The forms written in plain Python, statement for statement as the compiled module builds them: the baseline of the benchmarks."""
import wx
import wx.xrc
import wx.grid
import gettext
_ = gettext.gettext


# a red alarm list beside an error-history grid ("级别", "时间戳", "消息")
class BigEventDashBoard(wx.Panel):

    def __init__(self, parent, id=wx.ID_ANY, pos=wx.DefaultPosition, size=wx.Size(-1, -1),
                 style=wx.TAB_TRAVERSAL, name=wx.EmptyString):
        wx.Panel.__init__(self, parent, id=id, pos=pos, size=size, style=style, name=name)

        bSizer46 = wx.BoxSizer(wx.HORIZONTAL)

        ui_list_alarmChoices = []
        self.ui_list_alarm = wx.ListBox(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize,
                                        ui_list_alarmChoices, wx.LB_NEEDED_SB | wx.LB_SINGLE)
        self.ui_list_alarm.SetForegroundColour(wx.Colour(255, 0, 0))
        self.ui_list_alarm.SetMinSize(wx.Size(120, 100))

        bSizer46.Add(self.ui_list_alarm, 0, wx.ALL | wx.EXPAND, 5)

        self.ui_grid_error_history = wx.grid.Grid(self, wx.ID_ANY, wx.DefaultPosition, wx.Size(-1, -1), 0)

        self.ui_grid_error_history.CreateGrid(0, 3)
        self.ui_grid_error_history.EnableEditing(False)
        self.ui_grid_error_history.EnableGridLines(True)
        self.ui_grid_error_history.EnableDragGridSize(False)
        self.ui_grid_error_history.SetMargins(0, 0)

        self.ui_grid_error_history.SetColSize(0, 70)
        self.ui_grid_error_history.SetColSize(1, 130)
        self.ui_grid_error_history.SetColSize(2, 250)
        self.ui_grid_error_history.EnableDragColMove(False)
        self.ui_grid_error_history.EnableDragColSize(True)
        self.ui_grid_error_history.SetColLabelValue(0, _(u"级别"))
        self.ui_grid_error_history.SetColLabelValue(1, _(u"时间戳"))
        self.ui_grid_error_history.SetColLabelValue(2, _(u"消息"))
        self.ui_grid_error_history.SetColLabelAlignment(wx.ALIGN_CENTER, wx.ALIGN_CENTER)

        self.ui_grid_error_history.EnableDragRowSize(True)
        self.ui_grid_error_history.SetRowLabelSize(30)
        self.ui_grid_error_history.SetRowLabelAlignment(wx.ALIGN_CENTER, wx.ALIGN_CENTER)

        self.ui_grid_error_history.SetDefaultCellAlignment(wx.ALIGN_LEFT, wx.ALIGN_TOP)
        bSizer46.Add(self.ui_grid_error_history, 1, wx.ALL | wx.EXPAND, 5)

        self.SetSizer(bSizer46)
        self.Layout()
        bSizer46.Fit(self)

        self.ui_grid_error_history.Bind(wx.grid.EVT_GRID_CELL_LEFT_DCLICK, self.on_show_error_detail)

    def __del__(self):
        pass

    def on_show_error_detail(self, event):
        event.Skip()


# an image area with two scroll bars under an assist bar of display controls
class ImagePanel(wx.Panel):

    def __init__(self, parent, id=wx.ID_ANY, pos=wx.DefaultPosition, size=wx.Size(-1, -1),
                 style=wx.TAB_TRAVERSAL, name=wx.EmptyString):
        wx.Panel.__init__(self, parent, id=id, pos=pos, size=size, style=style, name=name)

        bSizer1 = wx.BoxSizer(wx.VERTICAL)

        self.ui_panel_assist = wx.Panel(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize, wx.TAB_TRAVERSAL)
        ui_sizer_assist = wx.BoxSizer(wx.HORIZONTAL)

        self.m_button7 = wx.Button(self.ui_panel_assist, wx.ID_ANY, _(u"x"), wx.DefaultPosition, wx.Size(20, -1), 0)
        ui_sizer_assist.Add(self.m_button7, 0, wx.ALL, 2)

        ui_zoom_modeChoices = [_(u"适配页面"), _(u"适配宽度"), _(u"适配高度"), _(u"100%"), _(u"定制比例")]
        self.ui_zoom_mode = wx.Choice(self.ui_panel_assist, wx.ID_ANY, wx.DefaultPosition, wx.Size(-1, -1),
                                      ui_zoom_modeChoices, 0)
        self.ui_zoom_mode.SetSelection(0)
        ui_sizer_assist.Add(self.ui_zoom_mode, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        ui_angleChoices = [_(u"0°"), _(u"顺时针90°"), _(u"180°"), _(u"逆时针90°"), _(u"定制角度")]
        self.ui_angle = wx.Choice(self.ui_panel_assist, wx.ID_ANY, wx.DefaultPosition, wx.Size(-1, -1),
                                  ui_angleChoices, 0)
        self.ui_angle.SetSelection(0)
        ui_sizer_assist.Add(self.ui_angle, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText1 = wx.StaticText(self.ui_panel_assist, wx.ID_ANY, _(u"X"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText1.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText1, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_x = wx.TextCtrl(self.ui_panel_assist, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                wx.Size(40, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_x, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText2 = wx.StaticText(self.ui_panel_assist, wx.ID_ANY, _(u"Y"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText2.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText2, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_y = wx.TextCtrl(self.ui_panel_assist, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                wx.Size(40, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_y, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText4 = wx.StaticText(self.ui_panel_assist, wx.ID_ANY, _(u"宽"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText4.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText4, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_width = wx.TextCtrl(self.ui_panel_assist, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                    wx.Size(40, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_width, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText5 = wx.StaticText(self.ui_panel_assist, wx.ID_ANY, _(u"高"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText5.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText5, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_height = wx.TextCtrl(self.ui_panel_assist, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                     wx.Size(40, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_height, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText3 = wx.StaticText(self.ui_panel_assist, wx.ID_ANY, _(u"RGB"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText3.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText3, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_rgb = wx.TextCtrl(self.ui_panel_assist, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                  wx.Size(90, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_rgb, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_checkbox_middle_lines = wx.CheckBox(self.ui_panel_assist, wx.ID_ANY, _(u"中线"),
                                                    wx.DefaultPosition, wx.DefaultSize, 0)
        self.ui_checkbox_middle_lines.SetValue(True)
        ui_sizer_assist.Add(self.ui_checkbox_middle_lines, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 5)

        self.ui_checkbox_follow_lines = wx.CheckBox(self.ui_panel_assist, wx.ID_ANY, _(u"十字跟随"),
                                                    wx.DefaultPosition, wx.DefaultSize, 0)
        ui_sizer_assist.Add(self.ui_checkbox_follow_lines, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 5)

        self.ui_button_save_as = wx.Button(self.ui_panel_assist, wx.ID_ANY, _(u"另存为"), wx.DefaultPosition,
                                           wx.Size(-1, -1), 0)
        ui_sizer_assist.Add(self.ui_button_save_as, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_button_load = wx.Button(self.ui_panel_assist, wx.ID_ANY, _(u"加载"), wx.DefaultPosition,
                                        wx.Size(-1, -1), 0)
        ui_sizer_assist.Add(self.ui_button_load, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_panel_assist.SetSizer(ui_sizer_assist)
        self.ui_panel_assist.Layout()
        ui_sizer_assist.Fit(self.ui_panel_assist)
        bSizer1.Add(self.ui_panel_assist, 0, wx.ALL | wx.EXPAND, 5)

        bSizer2 = wx.BoxSizer(wx.HORIZONTAL)

        self.ui_image = wx.Panel(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize, wx.TAB_TRAVERSAL)
        bSizer2.Add(self.ui_image, 1, wx.EXPAND | wx.ALL, 0)

        self.ui_scroll_bar_vertical = wx.ScrollBar(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize,
                                                   wx.SB_VERTICAL)
        bSizer2.Add(self.ui_scroll_bar_vertical, 0, wx.ALL | wx.EXPAND, 0)

        bSizer1.Add(bSizer2, 1, wx.EXPAND, 5)

        self.ui_scroll_bar_horizontal = wx.ScrollBar(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize,
                                                     wx.SB_HORIZONTAL)
        bSizer1.Add(self.ui_scroll_bar_horizontal, 0, wx.ALL | wx.EXPAND, 0)

        self.SetSizer(bSizer1)
        self.Layout()
        bSizer1.Fit(self)

        self.m_button7.Bind(wx.EVT_BUTTON, self.on_close_assist_bar)
        self.ui_zoom_mode.Bind(wx.EVT_CHOICE, self.on_change_zoom_mode)
        self.ui_angle.Bind(wx.EVT_CHOICE, self.on_change_rotation)
        self.ui_checkbox_middle_lines.Bind(wx.EVT_CHECKBOX, self.on_show_middle_lines)
        self.ui_checkbox_follow_lines.Bind(wx.EVT_CHECKBOX, self.on_show_following_lines)
        self.ui_button_save_as.Bind(wx.EVT_BUTTON, self.on_save_image)
        self.ui_button_load.Bind(wx.EVT_BUTTON, self.on_load_image)
        self.ui_image.Bind(wx.EVT_LEFT_DOWN, self.on_start_dragging)
        self.ui_image.Bind(wx.EVT_MOTION, self.on_mouse_motion)
        self.ui_image.Bind(wx.EVT_MOUSEWHEEL, self.on_mouse_wheel)
        self.ui_scroll_bar_vertical.Bind(wx.EVT_MOUSEWHEEL, self.on_mouse_wheel_scroll)
        self.ui_scroll_bar_horizontal.Bind(wx.EVT_MOUSEWHEEL, self.on_mouse_wheel_scroll)

    def __del__(self):
        pass

    def on_close_assist_bar(self, event):
        event.Skip()

    def on_change_zoom_mode(self, event):
        event.Skip()

    def on_change_rotation(self, event):
        event.Skip()

    def on_show_middle_lines(self, event):
        event.Skip()

    def on_show_following_lines(self, event):
        event.Skip()

    def on_save_image(self, event):
        event.Skip()

    def on_load_image(self, event):
        event.Skip()

    def on_start_dragging(self, event):
        event.Skip()

    def on_mouse_motion(self, event):
        event.Skip()

    def on_mouse_wheel(self, event):
        event.Skip()

    def on_mouse_wheel_scroll(self, event):
        event.Skip()


# an image area with two scroll bars under a strip of read-only fields, and a right-click context menu
class Image(wx.Panel):

    def __init__(self, parent, id=wx.ID_ANY, pos=wx.DefaultPosition, size=wx.Size(-1, -1),
                 style=wx.TAB_TRAVERSAL, name=wx.EmptyString):
        wx.Panel.__init__(self, parent, id=id, pos=pos, size=size, style=style, name=name)

        bSizer1 = wx.BoxSizer(wx.VERTICAL)

        self.ui_panel_info = wx.Panel(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize, wx.TAB_TRAVERSAL)
        ui_sizer_assist = wx.BoxSizer(wx.HORIZONTAL)

        self.m_staticText1 = wx.StaticText(self.ui_panel_info, wx.ID_ANY, _(u"X"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText1.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText1, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_x = wx.TextCtrl(self.ui_panel_info, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                wx.Size(40, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_x, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText2 = wx.StaticText(self.ui_panel_info, wx.ID_ANY, _(u"Y"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText2.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText2, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_y = wx.TextCtrl(self.ui_panel_info, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                wx.Size(40, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_y, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText4 = wx.StaticText(self.ui_panel_info, wx.ID_ANY, _(u"宽"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText4.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText4, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_width = wx.TextCtrl(self.ui_panel_info, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                    wx.Size(40, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_width, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText5 = wx.StaticText(self.ui_panel_info, wx.ID_ANY, _(u"高"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText5.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText5, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_height = wx.TextCtrl(self.ui_panel_info, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                     wx.Size(40, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_height, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.m_staticText3 = wx.StaticText(self.ui_panel_info, wx.ID_ANY, _(u"RGB"), wx.DefaultPosition,
                                           wx.DefaultSize, 0)
        self.m_staticText3.Wrap(-1)
        ui_sizer_assist.Add(self.m_staticText3, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_rgb = wx.TextCtrl(self.ui_panel_info, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                  wx.Size(90, -1), wx.TE_CENTER | wx.TE_READONLY)
        ui_sizer_assist.Add(self.ui_rgb, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 2)

        self.ui_panel_info.SetSizer(ui_sizer_assist)
        self.ui_panel_info.Layout()
        ui_sizer_assist.Fit(self.ui_panel_info)
        bSizer1.Add(self.ui_panel_info, 0, wx.ALL, 5)

        bSizer2 = wx.BoxSizer(wx.HORIZONTAL)

        self.ui_image = wx.Panel(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize, wx.TAB_TRAVERSAL)
        bSizer2.Add(self.ui_image, 1, wx.EXPAND | wx.ALL, 0)

        self.ui_scroll_bar_vertical = wx.ScrollBar(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize,
                                                   wx.SB_VERTICAL)
        bSizer2.Add(self.ui_scroll_bar_vertical, 0, wx.ALL | wx.EXPAND, 0)

        bSizer1.Add(bSizer2, 1, wx.EXPAND, 5)

        self.ui_scroll_bar_horizontal = wx.ScrollBar(self, wx.ID_ANY, wx.DefaultPosition, wx.DefaultSize,
                                                     wx.SB_HORIZONTAL)
        bSizer1.Add(self.ui_scroll_bar_horizontal, 0, wx.ALL | wx.EXPAND, 0)

        self.SetSizer(bSizer1)
        self.Layout()
        bSizer1.Fit(self)
        self.ui_poup_menu = wx.Menu()
        self.ui_zoom = wx.Menu()
        self.ui_zoom_fit_page = wx.MenuItem(self.ui_zoom, wx.ID_ANY, _(u"适合页面"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_zoom.Append(self.ui_zoom_fit_page)

        self.ui_zoom_fit_width = wx.MenuItem(self.ui_zoom, wx.ID_ANY, _(u"适合宽度"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_zoom.Append(self.ui_zoom_fit_width)

        self.ui_zoom_fit_height = wx.MenuItem(self.ui_zoom, wx.ID_ANY, _(u"适合高度"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_zoom.Append(self.ui_zoom_fit_height)

        self.ui_zoom_none = wx.MenuItem(self.ui_zoom, wx.ID_ANY, _(u"100%"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_zoom.Append(self.ui_zoom_none)

        self.ui_poup_menu.AppendSubMenu(self.ui_zoom, _(u"图像缩放"))

        self.ui_rotation = wx.Menu()
        self.ui_rotation_none = wx.MenuItem(self.ui_rotation, wx.ID_ANY, _(u"0°"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_rotation.Append(self.ui_rotation_none)

        self.ui_rotation_cw90 = wx.MenuItem(self.ui_rotation, wx.ID_ANY, _(u"顺时针90°"), wx.EmptyString,
                                            wx.ITEM_NORMAL)
        self.ui_rotation.Append(self.ui_rotation_cw90)

        self.ui_rotation_180 = wx.MenuItem(self.ui_rotation, wx.ID_ANY, _(u"180°"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_rotation.Append(self.ui_rotation_180)

        self.ui_rotation_ccw90 = wx.MenuItem(self.ui_rotation, wx.ID_ANY, _(u"逆时针90°"), wx.EmptyString,
                                             wx.ITEM_NORMAL)
        self.ui_rotation.Append(self.ui_rotation_ccw90)

        self.ui_poup_menu.AppendSubMenu(self.ui_rotation, _(u"图像旋转"))

        self.ui_poup_menu.AppendSeparator()

        self.ui_load_image = wx.MenuItem(self.ui_poup_menu, wx.ID_ANY, _(u"加载图片"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_poup_menu.Append(self.ui_load_image)

        self.ui_save = wx.Menu()
        self.ui_save_current_view = wx.MenuItem(self.ui_save, wx.ID_ANY, _(u"彩色"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_save.Append(self.ui_save_current_view)

        self.ui_save_grayscale = wx.MenuItem(self.ui_save, wx.ID_ANY, _(u"灰度"), wx.EmptyString, wx.ITEM_NORMAL)
        self.ui_save.Append(self.ui_save_grayscale)

        self.ui_poup_menu.AppendSubMenu(self.ui_save, _(u"保存当前选择/显示"))

        self.ui_poup_menu.AppendSeparator()

        self.ui_middle_lines = wx.Menu()
        self.ui_middle_lines_show = wx.MenuItem(self.ui_middle_lines, wx.ID_ANY, _(u"显示"), wx.EmptyString,
                                                wx.ITEM_NORMAL)
        self.ui_middle_lines.Append(self.ui_middle_lines_show)

        self.ui_middle_lines_hide = wx.MenuItem(self.ui_middle_lines, wx.ID_ANY, _(u"隐藏"), wx.EmptyString,
                                                wx.ITEM_NORMAL)
        self.ui_middle_lines.Append(self.ui_middle_lines_hide)

        self.ui_poup_menu.AppendSubMenu(self.ui_middle_lines, _(u"中线"))

        self.ui_following_lines = wx.Menu()
        self.ui_following_lines_show = wx.MenuItem(self.ui_following_lines, wx.ID_ANY, _(u"显示"), wx.EmptyString,
                                                   wx.ITEM_NORMAL)
        self.ui_following_lines.Append(self.ui_following_lines_show)

        self.ui_following_lines_hide = wx.MenuItem(self.ui_following_lines, wx.ID_ANY, _(u"隐藏"), wx.EmptyString,
                                                   wx.ITEM_NORMAL)
        self.ui_following_lines.Append(self.ui_following_lines_hide)

        self.ui_poup_menu.AppendSubMenu(self.ui_following_lines, _(u"跟随线"))

        self.Bind(wx.EVT_RIGHT_DOWN, self.ImageOnContextMenu)

        self.ui_image.Bind(wx.EVT_LEFT_DOWN, self.on_start_dragging)
        self.ui_image.Bind(wx.EVT_MOTION, self.on_mouse_motion)
        self.ui_image.Bind(wx.EVT_MOUSEWHEEL, self.on_mouse_wheel)
        self.ui_image.Bind(wx.EVT_RIGHT_DOWN, self.on_mouse_right_down)
        self.ui_scroll_bar_vertical.Bind(wx.EVT_MOUSEWHEEL, self.on_mouse_wheel_scroll)
        self.ui_scroll_bar_horizontal.Bind(wx.EVT_MOUSEWHEEL, self.on_mouse_wheel_scroll)
        self.Bind(wx.EVT_MENU, self.on_zoom_fit_page, id=self.ui_zoom_fit_page.GetId())
        self.Bind(wx.EVT_MENU, self.on_zoom_fit_width, id=self.ui_zoom_fit_width.GetId())
        self.Bind(wx.EVT_MENU, self.on_zoom_fit_height, id=self.ui_zoom_fit_height.GetId())
        self.Bind(wx.EVT_MENU, self.on_zoom_none, id=self.ui_zoom_none.GetId())
        self.Bind(wx.EVT_MENU, self.on_rotation_none, id=self.ui_rotation_none.GetId())
        self.Bind(wx.EVT_MENU, self.on_rotation_cw90, id=self.ui_rotation_cw90.GetId())
        self.Bind(wx.EVT_MENU, self.on_rotation_180, id=self.ui_rotation_180.GetId())
        self.Bind(wx.EVT_MENU, self.on_rotation_ccw90, id=self.ui_rotation_ccw90.GetId())
        self.Bind(wx.EVT_MENU, self.on_load_image, id=self.ui_load_image.GetId())
        self.Bind(wx.EVT_MENU, self.on_save_current_view, id=self.ui_save_current_view.GetId())
        self.Bind(wx.EVT_MENU, self.on_save_grayscale, id=self.ui_save_grayscale.GetId())
        self.Bind(wx.EVT_MENU, self.on_show_middle_lines, id=self.ui_middle_lines_show.GetId())
        self.Bind(wx.EVT_MENU, self.on_hide_middle_lines, id=self.ui_middle_lines_hide.GetId())
        self.Bind(wx.EVT_MENU, self.on_show_following_lines, id=self.ui_following_lines_show.GetId())
        self.Bind(wx.EVT_MENU, self.on_hide_following_lines, id=self.ui_following_lines_hide.GetId())

    def __del__(self):
        pass

    def on_start_dragging(self, event):
        event.Skip()

    def on_mouse_motion(self, event):
        event.Skip()

    def on_mouse_wheel(self, event):
        event.Skip()

    def on_mouse_right_down(self, event):
        event.Skip()

    def on_mouse_wheel_scroll(self, event):
        event.Skip()

    def on_zoom_fit_page(self, event):
        event.Skip()

    def on_zoom_fit_width(self, event):
        event.Skip()

    def on_zoom_fit_height(self, event):
        event.Skip()

    def on_zoom_none(self, event):
        event.Skip()

    def on_rotation_none(self, event):
        event.Skip()

    def on_rotation_cw90(self, event):
        event.Skip()

    def on_rotation_180(self, event):
        event.Skip()

    def on_rotation_ccw90(self, event):
        event.Skip()

    def on_load_image(self, event):
        event.Skip()

    def on_save_current_view(self, event):
        event.Skip()

    def on_save_grayscale(self, event):
        event.Skip()

    def on_show_middle_lines(self, event):
        event.Skip()

    def on_hide_middle_lines(self, event):
        event.Skip()

    def on_show_following_lines(self, event):
        event.Skip()

    def on_hide_following_lines(self, event):
        event.Skip()

    def ImageOnContextMenu(self, event):
        self.PopupMenu(self.ui_poup_menu, event.GetPosition())


# a floating tool window with the display settings, read-outs and two colour swatches
class ImagePanelAssist(wx.Frame):

    def __init__(self, parent):
        wx.Frame.__init__(self, parent, id=wx.ID_ANY, title=_(u"ImagePanel助理"), pos=wx.DefaultPosition,
                          size=wx.Size(-1, -1),
                          style=wx.CAPTION | wx.CLOSE_BOX | wx.FRAME_FLOAT_ON_PARENT | wx.FRAME_NO_TASKBAR
                          | wx.SYSTEM_MENU | wx.TAB_TRAVERSAL)

        self.SetSizeHints(wx.DefaultSize, wx.DefaultSize)

        bSizer7 = wx.BoxSizer(wx.VERTICAL)

        fgSizer2 = wx.FlexGridSizer(0, 2, 0, 0)
        fgSizer2.AddGrowableCol(0)
        fgSizer2.SetFlexibleDirection(wx.BOTH)
        fgSizer2.SetNonFlexibleGrowMode(wx.FLEX_GROWMODE_SPECIFIED)

        ui_zoom_modeChoices = [_(u"适配页面"), _(u"适配宽度"), _(u"适配高度"), _(u"100%"), _(u"定制比例")]
        self.ui_zoom_mode = wx.Choice(self, wx.ID_ANY, wx.DefaultPosition, wx.Size(-1, -1), ui_zoom_modeChoices, 0)
        self.ui_zoom_mode.SetSelection(0)
        fgSizer2.Add(self.ui_zoom_mode, 0, wx.ALL | wx.EXPAND, 5)

        self.ui_zoom_rate = wx.SpinCtrl(self, wx.ID_ANY, u"100", wx.DefaultPosition, wx.DefaultSize,
                                        wx.SP_ARROW_KEYS, 10, 1000, 100)
        fgSizer2.Add(self.ui_zoom_rate, 0, wx.ALL | wx.EXPAND, 5)

        ui_angleChoices = [_(u"0°"), _(u"顺时针90°"), _(u"180°"), _(u"逆时针90°"), _(u"定制角度")]
        self.ui_angle = wx.Choice(self, wx.ID_ANY, wx.DefaultPosition, wx.Size(-1, -1), ui_angleChoices, 0)
        self.ui_angle.SetSelection(0)
        fgSizer2.Add(self.ui_angle, 0, wx.ALL | wx.EXPAND, 5)

        self.ui_angle_degree = wx.SpinCtrlDouble(self, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition, wx.DefaultSize,
                                                 wx.SP_ARROW_KEYS, -360, 360, 0.0, 1)
        self.ui_angle_degree.SetDigits(1)
        fgSizer2.Add(self.ui_angle_degree, 0, wx.ALL | wx.EXPAND, 5)

        bSizer7.Add(fgSizer2, 0, wx.EXPAND, 5)

        fgSizer1 = wx.FlexGridSizer(0, 4, 0, 0)
        fgSizer1.AddGrowableCol(1)
        fgSizer1.AddGrowableCol(3)
        fgSizer1.SetFlexibleDirection(wx.BOTH)
        fgSizer1.SetNonFlexibleGrowMode(wx.FLEX_GROWMODE_SPECIFIED)

        self.m_staticText1 = wx.StaticText(self, wx.ID_ANY, _(u"X"), wx.DefaultPosition, wx.DefaultSize, 0)
        self.m_staticText1.Wrap(-1)
        fgSizer1.Add(self.m_staticText1, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 5)

        self.ui_x = wx.TextCtrl(self, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition, wx.Size(40, -1),
                                wx.TE_CENTER | wx.TE_READONLY)
        fgSizer1.Add(self.ui_x, 0, wx.ALL | wx.EXPAND, 5)

        self.m_staticText2 = wx.StaticText(self, wx.ID_ANY, _(u"Y"), wx.DefaultPosition, wx.DefaultSize, 0)
        self.m_staticText2.Wrap(-1)
        fgSizer1.Add(self.m_staticText2, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 5)

        self.ui_y = wx.TextCtrl(self, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition, wx.Size(40, -1),
                                wx.TE_CENTER | wx.TE_READONLY)
        fgSizer1.Add(self.ui_y, 0, wx.ALL | wx.EXPAND, 5)

        self.m_staticText4 = wx.StaticText(self, wx.ID_ANY, _(u"宽"), wx.DefaultPosition, wx.DefaultSize, 0)
        self.m_staticText4.Wrap(-1)
        fgSizer1.Add(self.m_staticText4, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 5)

        self.ui_width = wx.TextCtrl(self, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition, wx.Size(40, -1),
                                    wx.TE_CENTER | wx.TE_READONLY)
        fgSizer1.Add(self.ui_width, 0, wx.ALL | wx.EXPAND, 5)

        self.m_staticText5 = wx.StaticText(self, wx.ID_ANY, _(u"高"), wx.DefaultPosition, wx.DefaultSize, 0)
        self.m_staticText5.Wrap(-1)
        fgSizer1.Add(self.m_staticText5, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 5)

        self.ui_height = wx.TextCtrl(self, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition, wx.Size(40, -1),
                                     wx.TE_CENTER | wx.TE_READONLY)
        fgSizer1.Add(self.ui_height, 0, wx.ALL | wx.EXPAND, 5)

        bSizer7.Add(fgSizer1, 1, wx.EXPAND, 5)

        bSizer8 = wx.BoxSizer(wx.HORIZONTAL)

        self.m_staticText3 = wx.StaticText(self, wx.ID_ANY, _(u"RGB"), wx.DefaultPosition, wx.DefaultSize, 0)
        self.m_staticText3.Wrap(-1)
        bSizer8.Add(self.m_staticText3, 0, wx.ALL | wx.ALIGN_CENTER_VERTICAL, 5)

        self.ui_rgb = wx.TextCtrl(self, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition, wx.Size(90, -1),
                                  wx.TE_CENTER | wx.TE_READONLY)
        bSizer8.Add(self.ui_rgb, 1, wx.ALL, 5)

        bSizer7.Add(bSizer8, 0, wx.EXPAND, 5)

        fgSizer3 = wx.FlexGridSizer(0, 2, 0, 0)
        fgSizer3.AddGrowableCol(1)
        fgSizer3.SetFlexibleDirection(wx.BOTH)
        fgSizer3.SetNonFlexibleGrowMode(wx.FLEX_GROWMODE_SPECIFIED)

        self.ui_checkbox_middle_lines = wx.CheckBox(self, wx.ID_ANY, _(u"显示中线"), wx.DefaultPosition,
                                                    wx.DefaultSize, 0)
        self.ui_checkbox_middle_lines.SetValue(True)
        fgSizer3.Add(self.ui_checkbox_middle_lines, 0, wx.ALL | wx.EXPAND, 5)

        self.ui_button_middle_line_color = wx.Button(self, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                                     wx.DefaultSize, 0)
        self.ui_button_middle_line_color.SetBackgroundColour(wx.SystemSettings.GetColour(wx.SYS_COLOUR_HIGHLIGHT))
        fgSizer3.Add(self.ui_button_middle_line_color, 0, wx.ALL | wx.EXPAND, 5)

        self.ui_checkbox_follow_lines = wx.CheckBox(self, wx.ID_ANY, _(u"十字跟随"), wx.DefaultPosition,
                                                    wx.DefaultSize, 0)
        fgSizer3.Add(self.ui_checkbox_follow_lines, 0, wx.ALL | wx.EXPAND, 5)

        self.ui_button_follow_line_color = wx.Button(self, wx.ID_ANY, wx.EmptyString, wx.DefaultPosition,
                                                     wx.DefaultSize, 0)
        self.ui_button_follow_line_color.SetBackgroundColour(wx.Colour(0, 255, 0))
        fgSizer3.Add(self.ui_button_follow_line_color, 0, wx.ALL | wx.EXPAND, 5)

        bSizer7.Add(fgSizer3, 0, wx.EXPAND, 5)

        self.ui_button_load = wx.Button(self, wx.ID_ANY, _(u"加载"), wx.DefaultPosition, wx.Size(-1, -1), 0)
        bSizer7.Add(self.ui_button_load, 0, wx.ALL | wx.EXPAND, 5)

        self.ui_button_save_as = wx.Button(self, wx.ID_ANY, _(u"另存为"), wx.DefaultPosition, wx.Size(-1, -1), 0)
        bSizer7.Add(self.ui_button_save_as, 0, wx.ALL | wx.EXPAND, 5)

        self.SetSizer(bSizer7)
        self.Layout()
        bSizer7.Fit(self)

        self.Centre(wx.BOTH)

        self.Bind(wx.EVT_CLOSE, self.on_close)
        self.ui_zoom_mode.Bind(wx.EVT_CHOICE, self.on_change_zoom_mode)
        self.ui_angle.Bind(wx.EVT_CHOICE, self.on_change_rotation)
        self.ui_checkbox_middle_lines.Bind(wx.EVT_CHECKBOX, self.on_show_middle_lines)
        self.ui_button_middle_line_color.Bind(wx.EVT_BUTTON, self.on_select_line_color)
        self.ui_button_follow_line_color.Bind(wx.EVT_BUTTON, self.on_select_line_color)
        self.ui_button_load.Bind(wx.EVT_BUTTON, self.on_load_image)
        self.ui_button_save_as.Bind(wx.EVT_BUTTON, self.on_save_image)

    def __del__(self):
        pass

    def on_close(self, event):
        event.Skip()

    def on_change_zoom_mode(self, event):
        event.Skip()

    def on_change_rotation(self, event):
        event.Skip()

    def on_show_middle_lines(self, event):
        event.Skip()

    def on_select_line_color(self, event):
        event.Skip()

    def on_load_image(self, event):
        event.Skip()

    def on_save_image(self, event):
        event.Skip()
