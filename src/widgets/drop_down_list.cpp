#include "widgets/drop_down_list.h"

void CDropDownList::showPopup()
{
    emit popupAboutToShow();
    QComboBox::showPopup();
}
