/* Tablornis skin: a light, flat look with one accent colour.
   A Qt style sheet; the program applies it to its main window and dialogs. */

QWidget#Form1, QDialog, QMessageBox {
    background: #f3f5f8;
    color: #1f2933;
}

QToolTip {
    background: #1f2933;
    color: #ffffff;
    border: none;
    padding: 4px 6px;
}

/* buttons */

QPushButton {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, stop: 1 #f4f6f9);
    color: #1f2933;
    border: 1px solid #c5ccd6;
    border-radius: 5px;
    padding: 0px 10px;
}

QPushButton:hover {
    background: #eef4ff;
    border-color: #3b74d8;
}

QPushButton:pressed {
    background: #dce8fd;
    border-color: #2a5fc0;
}

/* the focus mark: a thick dark-blue ring and a tint, on every control that takes the keyboard */
QPushButton:focus {
    background: #e3ecfc;
    border: 2px solid #1f55b8;
}

QPushButton:disabled {
    background: #eef0f3;
    color: #9aa3ae;
    border-color: #d8dde4;
}

/* the one action that starts the work */
QPushButton#PushButton2 {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #3b7be6, stop: 1 #2563d4);
    color: #ffffff;
    border: 1px solid #1f55b8;
}

QPushButton#PushButton2:hover {
    background: #1f5ccc;
}

QPushButton#PushButton2:pressed {
    background: #1a4fb0;
}

QPushButton#PushButton2:focus {
    border: 3px solid #0b1f4d;
    text-decoration: underline;
}

QPushButton#PushButton3 {
    padding: 0px;
}

/* panels */

QGroupBox {
    background: #ffffff;
    border: 1px solid #dde2e8;
    border-radius: 7px;
    margin-top: 7px;
}

QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0px 4px;
    color: #2f3d4c;
}

/* the output folder row sits inside "Save Option" */
QGroupBox#Frame4 {
    background: #f7f9fb;
    border: 1px solid #e6eaef;
    border-radius: 5px;
    margin-top: 0px;
}

QGroupBox#Frame4:disabled {
    background: #f1f3f6;
}

QRadioButton, QCheckBox, QLabel {
    background: transparent;
    color: #1f2933;
}

QRadioButton:focus, QCheckBox:focus {
    background: #e3ecfc;
    border: 1px solid #1f55b8;
    border-radius: 4px;
    color: #13306b;
}

QRadioButton:disabled, QCheckBox:disabled, QLabel:disabled {
    color: #9aa3ae;
}

QRadioButton::indicator {
    width: 12px;
    height: 12px;
    border: 1px solid #8a96a6;
    border-radius: 7px;
    background: #ffffff;
}

QRadioButton::indicator:hover {
    border-color: #3b74d8;
}

QRadioButton::indicator:checked {
    border-color: #2563d4;
    background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5,
                                stop: 0 #2563d4, stop: 0.5 #2563d4, stop: 0.6 #ffffff, stop: 1 #ffffff);
}

QRadioButton::indicator:disabled {
    border-color: #c5ccd6;
    background: #f1f3f6;
}

QRadioButton::indicator:checked:disabled {
    background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5,
                                stop: 0 #9aa3ae, stop: 0.5 #9aa3ae, stop: 0.6 #f1f3f6, stop: 1 #f1f3f6);
}

/* text entry */

QLineEdit {
    background: #ffffff;
    color: #1f2933;
    border: 1px solid #c5ccd6;
    border-radius: 4px;
    padding: 0px 5px;
    selection-background-color: #3b74d8;
    selection-color: #ffffff;
}

QLineEdit:focus {
    border: 2px solid #1f55b8;
    padding: 0px 4px;
}

QComboBox {
    background: #ffffff;
    color: #1f2933;
    border: 1px solid #c5ccd6;
    border-radius: 4px;
    padding: 0px 5px;
}

QComboBox:focus {
    border: 2px solid #1f55b8;
    padding: 0px 4px;
}

QLineEdit:disabled {
    background: #f1f3f6;
    color: #9aa3ae;
    border-color: #dde2e8;
}

/* the list of files */

QTableView, QTreeView, QListView {
    background: #ffffff;
    alternate-background-color: #f7f9fb;
    color: #1f2933;
    border: 1px solid #c5ccd6;
    border-radius: 6px;
    selection-background-color: #d6e4fc;
    selection-color: #13306b;
}

QTableView:focus, QTreeView:focus, QListView:focus {
    border: 2px solid #1f55b8;
}

QHeaderView {
    background: #f3f5f8;
    border: none;
    border-bottom: 1px solid #dde2e8;
    border-top-left-radius: 6px;
    border-top-right-radius: 6px;
}

QHeaderView::section {
    font-weight: bold;
    background: #f3f5f8;
    color: #2f3d4c;
    border: none;
    border-bottom: 1px solid #dde2e8;
    padding: 3px 6px;
}

QScrollBar:vertical {
    background: transparent;
    width: 10px;
    margin: 2px;
}

QScrollBar:horizontal {
    background: transparent;
    height: 10px;
    margin: 2px;
}

QScrollBar::handle:vertical, QScrollBar::handle:horizontal {
    background: #c5ccd6;
    border-radius: 3px;
    min-width: 24px;
    min-height: 24px;
}

QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover {
    background: #9aa6b5;
}

QScrollBar::add-line, QScrollBar::sub-line {
    width: 0px;
    height: 0px;
}

QScrollBar::add-page, QScrollBar::sub-page {
    background: transparent;
}

/* progress */

QProgressBar {
    background: #e4e8ee;
    color: #1f2933;
    border: none;
    border-radius: 6px;
    text-align: center;
}

QProgressBar::chunk {
    background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #2f9e63, stop: 1 #3cb878);
    border-radius: 6px;
}
