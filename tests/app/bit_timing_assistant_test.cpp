// The bit-timing assistant on its own and from the User BPS dialog's button:
// a pick fills the three lists, a cancel leaves everything as it was, and the
// button disturbs none of the dialog's own controls.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "config/bit_timing_assistant_dlg.h"
#include "config/bps_dlg.h"
#include "res/dialogs_user_bps.h"
#include "res/texts_bit_timing.h"
#include "support/gui_test_support.h"
#include "widgets/dialog_builder.h"

namespace idc = res::idc;

namespace {

// Searches the whole tree below `window`. A missing widget is reported by its name, but the test
// runs on and the caller gets nullptr.
template <typename T>
T* Named(const QWidget* window, const char* name)
{
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QTreeWidget* Results(const QWidget* assistant) { return Named<QTreeWidget>(assistant, "bitTimingResults"); }

// Types into the assistant the way a user does, key by key.
void Type(QWidget* assistant, const char* field, const QString& text)
{
    auto* edit = Named<QLineEdit>(assistant, field);
    edit->setFocus();
    edit->selectAll();
    // Backspace removes the selected text by itself, so the field ends up empty even when `text`
    // is empty and no key follows.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Drives a User BPS dialog from outside: Open gives it a setup and shows it, RunAssistant presses
// its button and works the assistant, and Shown reads back what the dialog displays. Each test
// gets a dialog of its own.
class AssistantFromBpsDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets need the application object, so it comes before the dialog.
        guitest::Application();
        dialog_ = std::make_unique<CBPSDlg>();
    }

    CBPSDlg& Open(UserBpsSetup value)
    {
        // The value goes in before show(): the tests read the lists right after Open and expect
        // them to match it.
        dialog_->value = value;
        dialog_->show();
        QCoreApplication::processEvents();
        return *dialog_;
    }

    QPushButton* Button() { return Named<QPushButton>(dialog_.get(), "bitTimingAssistant"); }
    QString ListText(int id) { return dialog_->Control<QComboBox>(id)->currentText(); }
    QString Text(int id) { return dialog_->Control<QLineEdit>(id)->text(); }
    // In the order BRP, TS1, TS2, rate, sampling point, which the expected lists of the tests
    // follow.
    QStringList Shown()
    {
        return {ListText(idc::BpsBrpList), ListText(idc::BpsTs1List), ListText(idc::BpsTs2List),
                Text(idc::BpsRate), Text(idc::BpsSamplingPoint)};
    }

    // Presses the button and runs `use` on the assistant once it is up; a
    // use that leaves it open fails and closes it, so the test never hangs.
    void RunAssistant(const std::function<void(QDialog*)>& use)
    {
        bool ran = false;
        // Registered before the click, because the click may not return until the modal assistant
        // is closed, and this callback is what closes it. The captured references stay valid, as
        // the callback does its work during that click.
        guitest::OnNextModal([&](QWidget* modal) {
            ran = true;
            auto* assistant = qobject_cast<QDialog*>(modal);
            // An ASSERT in here or in `use` leaves only that lambda, not the test, so the checks
            // after RunAssistant still run.
            ASSERT_NE(assistant, nullptr);
            EXPECT_EQ(assistant->objectName(), "bitTimingAssistantDialog");
            use(assistant);
            if (assistant->isVisible()) {
                ADD_FAILURE() << "the assistant stayed open";
                assistant->reject();
            }
        });
        guitest::Click(Button());
        // Without this, a button that opened nothing would skip every check in the callback
        // unnoticed.
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<CBPSDlg> dialog_;
};

// One pick: the rate and point are typed, `row` is the zero-based result to take, and the
// remaining fields are the texts the dialog must show afterwards.
struct PickCase {
    const char* name;
    // Written as a user may write it, with a k or M suffix or as plain bits per second: "500k" and
    // "500000" both lead to 500.0 Kbps.
    const char* rate;
    const char* point; // nullptr: left empty, 75 %
    int row;
    // The three list numbers are each one less than the count they give. For 5, 7, 2 a bit takes 6
    // x (1 + 8 + 3) = 72 clocks, and 36,000,000 / 72 is 500 Kbps; the sample falls after 9 of the
    // 12 parts, which is 75 %. A new case can be worked out the same way.
    const char* brp;
    const char* ts1;
    const char* ts2;
    const char* rateText;
    const char* pointText;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// bytes of the struct.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class AssistantPick : public AssistantFromBpsDlg, public ::testing::WithParamInterface<PickCase> {};

TEST_P(AssistantPick, FillsTheListsAndTheDialogShowsTheirTexts)
{
    const PickCase& c = GetParam();
    Open(0);
    RunAssistant([&](QDialog* assistant) {
        Type(assistant, "bitTimingRate", QString::fromLatin1(c.rate));
        if (c.point)
            Type(assistant, "bitTimingSamplingPoint", QString::fromLatin1(c.point));
        QTreeWidget* results = Results(assistant);
        // topLevelItem gives nullptr past the end, so the count is checked before the row is
        // taken.
        ASSERT_GT(results->topLevelItemCount(), c.row);
        results->setCurrentItem(results->topLevelItem(c.row));
        guitest::Click(Named<QPushButton>(assistant, "bitTimingUse"));
    });
    EXPECT_EQ(Shown(), (QStringList{c.brp, c.ts1, c.ts2, c.rateText, c.pointText}));

    // Right texts do not prove a right result, so OK is pressed and the packed value is taken
    // apart and compared with the same three numbers.
    guitest::Click(dialog_->Control(res::kIdOk));
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(BpsBrp(dialog_->value), QString(c.brp).toUInt());
    EXPECT_EQ(BpsTs1(dialog_->value), QString(c.ts1).toUInt());
    EXPECT_EQ(BpsTs2(dialog_->value), QString(c.ts2).toUInt());
}

// Every fixed rate of the CAN1 list and the odd rates at the default point,
// then a lower row and a chosen point.
INSTANTIATE_TEST_SUITE_P(
    Rates, AssistantPick,
    ::testing::Values(PickCase{"can1_20K", "20k", nullptr, 0, "89", "13", "4", "20.0 Kbps", "75.0 %"},
                      PickCase{"can1_25K", "25k", nullptr, 0, "71", "13", "4", "25.0 Kbps", "75.0 %"},
                      PickCase{"can1_40K", "40k", nullptr, 0, "44", "13", "4", "40.0 Kbps", "75.0 %"},
                      PickCase{"can1_50K", "50k", nullptr, 0, "35", "13", "4", "50.0 Kbps", "75.0 %"},
                      PickCase{"can1_100K", "100k", nullptr, 0, "17", "13", "4", "100.0 Kbps", "75.0 %"},
                      PickCase{"can1_125K", "125k", nullptr, 0, "17", "10", "3", "125.0 Kbps", "75.0 %"},
                      PickCase{"can1_200K", "200k", nullptr, 0, "8", "13", "4", "200.0 Kbps", "75.0 %"},
                      PickCase{"can1_250K", "250k", nullptr, 0, "8", "10", "3", "250.0 Kbps", "75.0 %"},
                      PickCase{"can1_500K", "500k", nullptr, 0, "5", "7", "2", "500.0 Kbps", "75.0 %"},
                      PickCase{"can1_1M", "1M", nullptr, 0, "2", "7", "2", "1000.0 Kbps", "75.0 %"},
                      PickCase{"odd33k333", "33.333k", nullptr, 0, "53", "13", "4", "33.3 Kbps", "75.0 %"},
                      PickCase{"odd83k333", "83.333k", nullptr, 0, "26", "10", "3", "83.3 Kbps", "75.0 %"},
                      PickCase{"odd95k238", "95.238k", nullptr, 0, "17", "14", "4", "95.2 Kbps", "76.2 %"},
                      PickCase{"odd800k", "800k", nullptr, 0, "2", "9", "3", "800.0 Kbps", "73.3 %"},
                      PickCase{"secondRowFor1M", "1M", nullptr, 1, "1", "12", "3", "1000.0 Kbps", "77.8 %"},
                      PickCase{"chosenPoint", "500000", "87.5", 0, "3", "14", "1", "500.0 Kbps", "88.9 %"}),
    [](const auto& info) { return std::string(info.param.name); });

// No row is selected here, so Enter has to take the first one: the same 26, 10, 3 that the
// odd83k333 pick expects of row 0.
TEST_F(AssistantFromBpsDlg, EnterInTheRateFieldTakesTheBestRow)
{
    Open(0);
    RunAssistant([](QDialog* assistant) {
        Type(assistant, "bitTimingRate", QStringLiteral("83.333k"));
        QTest::keyClick(Named<QLineEdit>(assistant, "bitTimingRate"), Qt::Key_Return);
    });
    EXPECT_EQ(Shown(), (QStringList{"26", "10", "3", "83.3 Kbps", "75.0 %"}));
    EXPECT_TRUE(dialog_->isVisible()) << "Enter in the assistant must not reach the dialog's OK";
}

// One way to leave the assistant without a pick. The function gets the open assistant and must
// close it, or RunAssistant reports a failure.
struct CancelCase {
    const char* name;
    std::function<void(QDialog*)> cancel;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class AssistantCancel : public AssistantFromBpsDlg, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(AssistantCancel, ChangesNothing)
{
    Open(ComposeBpsSetup(3, 12, 3));
    const QStringList before = Shown();
    RunAssistant([&](QDialog* assistant) {
        Type(assistant, "bitTimingRate", QStringLiteral("83.333k"));
        QTreeWidget* results = Results(assistant);
        // A row is selected before the cancel, so an assistant that applied its selection anyway
        // would move the dialog from 500 Kbps to about 83.3 Kbps and be caught.
        results->setCurrentItem(results->topLevelItem(2));
        GetParam().cancel(assistant);
    });
    EXPECT_EQ(Shown(), before);
    // Comparing with `before` alone would also pass if the dialog had never shown the setup, so
    // the starting texts are pinned too. By the same sum as for the picks, 4 x (1 + 13 + 4) = 72
    // clocks, sampled after 14 of 18 parts, 77.8 %.
    EXPECT_EQ(before, (QStringList{"3", "12", "3", "500.0 Kbps", "77.8 %"}));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->value, ComposeBpsSetup(3, 12, 3));
}

// Escape is sent to the results tree and not to the dialog, so the case also shows that the key
// gets from a child up to the dialog.
INSTANTIATE_TEST_SUITE_P(
    Ways, AssistantCancel,
    ::testing::Values(
        CancelCase{"cancelButton",
                   [](QDialog* assistant) { guitest::Click(Named<QPushButton>(assistant, "bitTimingCancel")); }},
        CancelCase{"escapeKey",
                   [](QDialog* assistant) { QTest::keyClick(Results(assistant), Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssistantFromBpsDlg, ButtonLeavesEverySpecifiedControlInPlace)
{
    Open(0);
    // The same template built bare, without the button.
    QDialog bare;
    widgets::BuildDialog(bare, res::UserBpsDialogTemplate());
    // Direct children only, since combo boxes have inner widgets of their own. Children are listed
    // in the order they were made unless one is raised or lowered, so index i means the same
    // control in both dialogs.
    const auto own = dialog_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const auto specified = bare.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QList<QWidget*> mine;
    for (QWidget* child : own)
        if (child != Button())
            mine << child;
    // An ASSERT, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(mine.size(), specified.size());
    for (int i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i]->geometry(), specified[i]->geometry()) << i;
        EXPECT_EQ(mine[i]->objectName(), specified[i]->objectName()) << i;
    }
    EXPECT_EQ(dialog_->size(), bare.size());

    const QRect button = Button()->geometry();
    EXPECT_TRUE(dialog_->rect().contains(button));
    for (QWidget* child : mine)
        EXPECT_FALSE(child->geometry().intersects(button)) << child->objectName().toStdString() << " "
                                                           << guitest::TextOf(child).toStdString();
    EXPECT_LE(Button()->sizeHint().width(), button.width()) << "the caption must not be cut";
}

TEST_F(AssistantFromBpsDlg, TabReachesTheButtonAfterTheLastListAndSpaceOpensIt)
{
    Open(0);
    dialog_->activateWindow();
    // Keyboard focus is given only in an active window, so the test waits for that before it
    // relies on focusWidget().
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    QComboBox* ts2 = dialog_->Control<QComboBox>(idc::BpsTs2List);
    ts2->setFocus();
    QTest::keyClick(ts2, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Button());

    bool opened = false;
    guitest::OnNextModal([&](QWidget* modal) {
        // The name is noted first, then whatever opened is rejected, so that the key press below
        // can return.
        opened = modal->objectName() == "bitTimingAssistantDialog";
        qobject_cast<QDialog*>(modal)->reject();
    });
    QTest::keyClick(Button(), Qt::Key_Space);
    EXPECT_TRUE(opened);
}

// Shows the assistant by itself with show() instead of a modal run, so the tests can type and
// check directly, with no callback.
class AssistantAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::Application();
        owned_ = std::make_unique<CBitTimingAssistantDlg>();
        owned_->show();
        QCoreApplication::processEvents();
    }
    QString Message() { return Named<QLabel>(owned_.get(), "bitTimingMessage")->text(); }
    bool UseEnabled() { return Named<QPushButton>(owned_.get(), "bitTimingUse")->isEnabled(); }

    // Made once the application exists: a test may run alone in its process.
    std::unique_ptr<CBitTimingAssistantDlg> owned_;
};

TEST_F(AssistantAlone, ShowsTheBestRowsWithTheirFigures)
{
    EXPECT_EQ(Message(), QString::fromUtf8(kTextBitTimingEnterRate));
    Type(owned_.get(), "bitTimingRate", QStringLiteral("33.333k"));
    QTreeWidget* results = Results(owned_.get());
    ASSERT_EQ(results->topLevelItemCount(), CBitTimingAssistantDlg::kShownRows);
    QStringList first;
    for (int column = 0; column < results->columnCount(); ++column)
        first << results->topLevelItem(0)->text(column);
    // 54 x (1 + 14 + 5) = 1080 clocks, and 36,000,000 / 1080 is 33333.333, which is 0.001 % above
    // the 33333 typed; the sample falls after 15 of 20 parts.
    EXPECT_EQ(first, (QStringList{"53", "13", "4", "33333.333", "+0.0010 %", "75.00 %"}));
    // The best row is selected from the start, which is why Use is enabled before the user picks
    // anything.
    EXPECT_EQ(results->currentItem(), results->topLevelItem(0));
    EXPECT_TRUE(UseEnabled());
    EXPECT_EQ(Message(), QString::fromUtf8(kTextBitTimingShownFormat).arg(20).arg(18365).arg(36));
}

struct InputCase {
    const char* name;
    const char* rate;
    const char* point;
    const char* message;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class AssistantInput : public AssistantAlone, public ::testing::WithParamInterface<InputCase> {};

TEST_P(AssistantInput, BadInputEmptiesTheListAndSaysWhy)
{
    // A good rate fills the list first, so that the empty list below is the work of the bad input
    // and not just the starting state.
    Type(owned_.get(), "bitTimingRate", QStringLiteral("500k"));
    ASSERT_GT(Results(owned_.get())->topLevelItemCount(), 0);
    Type(owned_.get(), "bitTimingRate", QString::fromLatin1(GetParam().rate));
    Type(owned_.get(), "bitTimingSamplingPoint", QString::fromLatin1(GetParam().point));
    EXPECT_EQ(Results(owned_.get())->topLevelItemCount(), 0);
    EXPECT_FALSE(UseEnabled());
    EXPECT_EQ(Message(), QString::fromUtf8(GetParam().message));
    // Enter takes a row when there is one; with the list empty it must leave the assistant open.
    QTest::keyClick(Named<QLineEdit>(owned_.get(), "bitTimingRate"), Qt::Key_Return);
    EXPECT_TRUE(owned_->isVisible()) << "nothing to take";
}

// The point cases keep the good rate 500k, so their message can only be about the point. Inputs
// accepted by the tests above mark the other side: 83.333k and 1M pass where 83.3333333k and 2M
// fail, and 87.5 passes where 77.7777 and 40 fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, AssistantInput,
    ::testing::Values(InputCase{"noRate", "", "", kTextBitTimingEnterRate},
                      InputCase{"rateNotANumber", "fast", "", kTextBitTimingRateNotANumber},
                      InputCase{"rateTooFine", "83.3333333k", "", kTextBitTimingRateTooFine},
                      InputCase{"rateTooFast", "2M", "", kTextBitTimingRateOutOfRange},
                      InputCase{"pointNotANumber", "500k", "late", kTextBitTimingPointNotANumber},
                      InputCase{"pointTooFine", "500k", "77.7777", kTextBitTimingPointTooFine},
                      InputCase{"pointTooEarly", "500k", "40", kTextBitTimingPointOutOfRange}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
