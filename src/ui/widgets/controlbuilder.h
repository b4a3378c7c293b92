// Building windows in code: each control gets its design name as its object name and its
// place by absolute geometry, the way the windows were laid out. Every region of a window is
// built with these.
#pragma once

#include <QRect>
#include <QString>

class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mtl::ui {

// Names a control (its design name; none for a nameless caption) and puts it in its place.
template <typename Control>
Control* place(Control* control, const char* name, const QRect& geometry)
{
    if (name) control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
// A label whose text wraps inside the given place, read from its top left corner.
QLabel* makeWrappedLabel(QWidget* parent, const QString& text, const QRect& geometry);
// Buttons take no part in Return handling unless made default.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& text, bool checked,
                        const QRect& geometry);
QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
void setBold(QWidget* control);
// The colour of a label's or control's text.
void setTextColor(QWidget* control, const QColor& color);

} // namespace mtl::ui
