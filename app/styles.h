#pragma once

// Every style sheet of the program, by name. The main window's four button
// and group sheets are handed out by QuorvelGUI's get_*_style members; the
// others are set directly by the code that builds the widget. A sheet without
// selector applies to its widget and to every widget inside it.

// The pieces several sheets share, so the dialogs' background and their
// buttons' gradients are spelled out once. A sheet adds what is its own
// (a border, a font size) after a piece and closes the rule itself.

// The dark dialogs' background; the rule stays open.
#define QUORVEL_DARK_DIALOG \
    "QDialog {\n" \
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1a1a2e, stop:1 #16213e);\n" \
    "    color: #ffffff;\n"

// The dark dialogs' buttons; the rule stays open.
#define QUORVEL_DIALOG_BUTTON \
    "QPushButton {\n" \
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0066cc, stop:1 #00d4ff);\n" \
    "    color: white;\n" \
    "    border: none;\n" \
    "    border-radius: 6px;\n" \
    "    padding: 8px 20px;\n" \
    "    font-weight: bold;\n"

#define QUORVEL_DIALOG_BUTTON_HOVER \
    "QPushButton:hover {\n" \
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0088ff, stop:1 #00ffff);\n" \
    "}\n"

#define QUORVEL_DIALOG_BUTTON_PRESSED \
    "QPushButton:pressed {\n" \
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0044aa, stop:1 #00b3e6);\n" \
    "}\n"

// The icon dialogs' background and frame.
#define QUORVEL_NAVY_DIALOG \
    "QDialog {\n" \
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0a1128, stop:1 #001f54);\n" \
    "    border: 2px solid #00d4ff;\n" \
    "    border-radius: 8px;\n" \
    "}\n"

// The icon dialogs' buttons; the rule stays open.
#define QUORVEL_FORM_BUTTON \
    "QPushButton {\n" \
    "    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0066cc, stop:1 #004499);\n" \
    "    color: white;\n" \
    "    border: 1px solid #00d4ff;\n" \
    "    border-radius: 6px;\n" \
    "    padding: 8px 16px;\n" \
    "    font-family: 'Segoe UI', 'Microsoft YaHei', sans-serif;\n" \
    "    font-size: 10pt;\n" \
    "    font-weight: bold;\n"

#define QUORVEL_FORM_BUTTON_STATES \
    "QPushButton:hover {\n" \
    "    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0077dd, stop:1 #0055aa);\n" \
    "    border: 2px solid #00d4ff;\n" \
    "    box-shadow: 0 0 15px rgba(0, 212, 255, 0.5);\n" \
    "}\n" \
    "QPushButton:pressed {\n" \
    "    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #004499, stop:1 #0066cc);\n" \
    "}\n"

namespace quorvel::styles {

inline constexpr const char button_style[] =
    "QPushButton {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0066cc, stop:1 #004499);\n"
    "    color: white;\n"
    "    border-radius: 8px;\n"
    "    padding: 12px;\n"
    "    font-size: 14px;\n"
    "    font-weight: bold;\n"
    "    border: 1px solid #00d4ff;\n"
    "    box-shadow: 0 0 10px rgba(0, 212, 255, 0.3);\n"
    "}\n"
    "QPushButton:hover {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0077dd, stop:1 #0055aa);\n"
    "    border: 2px solid #00d4ff;\n"
    "    box-shadow: 0 0 15px rgba(0, 212, 255, 0.5);\n"
    "}\n"
    "QPushButton:pressed {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0055aa, stop:1 #003366);\n"
    "    box-shadow: 0 0 5px rgba(0, 212, 255, 0.3);\n"
    "}\n";

inline constexpr const char restart_button_style[] =
    "QPushButton {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #ff6b6b, stop:1 #ee5a5a);\n"
    "    color: white;\n"
    "    border-radius: 5px;\n"
    "    padding: 5px;\n"
    "    font-size: 12px;\n"
    "    font-weight: bold;\n"
    "    border: 1px solid #ff6b6b;\n"
    "    box-shadow: 0 0 5px rgba(255, 107, 107, 0.3);\n"
    "}\n"
    "QPushButton:hover {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #ff5252, stop:1 #ff3d3d);\n"
    "    border: 2px solid #ff6b6b;\n"
    "    box-shadow: 0 0 10px rgba(255, 107, 107, 0.5);\n"
    "}\n"
    "QPushButton:pressed {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #ee5a5a, stop:1 #dd4a4a);\n"
    "    box-shadow: 0 0 3px rgba(255, 107, 107, 0.3);\n"
    "}\n";

inline constexpr const char folder_button_style[] =
    "QPushButton {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #4ecdc4, stop:1 #45b7aa);\n"
    "    color: white;\n"
    "    border-radius: 5px;\n"
    "    padding: 5px;\n"
    "    font-size: 12px;\n"
    "    font-weight: bold;\n"
    "    border: 1px solid #4ecdc4;\n"
    "    box-shadow: 0 0 5px rgba(78, 205, 196, 0.3);\n"
    "}\n"
    "QPushButton:hover {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #45b7aa, stop:1 #3ba59a);\n"
    "    border: 2px solid #4ecdc4;\n"
    "    box-shadow: 0 0 10px rgba(78, 205, 196, 0.5);\n"
    "}\n"
    "QPushButton:pressed {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #45b7aa, stop:1 #3ba59a);\n"
    "    box-shadow: 0 0 3px rgba(78, 205, 196, 0.3);\n"
    "}\n";

inline constexpr const char groupbox_style[] =
    "QGroupBox {\n"
    "    border: 1px solid #0066cc;\n"
    "    border-radius: 8px;\n"
    "    margin-top: 10px;\n"
    "    padding: 10px;\n"
    "    background: rgba(255, 255, 255, 0.1);\n"
    "}\n"
    "QGroupBox::title {\n"
    "    subcontrol-origin: margin;\n"
    "    left: 10px;\n"
    "    padding: 0 5px;\n"
    "    color: #0066cc;\n"
    "    font-weight: bold;\n"
    "}\n";

inline constexpr const char main_title_style[] =
    "color: #00d4ff;\n"
    "text-shadow: 0 0 10px #00d4ff;\n";

inline constexpr const char title_group_style[] =
    "QGroupBox {\n"
    "    border: none;\n"
    "}\n";

inline constexpr const char status_style[] =
    "color: #00d4ff;\n"
    "font-weight: bold;\n"
    "font-size: 14px;\n"
    "text-shadow: 0 0 5px #00d4ff;\n";

// The program's own choices on the dark dialogs (the multi-size box and the
// pointer size): light text and a dark list, as the dialogs' other controls.
// The check box's light text is its palette's (MultiSizeBox): a `color` here
// would colour its tick too, light on the box's light field.
inline constexpr const char option_style[] =
    "QCheckBox {\n"
    "    font-size: 13px;\n"
    "}\n"
    "QComboBox {\n"
    "    color: #ffffff;\n"
    "    background: #0f3460;\n"
    "    border: 1px solid #00d4ff;\n"
    "    border-radius: 6px;\n"
    "    padding: 4px 8px;\n"
    "    min-width: 80px;\n"
    "}\n"
    "QComboBox QAbstractItemView {\n"
    "    color: #ffffff;\n"
    "    background: #16213e;\n"
    "    selection-background-color: #00d4ff;\n"
    "    selection-color: #1a1a2e;\n"
    "}\n";

inline constexpr const char selection_dialog_style[] =
    QUORVEL_DARK_DIALOG
    "    border: 1px solid #00d4ff;\n"
    "    border-radius: 10px;\n"
    "}\n"
    "QLabel {\n"
    "    color: #00d4ff;\n"
    "    font-size: 14px;\n"
    "}\n"
    "QRadioButton {\n"
    "    color: #ffffff;\n"
    "    font-size: 13px;\n"
    "    padding: 8px;\n"
    "    border-radius: 6px;\n"
    "}\n"
    "QRadioButton:hover {\n"
    "    background: rgba(0, 212, 255, 0.1);\n"
    "}\n"
    "QRadioButton::indicator {\n"
    "    width: 16px;\n"
    "    height: 16px;\n"
    "    border: 2px solid #00d4ff;\n"
    "    border-radius: 8px;\n"
    "    background: transparent;\n"
    "}\n"
    "QRadioButton::indicator:checked {\n"
    "    background: #00d4ff;\n"
    "}\n"
    QUORVEL_DIALOG_BUTTON
    "    font-size: 12px;\n"
    "}\n"
    QUORVEL_DIALOG_BUTTON_HOVER
    QUORVEL_DIALOG_BUTTON_PRESSED;

inline constexpr const char selection_title_style[] =
    "font-size: 18px;\n"
    "font-weight: bold;\n"
    "color: #00d4ff;\n"
    "text-shadow: 0 0 10px #00d4ff;\n"
    "margin-bottom: 10px;\n";

inline constexpr const char cancel_button_style[] =
    "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #444444, stop:1 #666666);\n"
    "color: white;\n"
    "border: none;\n"
    "border-radius: 6px;\n"
    "padding: 8px 20px;\n"
    "font-weight: bold;\n"
    "font-size: 12px;\n";

inline constexpr const char theme_dialog_style[] =
    QUORVEL_DARK_DIALOG
    "}\n"
    "QLabel {\n"
    "    color: #00d4ff;\n"
    "}\n"
    "QListWidget {\n"
    "    background: rgba(255, 255, 255, 0.05);\n"
    "    border: 1px solid rgba(0, 212, 255, 0.3);\n"
    "    border-radius: 10px;\n"
    "    padding: 10px;\n"
    "}\n"
    "QListWidget::item {\n"
    "    background: rgba(255, 255, 255, 0.05);\n"
    "    border-radius: 8px;\n"
    "    padding: 10px;\n"
    "    margin: 5px;\n"
    "}\n"
    "QListWidget::item:selected {\n"
    "    background: rgba(0, 212, 255, 0.2);\n"
    "    border: 1px solid #00d4ff;\n"
    "}\n"
    QUORVEL_DIALOG_BUTTON
    "}\n"
    QUORVEL_DIALOG_BUTTON_HOVER;

inline constexpr const char theme_title_style[] =
    "font-size: 24px;\n"
    "font-weight: bold;\n"
    "color: #00d4ff;\n"
    "text-shadow: 0 0 10px #00d4ff;\n";

inline constexpr const char hotspot_dialog_style[] =
    QUORVEL_DARK_DIALOG
    "    border: 1px solid #00d4ff;\n"
    "    border-radius: 10px;\n"
    "}\n"
    "QLabel {\n"
    "    color: #00d4ff;\n"
    "    font-size: 14px;\n"
    "}\n"
    "QSpinBox {\n"
    "    background: rgba(255, 255, 255, 0.1);\n"
    "    color: #ffffff;\n"
    "    border: 1px solid #00d4ff;\n"
    "    border-radius: 6px;\n"
    "    padding: 5px;\n"
    "}\n"
    "QSpinBox::up-button, QSpinBox::down-button {\n"
    "    background: rgba(0, 212, 255, 0.2);\n"
    "    border: none;\n"
    "}\n"
    QUORVEL_DIALOG_BUTTON
    "    font-size: 12px;\n"
    "}\n"
    QUORVEL_DIALOG_BUTTON_HOVER
    QUORVEL_DIALOG_BUTTON_PRESSED;

inline constexpr const char hotspot_info_style[] =
    "font-size: 16px;\n"
    "font-weight: bold;\n"
    "color: #00d4ff;\n"
    "text-shadow: 0 0 10px #00d4ff;\n";

inline constexpr const char coord_label_style[] =
    "font-size: 14px;\n"
    "color: #ffffff;\n"
    "font-weight: bold;\n";

inline constexpr const char resize_dialog_style[] =
    QUORVEL_NAVY_DIALOG
    "QLabel {\n"
    "    color: #ffffff;\n"
    "    font-family: 'Segoe UI', 'Microsoft YaHei', sans-serif;\n"
    "    font-size: 12pt;\n"
    "}\n"
    "QSpinBox {\n"
    "    background: rgba(0, 31, 84, 0.8);\n"
    "    color: #00d4ff;\n"
    "    border: 1px solid #00d4ff;\n"
    "    border-radius: 4px;\n"
    "    padding: 6px;\n"
    "    font-family: 'Segoe UI', 'Microsoft YaHei', sans-serif;\n"
    "    font-size: 10pt;\n"
    "}\n"
    "QSpinBox:hover {\n"
    "    border: 2px solid #00d4ff;\n"
    "    background: rgba(0, 31, 84, 0.9);\n"
    "}\n"
    "QSpinBox:focus {\n"
    "    border: 2px solid #00d4ff;\n"
    "    background: rgba(0, 31, 84, 1);\n"
    "    box-shadow: 0 0 10px rgba(0, 212, 255, 0.5);\n"
    "}\n"
    QUORVEL_FORM_BUTTON
    "}\n"
    QUORVEL_FORM_BUTTON_STATES;

inline constexpr const char form_title_style[] =
    "font-size: 14pt;\n"
    "font-weight: bold;\n"
    "color: #00d4ff;\n"
    "margin-bottom: 10px;\n";

inline constexpr const char info_panel_style[] =
    "background: rgba(0, 31, 84, 0.5);\n"
    "border: 1px solid #00d4ff;\n"
    "border-radius: 6px;\n";

inline constexpr const char info_label_style[] =
    "font-size: 11pt;\n";

inline constexpr const char target_dialog_style[] =
    QUORVEL_NAVY_DIALOG
    "QLabel {\n"
    "    color: #ffffff;\n"
    "    font-family: 'Segoe UI', 'Microsoft YaHei', sans-serif;\n"
    "    font-size: 12pt;\n"
    "    margin-bottom: 15px;\n"
    "}\n"
    QUORVEL_FORM_BUTTON
    "    min-width: 100px;\n"
    "}\n"
    QUORVEL_FORM_BUTTON_STATES;

}  // namespace quorvel::styles

#undef QUORVEL_DARK_DIALOG
#undef QUORVEL_DIALOG_BUTTON
#undef QUORVEL_DIALOG_BUTTON_HOVER
#undef QUORVEL_DIALOG_BUTTON_PRESSED
#undef QUORVEL_NAVY_DIALOG
#undef QUORVEL_FORM_BUTTON
#undef QUORVEL_FORM_BUTTON_STATES
