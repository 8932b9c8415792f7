"""Switching language without rebuilding: the kit's forms take every label of the new language in place and keep their state, bindings and fitted widths."""
import gettext
import subprocess

import pytest
import wx

from helpers import Pointer, build, flush, shown_texts, wait_until

FORMS = ["BigEventDashBoard", "ImagePanel", "Image", "ImagePanelAssist"]


def english(oxb, forms_localedir):
    return gettext.translation("oxb_wxctrls", str(forms_localedir), ["en"]).gettext


def built_texts(oxb, frame, name, translate):
    """What a plain form of the module shows when it is built under translate."""
    saved, oxb._ = oxb._, translate
    try:
        form = getattr(oxb, name)(frame)
    finally:
        oxb._ = saved
    texts = shown_texts(form)
    form.Destroy()
    return texts


def make(kit, frame, name):
    form = getattr(kit, name)(frame)
    return form if isinstance(form, wx.Frame) else build(frame, lambda parent: form)


@pytest.mark.parametrize("name", FORMS)
def test_a_built_form_shows_what_a_form_built_in_the_new_language_shows(oxb, kit, frame, forms_localedir,
                                                                       keep_translation, name):
    form = getattr(kit, name)(frame)
    chinese = shown_texts(form)
    assert chinese == built_texts(oxb, frame, name, gettext.gettext)
    kit.use_language("en", localedir=forms_localedir)
    assert shown_texts(form) == built_texts(oxb, frame, name, english(oxb, forms_localedir))
    assert shown_texts(form) != chinese
    kit.use_language("zh", localedir=forms_localedir)
    assert shown_texts(form) == chinese
    if isinstance(form, wx.Frame):
        form.Destroy()


def test_the_source_texts_are_those_given_at_construction_even_where_translations_coincide(oxb, kit, frame,
                                                                                          keep_translation):
    """Built under a `_` that words every label alike, each text still goes back to its own msgid."""
    oxb._ = lambda text: "…"
    form = kit.Image(frame)
    assert set(shown_texts(form)) == {"…"}
    form.relabel(gettext.gettext)
    assert shown_texts(form) == built_texts(oxb, frame, "Image", gettext.gettext)


def test_state_and_the_applications_own_texts_stay(kit, frame, forms_localedir, keep_translation):
    panel = kit.ImagePanel(frame)
    panel.ui_zoom_mode.SetSelection(2)
    panel.ui_angle.SetSelection(4)
    panel.ui_checkbox_follow_lines.SetValue(True)
    panel.ui_x.ChangeValue("1600")
    panel.m_staticText3.SetLabel("Colour")  # the application's own wording
    board = kit.BigEventDashBoard(frame)
    board.ui_grid_error_history.AppendRows(2)
    board.ui_grid_error_history.SetCellValue(1, 2, "伺服驱动器过流")
    board.ui_list_alarm.Append("A101 主轴过热")
    kit.use_language("en", localedir=forms_localedir)
    assert panel.ui_zoom_mode.GetStringSelection() == "Fit height"
    assert panel.ui_angle.GetStringSelection() == "Custom angle"
    assert panel.ui_checkbox_follow_lines.GetValue() and panel.ui_checkbox_follow_lines.GetLabel() == "Crosshair"
    assert panel.ui_x.GetValue() == "1600"
    assert panel.m_staticText3.GetLabel() == "Colour"
    assert panel.m_staticText1.GetLabel() == "X" and panel.m_staticText4.GetLabel() == "Width"
    grid = board.ui_grid_error_history
    assert (grid.GetNumberRows(), grid.GetCellValue(1, 2), grid.GetColLabelValue(0)) == (2, "伺服驱动器过流", "Level")
    assert board.ui_list_alarm.GetStrings() == ["A101 主轴过热"]


def test_the_new_labels_get_room_and_the_bindings_stay(kit, frame, forms_localedir, keep_translation, pointer):
    """After the switch every label is shown whole, and a real click still reaches the form's hook."""
    fired = []

    class Viewer(kit.ImagePanel):
        def on_show_following_lines(self, event):
            fired.append(self.ui_checkbox_follow_lines.GetValue())

    frame.SetSize(1240, 420)  # the English assist bar is one row of about 1200 pixels
    panel = build(frame, Viewer)
    entries = [panel.ui_x, panel.ui_y, panel.ui_width, panel.ui_height, panel.ui_rgb]
    heights = [entry.GetSize().height for entry in entries]
    kit.use_language("en", localedir=forms_localedir)
    flush()
    assert [entry.GetSize().height for entry in entries] == heights, "a new label changes no entry's height"
    for control in (panel.ui_checkbox_middle_lines, panel.ui_checkbox_follow_lines, panel.ui_button_save_as,
                    panel.ui_button_load, panel.m_staticText4, panel.m_staticText5):
        assert control.GetSize().width >= control.GetBestSize().width, control.GetLabel()
    pointer.click((panel.ui_checkbox_follow_lines, (8, panel.ui_checkbox_follow_lines.GetSize().height // 2)))
    assert wait_until(lambda: fired) and fired == [True]


def test_the_tool_window_grows_to_its_new_labels(kit, frame, forms_localedir, keep_translation):
    assist = kit.ImagePanelAssist(frame)
    before = assist.GetSize()
    kit.use_language("en", localedir=forms_localedir)
    assert assist.GetSize().width > before.width
    assert assist.GetSize() == assist.GetSizer().ComputeFittingWindowSize(assist)
    assist.Destroy()


@pytest.fixture
def app_catalog(tmp_path):
    """An application's own English catalog, compiled by msgfmt as an application's build would."""
    po = tmp_path / "app.po"
    po.write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                  'msgid "级别"\nmsgstr "Severity"\n\nmsgid "报警"\nmsgstr "Alarms"\n', encoding="utf-8")
    (tmp_path / "en" / "LC_MESSAGES").mkdir(parents=True)
    subprocess.run(["msgfmt", "-o", str(tmp_path / "en" / "LC_MESSAGES" / "app.mo"), str(po)], check=True)
    return gettext.translation("app", str(tmp_path), ["en"])


def test_the_applications_catalog_comes_first_then_the_forms_then_the_text(oxb, kit, frame, forms_localedir,
                                                                          keep_translation, app_catalog):
    board = kit.BigEventDashBoard(frame)
    chain = kit.use_language("en", app=app_catalog, localedir=forms_localedir)
    assert oxb._ == chain.gettext
    grid = board.ui_grid_error_history
    assert [grid.GetColLabelValue(col) for col in range(3)] == ["Severity", "Timestamp", "Message"]
    assert [chain.gettext(text) for text in ("报警", "消息", "未知")] == ["Alarms", "Message", "未知"]
    # A second switch with the same catalog chains nothing twice; another language needs its own catalog.
    assert kit.use_language("en", app=app_catalog, localedir=forms_localedir) is chain
    with pytest.raises(ValueError, match="one catalog object per language"):
        kit.use_language("zh", app=app_catalog, localedir=forms_localedir)


def test_destroyed_forms_are_passed_over_and_new_forms_are_built_in_the_language(kit, frame, forms_localedir,
                                                                                keep_translation):
    gone = kit.Image(frame)
    gone.Destroy()
    flush()
    kit.use_language("en", localedir=forms_localedir)
    assert kit.Image(frame).ui_poup_menu.FindItemByPosition(0).GetItemLabel() == "Zoom"


def test_in_a_window_too_narrow_for_the_new_labels_a_click_reaches_the_control_under_it(kit, frame, forms_localedir,
                                                                                       keep_translation, pointer):
    """What the sizer squeezes out is hidden as in a form built that narrow, not left drawn over its neighbours."""
    fired = []

    class Viewer(kit.ImagePanel):
        def on_show_following_lines(self, event):
            fired.append("on_show_following_lines")

        def on_load_image(self, event):
            fired.append("on_load_image")

    frame.SetSize(1000, 420)
    panel = build(frame, Viewer)
    kit.use_language("en", localedir=forms_localedir)
    flush()
    assert panel.ui_panel_assist.GetBestSize().width > panel.ui_panel_assist.GetSize().width
    pointer.click((panel.ui_checkbox_follow_lines, (8, panel.ui_checkbox_follow_lines.GetSize().height // 2)))
    assert wait_until(lambda: fired) and fired == ["on_show_following_lines"]
