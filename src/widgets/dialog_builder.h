#pragma once
#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <QWidget>

#include "res/dialog_template.h"

class QDialog;

namespace widgets {

// Dialog units of a font: a horizontal unit is a quarter of the average
// character width, a vertical unit an eighth of the character height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int X(int units) const;
    int Y(int units) const;
    QRect ToPixels(int x, int y, int width, int height) const;

private:
    int baseX_ = 1;
    int baseY_ = 1;
};

// The template's face where this system has it, else a face that renders
// both Latin and Hangul at the template's size.
QFont DialogFont(const res::DialogTemplate& tmpl);

using ControlMap = QHash<int, QWidget*>;

// Makes every control of the template as a child of `dialog`, named by its
// numeric id ("1001"), and sets the dialog's title, frame, font, size and
// keyboard order. Returns the controls that have an id.
ControlMap BuildDialog(QDialog& dialog, const res::DialogTemplate& tmpl);

// The caption a screen reader names control `id` by when it has none of its
// own (a field or a list): the label to its left on its row, else the group
// frame around it; nullptr for none. BuildDialog gives each such control this
// name.
const char* AccessibleNameSource(const res::DialogTemplate& tmpl, int id);

// One more control on a dialog made by BuildDialog, placed in the same
// units; it gets no id and no place in the template's keyboard order.
QWidget* AddControl(QDialog& dialog, const res::ControlTemplate& control);

template <typename T = QWidget>
T* FindControl(QWidget& dialog, int id)
{
    return dialog.findChild<T*>(QString::number(id));
}

} // namespace widgets
