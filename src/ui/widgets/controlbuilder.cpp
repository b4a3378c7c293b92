/*
 * Creates labels, buttons, check boxes and line edits as children of a parent widget, names and
 * positions them through the header's place() template, and changes an existing control's font
 * weight or text colour in place. Qt's parent-child tree takes ownership of each new control, so
 * callers keep only the returned pointer.
 */
#include "ui/widgets/controlbuilder.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace mtl::ui {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    return place(new QLabel(text, parent), name, geometry);
}

QLabel* makeWrappedLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    // Built without place(), so this label gets no object name; only its geometry is set.
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = place(new QPushButton(text, parent), name, geometry);
    button->setAutoDefault(false);
    return button;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& text, bool checked,
                        const QRect& geometry)
{
    auto* box = place(new QCheckBox(text, parent), name, geometry);
    // The state is set on a control that was just created, so no toggled handler has been
    // connected yet and none runs for the starting value.
    box->setChecked(checked);
    return box;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    return place(new QLineEdit(text, parent), name, geometry);
}

void setBold(QWidget* control)
{
    // Works on a copy of the control's current font, so family, size and the other attributes stay
    // and only the weight changes.
    QFont bold = control->font();
    bold.setBold(true);
    control->setFont(bold);
}

void setTextColor(QWidget* control, const QColor& color)
{
    // Setting a palette resolves and copies every brush even when nothing changes; a colour
    // that stays is common (a pass shows one band after another) and costs nothing here.
    const QPalette& current = control->palette();
    if (current.color(QPalette::WindowText) == color && current.color(QPalette::Text) == color
        && current.color(QPalette::ButtonText) == color)
        return;
    // All three text roles get the colour, so one call covers whichever role a label, an edit or a
    // button draws its text with.
    QPalette colours = control->palette();
    colours.setColor(QPalette::WindowText, color);
    colours.setColor(QPalette::Text, color);
    colours.setColor(QPalette::ButtonText, color);
    control->setPalette(colours);
}

} // namespace mtl::ui
