#include "widgets/drop_down_list.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace {

// Qt's own interface of a combo box names it by its chosen entry on Linux,
// leaving the label to a relation that not every reader follows, so a list
// of rates was heard as "500K BPS". This one keeps the name and the value
// apart, and still offers the open list as its child.
class DropDownListAccessible : public QAccessibleWidget {
public:
    explicit DropDownListAccessible(CDropDownList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return List()->currentText();
        if (t == QAccessible::Name && !List()->accessibleName().isEmpty())
            return List()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == List()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = List()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            List()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    CDropDownList* List() const { return static_cast<CDropDownList*>(widget()); }
};

QAccessibleInterface* DropDownListInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("CDropDownList"))
        return new DropDownListAccessible(static_cast<CDropDownList*>(object));
    return nullptr;
}

} // namespace

CDropDownList::CDropDownList(QWidget* parent) : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(DropDownListInterface);
        return true;
    }();
    (void)installed;
}

void CDropDownList::showPopup()
{
    emit popupAboutToShow();
    QComboBox::showPopup();
}
