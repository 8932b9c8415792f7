"""The forms of oxb_wxctrls, in the module's order, each with its wx base class.

Written by tools/derive.py from tests/reference/plain_forms.py: run `/usr/bin/python3 tools/derive.py`, do not edit.
"""
FORMS = {
    'BigEventDashBoard': 'Panel',
    'ImagePanel': 'Panel',
    'Image': 'Panel',
    'ImagePanelAssist': 'Frame',
}
