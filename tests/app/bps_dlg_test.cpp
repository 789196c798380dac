// The User BPS dialog on its own: lists, live texts, OK's range check, keys.
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "config/bps_dlg.h"
#include "res/dialogs_user_bps.h"
#include "res/texts_config.h"
#include "support/gui_test_support.h"

namespace idc = res::idc;

namespace {

// Drives the User BPS dialog from outside, without a nested event loop: a test sets the packed
// word in value, shows the dialog, works its lists, buttons or keys, then reads the two text
// fields, the dialog result and value. The fixture keeps the dialog and a message box recorder for
// the length of one test, so a refused OK can be checked by the recorded box. Two parameterized
// suites carry the numbers: one loads packed words and checks what is displayed, the other makes
// choices and checks both the live texts and the word that OK returns.
class BpsDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is constructed, so this has to
        // come before the dialog is made.
        guitest::Application();
        owned_ = std::make_unique<CBPSDlg>();
    }

    // Shown without a nested loop, so the test drives it from outside; a
    // dialog ended by done() is hidden with its result set.
    CBPSDlg& Open(UserBpsSetup value)
    {
        // The word is set after construction and before show(), so the dialog has to select its
        // lists from value at that point and not in its constructor. The processEvents() call then
        // delivers what showing has queued before a test looks.
        owned_->value = value;
        owned_->show();
        QCoreApplication::processEvents();
        return *owned_;
    }

    QComboBox* List(int id) { return owned_->Control<QComboBox>(id); }
    QString Text(int id) { return owned_->Control<QLineEdit>(id)->text(); }
    // Takes field values, not list positions. The lists start at 1, so value n sits at index n -
    // 1: Choose(3, 12, 3) selects the indexes 2, 11 and 2.
    void Choose(int brp, int ts1, int ts2)
    {
        List(idc::BpsBrpList)->setCurrentIndex(brp - 1);
        List(idc::BpsTs1List)->setCurrentIndex(ts1 - 1);
        List(idc::BpsTs2List)->setCurrentIndex(ts2 - 1);
    }
    void PressOk() { guitest::Click(owned_->Control(res::kIdOk)); }
    // Both halves are needed: the result alone says nothing about whether the dialog has ended,
    // and visibility alone does not tell OK from Cancel.
    bool Accepted() const { return !owned_->isVisible() && owned_->result() == QDialog::Accepted; }
    bool StillOpen() const { return owned_->isVisible(); }

    // Declared before the dialog so that it is destroyed after it. It records for the dialog's
    // whole life.
    guitest::MessageBoxRecorder boxes_;
    std::unique_ptr<CBPSDlg> owned_;
};

TEST_F(BpsDlgTest, ListsHoldTheFieldRangesWithoutLeadingZeros)
{
    Open(0);
    const struct {
        int id;
        int count;
    } lists[] = {{idc::BpsBrpList, 1023}, {idc::BpsTs1List, 15}, {idc::BpsTs2List, 7}};
    for (const auto& list : lists) {
        QComboBox* combo = List(list.id);
        // A wrong count ends the test here, before the inner loop reads positions that may not
        // exist. The number of items is also the largest value: 1023, 15 and 7 fill fields of 10,
        // 4 and 3 bits.
        ASSERT_EQ(combo->count(), list.count) << list.id;
        for (int position = 0; position < list.count; ++position)
            ASSERT_EQ(combo->itemText(position), QString::number(position + 1)) << list.id;
    }
}

TEST_F(BpsDlgTest, CaptionLabelsAndFormulasAreShownAsStored)
{
    Open(0);
    EXPECT_EQ(owned_->windowTitle(), QString::fromUtf8("User CAN BPS 설정"));
    EXPECT_FALSE(owned_->windowFlags() & Qt::WindowCloseButtonHint);
    QStringList labels;
    // findChildren() searches the whole widget tree, so a label is found however deep it is
    // nested. The comparison below is on the complete text, not on a part of it.
    for (const QLabel* label : owned_->findChildren<QLabel*>())
        labels << label->text();
    for (const char* expected : {
             "BRP(= Baudrate Prescaler)",
             "TS1(= Time Segment1)",
             "TS2(= Time Segment2)",
             "계산된 CAN BPS",
             "계산된 CAN Sampling Point",
             "( 10K ~ 1M BPS 범위 설정 지원 )",
             "( 50% ~ 100% 범위 설정 지원 )",
             "CAN BPS 계산식 = ((36000000 / (BRP + 1)) / (TS1 + TS2 + 3)",
             "CAN Sampling Point 계산식 = ((TS1 + 2) / (TS1 + TS2 + 3)) * 100",
             "[ 주의 사항 ]",
             "1) TS1 > TS2",
             "2) CAN Sampling Point는 70% ~ 80% 범위로 사용 바랍니다",
         })
        EXPECT_TRUE(labels.contains(QString::fromUtf8(expected))) << expected;
}

// One packed word and what the dialog has to show for it right after opening, before any choice is
// made.
struct InitialCase {
    const char* name;
    UserBpsSetup value;
    const char* brp;
    const char* ts1;
    const char* ts2;
    const char* rate;
    const char* samplingPoint;
};

// GoogleTest uses this to print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const InitialCase& c, std::ostream* os) { *os << c.name; }

class BpsDlgInitialTest : public BpsDlgTest, public ::testing::WithParamInterface<InitialCase> {};

TEST_P(BpsDlgInitialTest, SelectsTheWordsFieldsAndShowsItsTexts)
{
    const InitialCase& c = GetParam();
    Open(c.value);
    EXPECT_EQ(List(idc::BpsBrpList)->currentText(), c.brp);
    EXPECT_EQ(List(idc::BpsTs1List)->currentText(), c.ts1);
    EXPECT_EQ(List(idc::BpsTs2List)->currentText(), c.ts2);
    EXPECT_EQ(Text(idc::BpsRate), QString::fromUtf8(c.rate));
    EXPECT_EQ(Text(idc::BpsSamplingPoint), QString::fromUtf8(c.samplingPoint));
}

// BRP 3, TS1 12, TS2 3 packed by hand: 3 | 12 << 10 | 3 << 14.
constexpr UserBpsSetup k500K = 3u | (12u << 10) | (3u << 14);

// The rate is 36000000 / (BRP + 1) / (TS1 + TS2 + 3) and the sampling point (TS1 + 2) / (TS1 + TS2
// + 3). For 3, 12, 3 that is 36000000 / 4 / 18 = 500000 and 14 / 18 = 77.8 %. A zero field has no
// list item, so it counts as 1 in the texts too: 15, 1, 2 gives 36000000 / 16 / 6 = 375000 and 3 /
// 6 = 50 %.
INSTANTIATE_TEST_SUITE_P(
    Words, BpsDlgInitialTest,
    ::testing::Values(InitialCase{"EmptyEntryShowsOnes", 0, "1", "1", "1", "3600.0 Kbps", "60.0 %"},
                      InitialCase{"PlainWord", k500K, "3", "12", "3", "500.0 Kbps", "77.8 %"},
                      InitialCase{"SetFlagAndJumpWidthIgnored", k500K | 0x80000000u | (1u << 17), "3", "12", "3",
                                  "500.0 Kbps", "77.8 %"},
                      // Only TS1 is zero: that list alone falls back to 1.
                      InitialCase{"ZeroFieldShowsOne", 15u | (2u << 14), "15", "1", "2", "375.0 Kbps", "50.0 %"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    int brp, ts1, ts2;
    const char* rate;
    const char* samplingPoint;
    bool accepted;
    unsigned sjw; // of the returned word, when accepted
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class BpsDlgChoiceTest : public BpsDlgTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BpsDlgChoiceTest, ShowsLiveTextsAndOkAcceptsOnlyValidWords)
{
    const ChoiceCase& c = GetParam();
    // Starting from word 0 lets the refusal branch prove that value was not written, since every
    // choice below packs to something other than 0.
    Open(0);
    Choose(c.brp, c.ts1, c.ts2);
    EXPECT_EQ(Text(idc::BpsRate), QString::fromUtf8(c.rate));
    EXPECT_EQ(Text(idc::BpsSamplingPoint), QString::fromUtf8(c.samplingPoint));

    PressOk();
    if (!c.accepted) {
        EXPECT_TRUE(StillOpen());
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        EXPECT_EQ(boxes_.Boxes()[0].text, QString::fromUtf8(kTextBpsDlgInvalidSetting));
        EXPECT_EQ(boxes_.Boxes()[0].icon, MessageIcon::Error);
        EXPECT_EQ(owned_->value, 0u) << "a refused choice must not reach the caller";
        EXPECT_EQ(List(idc::BpsBrpList)->currentIndex(), c.brp - 1) << "the user's choice stays";
        return;
    }
    EXPECT_TRUE(Accepted());
    EXPECT_TRUE(boxes_.Boxes().empty());
    const UserBpsSetup word = owned_->value;
    // The fields hold the chosen numbers themselves. Only the list index is one lower, so a word
    // built from indexes would fail here.
    EXPECT_EQ(BpsBrp(word), unsigned(c.brp));
    EXPECT_EQ(BpsTs1(word), unsigned(c.ts1));
    EXPECT_EQ(BpsTs2(word), unsigned(c.ts2));
    // The user has no list for this field; the dialog derives it from TS2. The accepted rows fit
    // the smaller of TS2 - 1 and 3: TS2 of 1, 3, 5 and 7 gives 0, 2, 3 and 3.
    EXPECT_EQ(BpsSjw(word), c.sjw);
    EXPECT_EQ(word & 0xFFF80000u, 0u) << "bits 19-31, the set flag among them, stay clear";
}

// The limits apply to the exact rate, not to the rounded text. BRP 199 gives 36000000 / 200 / 18 =
// 10000 and passes, while BRP 200 gives about 9950, which still reads 10.0 Kbps but is refused.
// The row 5, 5, 5 is within both ranges at 461.5 Kbps and 53.8 %, so only the rule TS1 > TS2 can
// refuse it. BRP 127 with 15 and 7 gives exactly 11.25 Kbps, which has to round up to 11.3.
INSTANTIATE_TEST_SUITE_P(
    Choices, BpsDlgChoiceTest,
    ::testing::Values(ChoiceCase{"Rate500K", 3, 12, 3, "500.0 Kbps", "77.8 %", true, 2},
                      ChoiceCase{"LowestRate10K", 199, 12, 3, "10.0 Kbps", "77.8 %", true, 2},
                      ChoiceCase{"JustBelow10KReadsTheSame", 200, 12, 3, "10.0 Kbps", "77.8 %", false, 0},
                      ChoiceCase{"HighestRate1M", 1, 12, 3, "1000.0 Kbps", "77.8 %", true, 2},
                      ChoiceCase{"Above1M", 4, 3, 1, "1028.6 Kbps", "71.4 %", false, 0},
                      ChoiceCase{"Ts1EqualTs2", 5, 5, 5, "461.5 Kbps", "53.8 %", false, 0},
                      ChoiceCase{"Ts1BelowTs2", 9, 4, 6, "276.9 Kbps", "46.2 %", false, 0},
                      ChoiceCase{"AllOnes", 1, 1, 1, "3600.0 Kbps", "60.0 %", false, 0},
                      ChoiceCase{"HalfwayRoundsUp", 127, 15, 7, "11.3 Kbps", "68.0 %", true, 3},
                      ChoiceCase{"Ts2OneGivesJumpWidth0", 9, 12, 1, "225.0 Kbps", "87.5 %", true, 0},
                      ChoiceCase{"Ts2FiveGivesJumpWidth3", 9, 12, 5, "180.0 Kbps", "70.0 %", true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BpsDlgTest, KeyboardSelectionUpdatesTheTextsAtOnce)
{
    Open(k500K);
    QComboBox* ts2 = List(idc::BpsTs2List);
    ts2->setFocus();
    // Down moves the closed list from 3 to 4 without opening it. With TS2 at 4 the divisor grows
    // to 19: 36000000 / 4 / 19 gives 473.7 Kbps and 14 / 19 gives 73.7 %.
    QTest::keyClick(ts2, Qt::Key_Down);
    EXPECT_EQ(ts2->currentText(), "4");
    EXPECT_EQ(Text(idc::BpsRate), QString::fromUtf8("473.7 Kbps"));
    EXPECT_EQ(Text(idc::BpsSamplingPoint), QString::fromUtf8("73.7 %"));
}

TEST_F(BpsDlgTest, AListWithoutSelectionMakesOkRefuse)
{
    Open(k500K);
    // Index -1 is Qt's way of having no current item, so there is no TS1 to pack although the
    // other two lists still hold valid choices.
    List(idc::BpsTs1List)->setCurrentIndex(-1);
    PressOk();
    EXPECT_TRUE(StillOpen());
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
}

TEST_F(BpsDlgTest, EnterNeverPressesOkWhereverTheFocusIs)
{
    Open(0); // OK would refuse this word with a box
    // The buttons are in the list because QDialog normally lets Enter press a focused or default
    // button. Here even a focused OK must ignore both the main Return key and the keypad's Enter.
    for (int id : {idc::BpsBrpList, idc::BpsTs2List, idc::BpsRate, res::kIdOk, res::kIdCancel}) {
        QWidget* control = owned_->Control(id);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        QTest::keyClick(control, Qt::Key_Enter);
        EXPECT_TRUE(StillOpen()) << id;
    }
    EXPECT_TRUE(boxes_.Boxes().empty());

    Choose(3, 12, 3); // a valid word: Enter still must not accept it
    QTest::keyClick(List(idc::BpsTs2List), Qt::Key_Return);
    EXPECT_TRUE(StillOpen());
}

TEST_F(BpsDlgTest, EscapeCancelsEvenAfterARefusedOk)
{
    Open(k500K);
    // TS1 equal to TS2 makes OK refuse, which leaves the dialog open for Escape.
    Choose(5, 5, 5);
    PressOk();
    ASSERT_TRUE(StillOpen());
    QTest::keyClick(List(idc::BpsTs1List), Qt::Key_Escape);
    EXPECT_FALSE(owned_->isVisible());
    EXPECT_EQ(owned_->result(), QDialog::Rejected);
}

TEST_F(BpsDlgTest, CancelButtonEndsWithCancel)
{
    Open(k500K);
    guitest::Click(owned_->Control(res::kIdCancel));
    // A new QDialog already has the result Rejected, which is 0, so only its being hidden shows
    // that Cancel ended it.
    EXPECT_FALSE(owned_->isVisible());
    EXPECT_EQ(owned_->result(), QDialog::Rejected);
}

// The window manager's close box (a close request from outside) is neither
// OK nor Cancel: the caller keeps the entry as it was.
TEST_F(BpsDlgTest, TheDesktopsCloseBoxEndsWithItsOwnResult)
{
    Open(k500K);
    Choose(15, 12, 3);
    QCloseEvent request;
    // sendEvent() delivers the request before it returns, so the event can live on the stack and
    // the checks can follow directly.
    QApplication::sendEvent(owned_.get(), &request);
    EXPECT_FALSE(owned_->isVisible());
    // QDialog's own handling of a close request would reject, which a caller could not tell from
    // Cancel. The separate code keeps the two apart.
    EXPECT_EQ(owned_->result(), CBPSDlg::kClosedByWindow);
    EXPECT_NE(owned_->result(), QDialog::Rejected);
}

} // namespace
