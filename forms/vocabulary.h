// vocabulary.h — what several forms show alike: the zoom and rotation choices and the
// X, Y, 宽, 高, RGB read-outs.
#pragma once
#include <vector>

#include "module/consts.h"

namespace oxb::vocab {

inline const Text fit_page{"适配页面"}, fit_width{"适配宽度"}, fit_height{"适配高度"},
    actual_size{"100%"}, custom_ratio{"定制比例"};
inline const Text angle_0{"0°"}, angle_cw90{"顺时针90°"}, angle_180{"180°"}, angle_ccw90{"逆时针90°"},
    custom_angle{"定制角度"};

inline std::vector<const Text*> zoom_modes() {
    return {&fit_page, &fit_width, &fit_height, &actual_size, &custom_ratio};
}
inline std::vector<const Text*> angles() {
    return {&angle_0, &angle_cw90, &angle_180, &angle_ccw90, &custom_angle};
}

inline const Text X{"X"}, Y{"Y"}, width{"宽"}, height{"高"}, RGB{"RGB"};
inline const Name m_staticText1{"m_staticText1"}, m_staticText2{"m_staticText2"},
    m_staticText3{"m_staticText3"}, m_staticText4{"m_staticText4"}, m_staticText5{"m_staticText5"};
inline const Name ui_x{"ui_x"}, ui_y{"ui_y"}, ui_width{"ui_width"}, ui_height{"ui_height"},
    ui_rgb{"ui_rgb"};
inline const Name ui_zoom_mode{"ui_zoom_mode"}, ui_angle{"ui_angle"},
    ui_checkbox_middle_lines{"ui_checkbox_middle_lines"},
    ui_checkbox_follow_lines{"ui_checkbox_follow_lines"}, ui_button_save_as{"ui_button_save_as"},
    ui_button_load{"ui_button_load"}, ui_image{"ui_image"},
    ui_scroll_bar_vertical{"ui_scroll_bar_vertical"},
    ui_scroll_bar_horizontal{"ui_scroll_bar_horizontal"};
inline const Text middle_lines{"中线"}, follow_lines{"十字跟随"}, save_as{"另存为"}, load{"加载"};

// Hooks of the same name in several classes: each is the method's name and what its
// bindings refer to.
inline const Name on_change_zoom_mode{"on_change_zoom_mode"}, on_change_rotation{"on_change_rotation"},
    on_show_middle_lines{"on_show_middle_lines"}, on_save_image{"on_save_image"},
    on_load_image{"on_load_image"}, on_start_dragging{"on_start_dragging"},
    on_mouse_motion{"on_mouse_motion"}, on_mouse_wheel{"on_mouse_wheel"},
    on_mouse_wheel_scroll{"on_mouse_wheel_scroll"}, on_show_following_lines{"on_show_following_lines"};

}  // namespace oxb::vocab
