"""What the recording stand-in wx offers: the names the forms' reference uses.

Written by tools/derive.py from tests/reference/plain_forms.py: run `/usr/bin/python3 tools/derive.py`, do not edit.
"""
# wx class (its name after `wx.`) -> the methods called on its objects.
CLASSES = {
    'BoxSizer': ['Add', 'Fit'],
    'Button': ['Bind', 'SetBackgroundColour'],
    'CheckBox': ['Bind', 'SetValue'],
    'Choice': ['Bind', 'SetSelection'],
    'Colour': [],
    'FlexGridSizer': ['Add', 'AddGrowableCol', 'SetFlexibleDirection', 'SetNonFlexibleGrowMode'],
    'Frame': ['Bind', 'Centre', 'Layout', 'SetSizeHints', 'SetSizer'],
    'ListBox': ['SetForegroundColour', 'SetMinSize'],
    'Menu': ['Append', 'AppendSeparator', 'AppendSubMenu'],
    'MenuItem': ['GetId'],
    'Panel': ['Bind', 'Layout', 'PopupMenu', 'SetSizer'],
    'ScrollBar': ['Bind'],
    'Size': [],
    'SpinCtrl': [],
    'SpinCtrlDouble': ['SetDigits'],
    'StaticText': ['Wrap'],
    'TextCtrl': [],
    'grid.Grid': [
        'Bind', 'CreateGrid', 'EnableDragColMove', 'EnableDragColSize', 'EnableDragGridSize',
        'EnableDragRowSize', 'EnableEditing', 'EnableGridLines', 'SetColLabelAlignment', 'SetColLabelValue',
        'SetColSize', 'SetDefaultCellAlignment', 'SetMargins', 'SetRowLabelAlignment', 'SetRowLabelSize',
    ],
}
# wx class -> the static methods called on it.
STATIC = {
    'SystemSettings': ['GetColour'],
}
CONSTANTS = [
    'ALIGN_CENTER', 'ALIGN_CENTER_VERTICAL', 'ALIGN_LEFT', 'ALIGN_TOP', 'ALL', 'BOTH', 'CAPTION',
    'CLOSE_BOX', 'DefaultPosition', 'DefaultSize', 'EXPAND', 'EmptyString', 'FLEX_GROWMODE_SPECIFIED',
    'FRAME_FLOAT_ON_PARENT', 'FRAME_NO_TASKBAR', 'HORIZONTAL', 'ID_ANY', 'ITEM_NORMAL', 'LB_NEEDED_SB',
    'LB_SINGLE', 'SB_HORIZONTAL', 'SB_VERTICAL', 'SP_ARROW_KEYS', 'SYSTEM_MENU', 'SYS_COLOUR_HIGHLIGHT',
    'TAB_TRAVERSAL', 'TE_CENTER', 'TE_READONLY', 'VERTICAL',
]
BINDERS = [
    'EVT_BUTTON', 'EVT_CHECKBOX', 'EVT_CHOICE', 'EVT_CLOSE', 'EVT_LEFT_DOWN', 'EVT_MENU', 'EVT_MOTION',
    'EVT_MOUSEWHEEL', 'EVT_RIGHT_DOWN', 'grid.EVT_GRID_CELL_LEFT_DCLICK',
]
