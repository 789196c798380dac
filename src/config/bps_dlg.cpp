#include "config/bps_dlg.h"

#include <QCloseEvent>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "config/bit_timing_assistant_dlg.h"
#include "res/dialogs_user_bps.h"
#include "res/texts_bit_timing.h"
#include "res/texts_config.h"
#include "widgets/message_box.h"
#include "widgets/ui_text.h"

namespace idc = res::idc;

namespace {

struct FieldList {
    int id;
    int count; // items "1" .. count; position p stands for the field value p + 1
    unsigned (*field)(UserBpsSetup);
};

constexpr FieldList kFieldLists[] = {
    {idc::BpsBrpList, 1023, BpsBrp},
    {idc::BpsTs1List, 15, BpsTs1},
    {idc::BpsTs2List, 7, BpsTs2},
};

// The assistant button, in dialog units: right of the three lists, between
// the range notes above and the Cancel button below, its edges in line with
// the notes (x 213) and with Cancel (right edge 317).
constexpr int kAssistantX = 213;
constexpr int kAssistantY = 162;
constexpr int kAssistantWidth = 104;
constexpr int kAssistantHeight = 14;

} // namespace

CBPSDlg::CBPSDlg(QWidget* parent) : CModalDialog(parent)
{
    BuildControls(res::UserBpsDialogTemplate());
    connect(Control<QAbstractButton>(res::kIdOk), &QAbstractButton::clicked, this, &CBPSDlg::accept);
    connect(Control<QAbstractButton>(res::kIdCancel), &QAbstractButton::clicked, this, &CBPSDlg::reject);
    AddBitTimingAssistantButton();
    DiscardEnterKey();
}

void CBPSDlg::AddBitTimingAssistantButton()
{
    auto* button = new QPushButton(QtText(kTextBitTimingAssistantButton), this);
    button->setObjectName(QStringLiteral("bitTimingAssistant"));
    button->setAutoDefault(false);
    const widgets::DialogUnits units(font());
    button->setGeometry(units.ToPixels(kAssistantX, kAssistantY, kAssistantWidth, kAssistantHeight));
    // Reached by Tab right after the last list it fills.
    QWidget::setTabOrder(Control(idc::BpsTs2List), button);
    connect(button, &QPushButton::clicked, this, &CBPSDlg::OnBitTimingAssistant);
}

void CBPSDlg::OnBitTimingAssistant()
{
    CBitTimingAssistantDlg assistant(this);
    if (assistant.exec() != QDialog::Accepted)
        return;
    // Each list's change shows the texts as a choice by hand would.
    SelectWord(assistant.Chosen());
}

bool CBPSDlg::OnInitDialog()
{
    FillLists();
    SelectFromValue();
    for (const FieldList& list : kFieldLists)
        connect(Control<QComboBox>(list.id), &QComboBox::currentIndexChanged, this, &CBPSDlg::OnSelChange);
    OnSelChange();
    return true;
}

void CBPSDlg::FillLists()
{
    for (const FieldList& list : kFieldLists) {
        auto* combo = Control<QComboBox>(list.id);
        for (int item = 1; item <= list.count; ++item)
            combo->addItem(QString::number(item));
    }
}

void CBPSDlg::SelectFromValue()
{
    SelectWord(value);
}

void CBPSDlg::SelectWord(UserBpsSetup word)
{
    for (const FieldList& list : kFieldLists) {
        const unsigned field = list.field(word);
        Control<QComboBox>(list.id)->setCurrentIndex(field == 0 ? 0 : static_cast<int>(field) - 1);
    }
}

UserBpsSetup CBPSDlg::ChosenWord() const
{
    // A list without a selection gives 0, which no valid word has.
    const auto chosen = [this](int id) { return Control<QComboBox>(id)->currentIndex() + 1; };
    return ComposeBpsSetup(chosen(idc::BpsBrpList), chosen(idc::BpsTs1List), chosen(idc::BpsTs2List));
}

void CBPSDlg::OnSelChange()
{
    const UserBpsSetup word = ChosenWord();
    Control<QLineEdit>(idc::BpsRate)->setText(QtText(FormatCanBps(word)));
    Control<QLineEdit>(idc::BpsSamplingPoint)->setText(QtText(FormatSamplingPoint(word)));
}

void CBPSDlg::closeEvent(QCloseEvent* event)
{
    done(kClosedByWindow);
    event->accept();
}

void CBPSDlg::accept()
{
    const UserBpsSetup word = ChosenWord();
    if (!IsValidBpsSetup(word)) {
        ShowMessageBox(this, QtText(kTextBpsDlgInvalidSetting), MessageIcon::Error);
        return;
    }
    value = word;
    QDialog::accept();
}

