/*
 * Turns a dialog template into live Qt widgets. BuildDialog sets the font first, because the
 * dialog units that place the controls are measured from it; then it makes, parents and places
 * each control in template order, and ends with the tab order and the window's size. The returned
 * map only finds controls by id: the dialog owns them as their parent. AddControl puts a single
 * control into a dialog by the same making and placing steps.
 */
#include "widgets/dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <span>
#include <utility>

#include "widgets/artwork.h"
#include "widgets/color_static.h"
#include "widgets/drop_down_list.h"
#include "widgets/group_frame.h"
#include "widgets/numeric_edit.h"
#include "widgets/panel_cache_style.h"
#include "widgets/segmented_progress_bar.h"
#include "widgets/ui_text.h"

namespace widgets {
namespace {

using res::ControlKind;
using res::ControlTemplate;
namespace style = res::style;

// A closed drop-down list is as tall as a push button; the rest of its
// template height is the open list.
constexpr int kClosedListHeightUnits = 14;

// Rounds to the nearest whole number, halves away from zero, for a positive denominator: 7 * 6 / 4
// is 10.5 and gives 11, -7 gives -11. The wider product keeps the multiplication from overflowing.
int MulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product + (product >= 0 ? denominator / 2 : -denominator / 2)) / denominator);
}

// A control without a text has a null pointer, which must not reach QtText.
QString Text(const char* utf8)
{
    return utf8 ? QtText(utf8) : QString();
}

bool Has(const ControlTemplate& c, uint32_t flag)
{
    return (c.style & flag) != 0;
}

Qt::Alignment AlignmentOf(const ControlTemplate& c)
{
    Qt::Alignment alignment = Has(c, style::CenterH) ? Qt::AlignHCenter : Qt::AlignLeft;
    alignment |= Has(c, style::CenterV) ? Qt::AlignVCenter : Qt::AlignTop;
    return alignment;
}

// Sunken wins over the border flags; with none of the three the frame stays as the widget made it.
void ApplyFrame(QFrame& frame, const ControlTemplate& c)
{
    if (Has(c, style::Sunken))
        frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (Has(c, style::Border) || Has(c, style::ThinBorder))
        frame.setFrameStyle(QFrame::Box | QFrame::Plain);
}

QWidget* MakeButton(const ControlTemplate& c)
{
    auto* button = new QPushButton(Text(c.text));
    const bool isDefault = c.kind == ControlKind::DefaultButton;
    // Qt makes buttons in a dialog auto-default unless told otherwise, and Enter would then press
    // whichever has the focus instead of the template's default button.
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    return button;
}

// The caller makes the label, so QLabel and CColorStatic share these steps.
QWidget* MakeLabel(QLabel* label, const ControlTemplate& c)
{
    label->setText(Text(c.text));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(AlignmentOf(c));
    ApplyFrame(*label, c);
    return label;
}

QWidget* MakeEdit(QLineEdit* edit, const ControlTemplate& c)
{
    edit->setReadOnly(Has(c, style::ReadOnly));
    edit->setFrame(Has(c, style::Border));
    // The star in the pattern also accepts an empty field, so the user can clear it. The edit owns
    // the validator.
    if (Has(c, style::DigitsOnly))
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QWidget* MakePicture(const ControlTemplate& c)
{
    auto* picture = new QLabel;
    if (Has(c, style::Sunken))
        picture->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picture->setPixmap(ResourcePixmap(c.image));
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

// The progress control of the templates is the segmented kind.
QWidget* MakeProgressBar()
{
    return new CSegmentedProgressBar;
}

// The widget has no parent yet; the caller must give it one, which then owns it. A kind outside
// the switch gives an empty widget, so the result is never null.
QWidget* MakeControl(const ControlTemplate& c)
{
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
        return MakeButton(c);
    case ControlKind::CheckBox:
        return new QCheckBox(Text(c.text));
    case ControlKind::GroupBox:
        return new CGroupFrame(Text(c.text));
    case ControlKind::Label:
        return MakeLabel(new QLabel, c);
    case ControlKind::ColorStatic:
        return MakeLabel(new CColorStatic, c);
    case ControlKind::Edit:
        return MakeEdit(new QLineEdit, c);
    case ControlKind::NumericEdit:
        return MakeEdit(new CNumericEdit, c);
    case ControlKind::DropDownList:
        return new CDropDownList;
    case ControlKind::Picture:
        return MakePicture(c);
    case ControlKind::ProgressBar:
        return MakeProgressBar();
    }
    return new QWidget;
}

// Widening to the right would move a centred text off its place and stretch a sunken frame, so
// those labels keep the template's width.
bool RunsIntoTheGap(const ControlTemplate& c)
{
    if (c.kind == ControlKind::CheckBox)
        return true;
    return c.kind == ControlKind::Label && !Has(c, style::CenterH) && !Has(c, style::Sunken);
}

void Place(QWidget& widget, const ControlTemplate& c, const DialogUnits& units)
{
    QRect rect = units.ToPixels(c.x, c.y, c.width, c.height);
    if (c.kind == ControlKind::DropDownList) {
        // The template's height covers the open list, so what lies below the closed part sets the
        // number of visible items. With a font 16 pixels high, 100 units are 200 pixels and the
        // closed part 28; the other 172 hold 9 items of 18.
        const int closed = std::min(rect.height(), units.Y(kClosedListHeightUnits));
        const int itemHeight = std::max(1, widget.fontMetrics().height() + 2);
        static_cast<QComboBox&>(widget).setMaxVisibleItems(std::max(1, (rect.height() - closed) / itemHeight));
        rect.setHeight(closed);
    }
    // Only the corner comes from the template; the size follows the pixmap and its frame.
    if (c.kind == ControlKind::Picture)
        rect.setSize(widget.sizeHint());
    // A plain left-aligned label or check box may run into the gap after it
    // rather than lose its last characters where this system's faces are
    // wider (Windows' Korean face is, for the CAN 1 rate's check box).
    if (RunsIntoTheGap(c))
        rect.setWidth(std::max(rect.width(), widget.sizeHint().width()));
    widget.setGeometry(rect);
}

Qt::WindowFlags WindowFlagsOf(uint32_t frame)
{
    // This hint switches off Qt's default title bar parts, leaving those asked for below.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    flags |= (frame & res::frame::TaskBar) ? Qt::Window : Qt::Dialog;
    if (frame & res::frame::TitleBar)
        flags |= Qt::WindowTitleHint;
    if (frame & res::frame::SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// The vertical span a control takes when closed, in dialog units.
std::pair<int, int> RowOf(const ControlTemplate& c)
{
    const int height = c.kind == ControlKind::DropDownList ? std::min(c.height, kClosedListHeightUnits) : c.height;
    return {c.y, c.y + height};
}

bool HasNoCaption(const ControlTemplate& c)
{
    return c.kind == ControlKind::Edit || c.kind == ControlKind::NumericEdit || c.kind == ControlKind::DropDownList;
}

// What a screen reader calls a field or list that has no caption of its own:
// the label to its left on its row, as a sighted user reads it, or else the
// caption of the group frame around it.
const char* NameSourceOf(const ControlTemplate& field, std::span<const ControlTemplate> controls)
{
    // A list counts with its closed height, or its middle would fall on a lower row. A field at y
    // 40, 12 high, has its middle at 46, which a label at y 42, 8 high, covers.
    const auto [top, bottom] = RowOf(field);
    const int middle = (top + bottom) / 2;
    const ControlTemplate* label = nullptr;
    const ControlTemplate* group = nullptr;
    for (const ControlTemplate& c : controls) {
        if (!c.text || !*c.text)
            continue;
        // Of several labels to the left, the one furthest right is nearest to the field and wins.
        if (c.kind == ControlKind::Label && c.x < field.x && c.y <= middle && middle < c.y + c.height &&
            (!label || c.x > label->x))
            label = &c;
        // The frame must hold the field's top left corner; when several do, the last in the
        // template wins.
        if (c.kind == ControlKind::GroupBox && c.x <= field.x && c.y <= field.y && field.x < c.x + c.width &&
            field.y < c.y + c.height)
            group = &c;
    }
    if (label)
        return label->text;
    return group ? group->text : nullptr;
}

// The second trim removes a space left before the colon: "Rate :" becomes "Rate". Only one colon
// is dropped.
QString AccessibleNameOf(const char* caption)
{
    QString name = QtText(caption).trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

// Qt links widgets in pairs, so an id that is not in the map is skipped and its neighbours are
// joined.
void SetTabOrder(const ControlMap& controls, std::span<const int> order)
{
    QWidget* previous = nullptr;
    for (int id : order) {
        QWidget* next = controls.value(id);
        if (!next)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    // The resource format's average width: the 52 Latin letters, rounded.
    const QFontMetrics metrics(font);
    // Halves the width of a letter pair, rounding up: an advance of 390 gives 15 per pair and a
    // base of 8. The lower limit of 1 keeps the scale from becoming zero.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = std::max(1, (letters / 26 + 1) / 2);
    baseY_ = std::max(1, metrics.height());
}

int DialogUnits::X(int units) const
{
    // Four units across make one base width, eight down one base height: with a base width of 8,
    // 50 units are 100 pixels.
    return MulDiv(units, baseX_, 4);
}

int DialogUnits::Y(int units) const
{
    return MulDiv(units, baseY_, 8);
}

// Position and size are rounded separately, so edges that meet in units can be a pixel apart: with
// a base width of 6, X(1) + X(1) is 4 but X(2) is 3.
QRect DialogUnits::ToPixels(int x, int y, int width, int height) const
{
    return QRect(X(x), Y(y), X(width), Y(height));
}

QFont DialogFont(const res::DialogTemplate& tmpl)
{
    const QString face = PlainText(tmpl.fontFace);
    QFont font;
    if (QFontDatabase::hasFamily(face))
        font.setFamilies({face, QStringLiteral("NanumGothic")});
    else
        font.setFamilies(
            {QStringLiteral("NanumBarunGothic"), QStringLiteral("NanumGothic"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(tmpl.pointSize);
    return font;
}

ControlMap BuildDialog(QDialog& dialog, const res::DialogTemplate& tmpl)
{
    const QFont font = DialogFont(tmpl);
    // Children inherit this font once parented, so their size hints match the units measured from
    // it.
    dialog.setFont(font);
    dialog.setWindowFlags(WindowFlagsOf(tmpl.frame));
    dialog.setWindowTitle(QtText(tmpl.title));
    const DialogUnits units(font);

    ControlMap controls;
    for (const ControlTemplate& c : tmpl.controls) {
        QWidget* widget = MakeControl(c);
        widget->setParent(&dialog);
        // The program rewrites read-only fields (the counters above all);
        // their frames come from a cache. Set once the field has its parent,
        // which would otherwise hand it the dialog's style.
        if (c.kind == ControlKind::Edit && Has(c, style::ReadOnly) && Has(c, style::Border))
            widget->setStyle(CPanelCacheStyle::Shared());
        // A control without an id still belongs to the dialog, but cannot be found through the map
        // or given a place in the tab order.
        if (c.id != res::kNoId) {
            widget->setObjectName(QString::number(c.id));
            controls.insert(c.id, widget);
        }
        // Must follow setParent, since placing reads size hints and font metrics that depend on
        // the inherited font.
        Place(*widget, c, units);
        if (HasNoCaption(c)) {
            if (const char* caption = NameSourceOf(c, tmpl.controls))
                widget->setAccessibleName(AccessibleNameOf(caption));
        }
        // A frame drawn over its contents would catch their clicks.
        if (c.kind == ControlKind::GroupBox)
            widget->lower();
    }
    // Waits until the controls are in the dialog, as Qt orders only widgets of the same window.
    SetTabOrder(controls, tmpl.tabOrder);

    const QSize size(units.X(tmpl.width), units.Y(tmpl.height));
    if (tmpl.frame & res::frame::FixedSize)
        dialog.setFixedSize(size);
    else
        dialog.resize(size);
    return controls;
}

// Works from the template alone, with no dialog built. The kind of control is not tested here,
// unlike in BuildDialog. Null when the id is unknown or nothing names the control.
const char* AccessibleNameSource(const res::DialogTemplate& tmpl, int id)
{
    for (const ControlTemplate& c : tmpl.controls) {
        if (c.id == id)
            return NameSourceOf(c, tmpl.controls);
    }
    return nullptr;
}

// Measures with the dialog's present font, so the scale matches BuildDialog's while that font is
// kept. The control gets no object name, accessible name or tab place, and in a dialog already on
// screen the caller must show it.
QWidget* AddControl(QDialog& dialog, const res::ControlTemplate& control)
{
    QWidget* widget = MakeControl(control);
    widget->setParent(&dialog);
    Place(*widget, control, DialogUnits(dialog.font()));
    return widget;
}

} // namespace widgets
