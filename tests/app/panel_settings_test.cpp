// The configuration panel against the virtual repeater: read, defaults,
// write, the User BPS rows and the numeric edits. What the repeater received
// and holds afterwards is checked, not only what the panel shows.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <array>

#include "config/bps_dlg.h"
#include "link/frame.h"
#include "res/dialogs_main.h"
#include "res/dialogs_user_bps.h"
#include "res/texts_config.h"
#include "support/gui_test_support.h"
#include "support/quick_device.h"
#include "support/settings_block_words.h"
#include "update/update_sequence.h"
#include "widgets/color_static.h"
#include "widgets/numeric_edit.h"

namespace {

namespace idc = res::idc;
using guitest::MainWindowTest;
using guitest::Utf8;

using testsupport::BlockOf;
using testsupport::ConfigWordOf;
using testsupport::UserBpsOf;
using testsupport::UserBpsWords;

// BRP 3, TS1 12, TS2 3 with its jump-width code 2 and the set flag, packed
// by hand: 500.0 Kbps, 77.8 %.
constexpr uint32_t kSet500K = 0x80000000u | (2u << 17) | (3u << 14) | (12u << 10) | 3u;
// BRP 15 of the same segments: 125.0 Kbps, 77.8 %.
constexpr uint32_t kSet125K = 0x80000000u | (2u << 17) | (3u << 14) | (12u << 10) | 15u;
const QString k500KSummary = QStringLiteral("500.0 Kbps,  77.8 %");
const QString k125KSummary = QStringLiteral("125.0 Kbps,  77.8 %");

// The ConfigWord fields laid out by hand, the marker bits 23 and 27 set.
uint32_t ConfigWord(uint32_t timeout, uint32_t buffers, uint32_t mailboxes, uint32_t diff, uint32_t can1)
{
    // Nothing is masked, so a value too wide for its field would spill into the next: timeout and
    // buffers have 10 bits each (at most 1023), can1 the top 4 (at most 15). For example (500, 50,
    // 1, 0, 5) gives 0x5890C9F4, the configuration word of the defaults.
    return timeout | buffers << 10 | mailboxes << 20 | 1u << 23 | diff << 26 | 1u << 27 | can1 << 28;
}

std::vector<uint8_t> WriteRequest(const SettingsBlock& block)
{
    // Framed by the program's own MakeFrame, so comparing with it checks the block sent, not the
    // framing; the defaults test spells its frame out byte by byte for that.
    return MakeFrame(0x10, {block.begin(), block.end()});
}

// The panel's inputs other than the User BPS rows, as shown.
struct ExpectedView {
    const char* mailboxes;
    const char* timeout;
    const char* buffers;
    // Stands for two things in ExpectView: the check box is ticked, and the CAN 1 list is enabled.
    bool diff;
    const char* can1;
};

class PanelTest : public MainWindowTest {
protected:
    void SetDeviceSettings(const SettingsBlock& block)
    {
        // Changes the model directly and not over the link, so it adds nothing to the frames that
        // the tests compare.
        Repeater().WithModel([&](sim::RepeaterModel& model) { model.SetSettings(block); });
    }
    SettingsBlock DeviceSettings()
    {
        // The lambda's deduced return type is a plain value, so the block is copied out of the
        // model and stays as it was when later commands change the device.
        return Repeater().WithModel([](sim::RepeaterModel& model) { return model.Settings(); });
    }
    uint32_t DeviceWrites()
    {
        return Repeater().WithModel([](sim::RepeaterModel& model) { return model.SettingsWriteCount(); });
    }
    void Fault(uint8_t functionCode, sim::FaultKind kind)
    {
        Repeater().InjectFault(testsupport::FaultOn(functionCode, kind));
    }

    // Opens the link and forgets the identification exchange.
    void OpenLinkQuietly()
    {
        OpenLink();
        // Tests compare the whole frame list or index into it, so it has to start with the panel's
        // own first request.
        Repeater().ClearReceivedFrames();
    }
    void ReadFromDevice(const SettingsBlock& block)
    {
        SetDeviceSettings(block);
        Click(idc::ReadSettings);
        // A failed ASSERT leaves only this helper, not the test that called it; the checks after
        // the call still run.
        ASSERT_EQ(Text(idc::MessageLine), Utf8(kTextSettingsReadDone));
    }

    std::vector<std::vector<uint8_t>> Frames() { return Repeater().ReceivedFrames(); }
    size_t FramesOf(uint8_t functionCode)
    {
        size_t count = 0;
        // The function code is the second byte, after the address; the size test keeps a shorter
        // frame from being read past its end. The bool adds 0 or 1.
        for (const auto& frame : Frames())
            count += frame.size() > 1 && frame[1] == functionCode;
        return count;
    }

    // Entries count from 1 as on the panel, while the id array and Config().userBps count from 0:
    // entry 4 is userBps[3].
    QString Summary(int entry) { return Text(idc::UserBpsSummary[entry - 1]); }
    CNumericEdit* Edit(int id) { return Control<CNumericEdit>(id); }
    QComboBox* List(int id) { return Control<QComboBox>(id); }
    QCheckBox* DiffBps() { return Control<QCheckBox>(idc::UseDiffBps); }

    // Replaces the edit's text by typing, as a user would.
    void Type(int id, const QString& keys)
    {
        CNumericEdit* edit = Edit(id);
        edit->setFocus();
        // With the old text selected, the first accepted key replaces it. A refused key must leave
        // the selection alone: "a7b" typed over "50" has to end as "7".
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    // Everything the panel shows, to prove that a failed exchange left it be.
    QStringList PanelView()
    {
        // Twelve strings in a fixed order: six summaries, four fields, then the check box and the
        // enabled state of the CAN 1 list. Two views can thus be compared as a whole.
        QStringList view;
        for (int n = 1; n <= 6; ++n)
            view << Summary(n);
        for (int id : {idc::TxMailboxList, idc::TxTimeout, idc::RxBufferCount, idc::Can1BpsList})
            view << Text(id);
        view << QString::number(DiffBps()->isChecked()) << QString::number(Enabled(idc::Can1BpsList));
        return view;
    }

    void ExpectView(const ExpectedView& v)
    {
        EXPECT_EQ(Text(idc::TxMailboxList), Utf8(v.mailboxes));
        EXPECT_EQ(Text(idc::TxTimeout), Utf8(v.timeout));
        EXPECT_EQ(Text(idc::RxBufferCount), Utf8(v.buffers));
        EXPECT_EQ(DiffBps()->isChecked(), v.diff);
        EXPECT_EQ(Text(idc::Can1BpsList), Utf8(v.can1));
        // The CAN 1 list is usable exactly when the check box is ticked, so a read or a reset has
        // to update the enabled state along with the box.
        EXPECT_EQ(Enabled(idc::Can1BpsList), v.diff);
    }

    // Runs `press` and answers the User BPS dialog it opens with `answer`.
    void WithUserBpsDialog(const std::function<void()>& press, const std::function<void(CBPSDlg&)>& answer)
    {
        bool seen = false;
        // Must be set up before `press`, because the modal dialog is answered while `press` is
        // still running. That is also why the lambda may hold references to the locals here, and
        // why `seen` can be checked right after.
        guitest::OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CBPSDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            seen = true;
            answer(*dialog);
        });
        press();
        EXPECT_TRUE(seen) << "the User BPS dialog did not open";
    }
    static void Choose(CBPSDlg& dialog, int brp, int ts1, int ts2)
    {
        // The lists start at 1, so a value sits at the index one below it: BRP 3 is index 2. The
        // jump width is not chosen here, yet the stored word is compared with kSet500K, which has
        // code 2 in it, so the code under test must supply it.
        dialog.Control<QComboBox>(res::idc::BpsBrpList)->setCurrentIndex(brp - 1);
        dialog.Control<QComboBox>(res::idc::BpsTs1List)->setCurrentIndex(ts1 - 1);
        dialog.Control<QComboBox>(res::idc::BpsTs2List)->setCurrentIndex(ts2 - 1);
    }
    static void PressOk(CBPSDlg& dialog) { guitest::Click(dialog.Control(res::kIdOk)); }
    static void PressCancel(CBPSDlg& dialog) { guitest::Click(dialog.Control(res::kIdCancel)); }
    void SetUserBps(int entry, int brp, int ts1, int ts2)
    {
        // Goes through the real button and dialog, so the stored word comes from the program.
        // `Choose` comes before `PressOk`, which ends the dialog when the segments are accepted.
        WithUserBpsDialog([&] { Click(idc::UserBpsSet[entry - 1]); },
                          [&](CBPSDlg& dialog) {
                              Choose(dialog, brp, ts1, ts2);
                              PressOk(dialog);
                          });
    }
};

// --- list items and start-up view ---

TEST_F(PanelTest, ListsHoldTheirItemsInOrder)
{
    QStringList can1;
    for (int i = 0; i < List(idc::Can1BpsList)->count(); ++i)
        can1 << List(idc::Can1BpsList)->itemText(i);
    // The order matters beyond looks, since the list index itself goes into the top 4 bits of the
    // configuration word: 5 is "125K BPS", and 10 to 15 are User BPS 1 to 6. The comparison is
    // exact, so the mixed "User" and "user" must stay too.
    EXPECT_EQ(can1, QStringList({"20K BPS", "25K BPS", "40K BPS", "50K BPS", "100K BPS", "125K BPS", "200K BPS",
                                 "250K BPS", "500K BPS", "1M BPS", "User BPS1", "user BPS2", "User BPS3", "user BPS4",
                                 "User BPS5", "user BPS6"}));
    ASSERT_EQ(List(idc::TxMailboxList)->count(), 2);
    EXPECT_EQ(List(idc::TxMailboxList)->itemText(0), "Min Used");
    EXPECT_EQ(List(idc::TxMailboxList)->itemText(1), "Max Used");
}

TEST_F(PanelTest, FirstStartShowsTheDefaults)
{
    // These are the values SetDefaults must bring back as well; the tests of that command expect
    // the same view.
    ExpectView({"Min Used", "500", "50", false, "125K BPS"});
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(Summary(n).isEmpty()) << n;
}

// --- read ---

TEST_F(PanelTest, ReadShowsASummaryOnlyForTheSetValidWord)
{
    OpenLinkQuietly();
    // Entry 1 holds valid fields without the set flag, entry 3 the flag alone:
    // both come in as empty.
    const uint32_t unsetValid = kSet500K & ~0x80000000u;
    ReadFromDevice(BlockOf({unsetValid, kSet500K, 0x80000000u, 0, 0, 0}, kDefaultsConfigWord));

    ExpectMessage(kTextSettingsReadDone, false);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(Summary(n), n == 2 ? k500KSummary : QString()) << "row " << n;
    // The record has to hold 0 for the two rejected words, not just an empty summary, as a later
    // write sends what the record holds. Only entry 2 keeps its word, flag included.
    EXPECT_EQ(Window().Config().userBps, (UserBpsWords{0, kSet500K, 0, 0, 0, 0}));
    // A read request carries no data: address, function code 0x03 and two closing bytes. It must
    // be the only frame, so one click means one request.
    EXPECT_EQ(Frames(), (std::vector<std::vector<uint8_t>>{{0x01, 0x03, 0x40, 0x21}}));
}

struct ConfigWordCase {
    const char* name;
    uint32_t configWord;
    ExpectedView view;
};

class PanelConfigWordTest : public PanelTest, public ::testing::WithParamInterface<ConfigWordCase> {};

TEST_P(PanelConfigWordTest, ReadClampsAndShowsTheFields)
{
    OpenLinkQuietly();
    // The block goes through device, link and panel, so clamping is seen in its effect: all ones
    // carries 1023 in both number fields and must show 1000 and 500, while all zeros must show 200
    // and 50.
    ReadFromDevice(BlockOf({}, GetParam().configWord));
    ExpectView(GetParam().view);
}

INSTANTIATE_TEST_SUITE_P(
    ConfigWords, PanelConfigWordTest,
    ::testing::Values(ConfigWordCase{"AllZero", 0x00000000, {"Min Used", "200", "50", false, "20K BPS"}},
                      ConfigWordCase{"AllOnes", 0xFFFFFFFF, {"Max Used", "1000", "500", true, "user BPS6"}},
                      ConfigWordCase{"TwoMailboxesUserBps3FlagClear",
                                     ConfigWord(700, 300, 2, 0, 12),
                                     {"Max Used", "700", "300", false, "User BPS3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, TwoMailboxesReadAreWrittenAsThree)
{
    OpenLinkQuietly();
    ReadFromDevice(BlockOf({}, ConfigWord(700, 300, 2, 0, 12)));
    // The panel already shows "Max Used" here, but the record keeps the 2 that was read. Only the
    // write takes the count from the list, where the second item stands for 3.
    EXPECT_EQ(Window().Config().txMailboxCount, 2);

    Click(idc::WriteSettings);

    ExpectMessage(kTextSettingsWriteDone, false);
    EXPECT_EQ(ConfigWordOf(DeviceSettings()), ConfigWord(700, 300, 3, 0, 12));
    EXPECT_EQ(Window().Config().txMailboxCount, 3);
}

struct ReadFaultCase {
    const char* name;
    sim::FaultKind kind;
    const char* message;
};

// Lets the test framework print a parameter by its name instead of as raw bytes. It has to be in
// the same namespace as the struct to be found.
void PrintTo(const ReadFaultCase& c, std::ostream* os) { *os << c.name; }

class PanelReadFaultTest : public PanelTest, public ::testing::WithParamInterface<ReadFaultCase> {};

TEST_P(PanelReadFaultTest, LeavesRecordAndPanelUntouched)
{
    OpenLinkQuietly();
    // Starts from a good read whose fields all differ from the block set below: timeout 700
    // against 500, CAN 1 index 11 against 5, entry 2 set against entry 1. A partly applied answer
    // would therefore show.
    ReadFromDevice(BlockOf({0, kSet500K, 0, 0, 0, 0}, ConfigWord(700, 300, 3, 1, 11)));
    const QStringList before = PanelView();
    // A copy, taken before the failing read; a reference to the window's record would only compare
    // it with itself.
    const RepeaterConfig record = Window().Config();

    SetDeviceSettings(BlockOf({kSet125K, 0, 0, 0, 0, 0}, kDefaultsConfigWord));
    // Set only after the good read, since that uses function code 0x03 too and its success is
    // asserted.
    Fault(0x03, GetParam().kind);
    Click(idc::ReadSettings);

    ExpectMessage(GetParam().message, true);
    EXPECT_EQ(PanelView(), before);
    EXPECT_EQ(Window().Config().userBps, record.userBps);
    EXPECT_EQ(Window().Config().txTimeoutMs, record.txTimeoutMs);
    EXPECT_EQ(Window().Config().can1BpsIndex, record.can1BpsIndex);
}

// Silence waits the read's 3000 ms time-out.
INSTANTIATE_TEST_SUITE_P(
    Faults, PanelReadFaultTest,
    ::testing::Values(ReadFaultCase{"BadCrc", sim::FaultKind::BadCrc, kTextSettingsReadFailed},
                      ReadFaultCase{"WrongFunction", sim::FaultKind::WrongFunction, kTextSettingsReadFailed},
                      ReadFaultCase{"WrongAddress", sim::FaultKind::WrongAddress, kTextSettingsReadFailed},
                      ReadFaultCase{"SlowSilence", sim::FaultKind::Silence, kTextDeviceNoAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

// --- defaults ---

TEST_F(PanelTest, DefaultsResetThePanelAndSendTheDefaultsBlock)
{
    OpenLinkQuietly();
    // Every field is moved off its default first, and the first and last entries are set, so a
    // field the reset forgets cannot pass unnoticed.
    ReadFromDevice(BlockOf({kSet500K, 0, 0, 0, 0, kSet125K}, ConfigWord(900, 400, 3, 1, 15)));

    Click(idc::SetDefaults);

    ExpectMessage(kTextSettingsWriteDone, false);
    ExpectView({"Min Used", "500", "50", false, "125K BPS"});
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(Summary(n).isEmpty()) << n;
    EXPECT_EQ(Window().Config().userBps, UserBpsWords{});
    EXPECT_EQ(Window().Config().can1BpsIndex, 5);

    // Written out by hand as 32 bytes: address and function code, six empty words of 4 bytes, the
    // configuration word 0x5890C9F4 with its high byte first, and two closing bytes.
    std::vector<uint8_t> expected = {0x01, 0x10};
    expected.insert(expected.end(), 24, 0x00);
    expected.insert(expected.end(), {0x58, 0x90, 0xC9, 0xF4, 0xBB, 0x99});
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 2u); // the read, then the defaults
    EXPECT_EQ(frames[1], expected);
    EXPECT_EQ(DeviceSettings(), BlockOf({}, kDefaultsConfigWord));
}

TEST_F(PanelTest, RefusedDefaultsReportFailureButKeepTheHostReset)
{
    OpenLinkQuietly();
    ReadFromDevice(BlockOf({kSet500K, 0, 0, 0, 0, 0}, ConfigWord(900, 400, 3, 0, 2)));
    Fault(0x10, sim::FaultKind::RefusalStatus);

    Click(idc::SetDefaults);

    ExpectMessage(kTextSettingsWriteFailed, true);
    // The host side is reset even though the device refused, and the failure does not bring the
    // old values back. Panel and device may differ from here until the next successful read or
    // write.
    ExpectView({"Min Used", "500", "50", false, "125K BPS"});
    EXPECT_TRUE(Summary(1).isEmpty());
}

// --- write ---

TEST_F(PanelTest, WriteRaisesTooSmallNumbersSendsThemAndShowsThem)
{
    OpenLinkQuietly();
    // Both numbers are below their lower limits of 200 and 50. Typing does not raise them, as a
    // longer number may still follow; the write does.
    Type(idc::TxTimeout, "50");
    Type(idc::RxBufferCount, "20");

    Click(idc::WriteSettings);

    ExpectMessage(kTextSettingsWriteDone, false);
    EXPECT_EQ(Text(idc::TxTimeout), "200");
    EXPECT_EQ(Text(idc::RxBufferCount), "50");
    // The raised values must agree in four places: the fields, the frame, the device and this
    // word. The other fields are still those of the first start: one mailbox, flag clear, index 5.
    const SettingsBlock sent = BlockOf({}, ConfigWord(200, 50, 1, 0, 5));
    EXPECT_EQ(Frames(), std::vector<std::vector<uint8_t>>{WriteRequest(sent)});
    EXPECT_EQ(DeviceSettings(), sent);
}

TEST_F(PanelTest, EmptyNumericFieldsAreSentAsTheirLowerLimits)
{
    OpenLinkQuietly();
    // An empty field counts as a number that is too small, so it neither stops the write nor goes
    // out as 0.
    Edit(idc::TxTimeout)->clear();
    Edit(idc::RxBufferCount)->clear();
    Click(idc::WriteSettings);
    EXPECT_EQ(ConfigWordOf(DeviceSettings()), ConfigWord(200, 50, 1, 0, 5));
    EXPECT_EQ(Text(idc::RxBufferCount), "50");
}

struct MissingEntryCase {
    int can1Index;
    int entry;
};

class PanelCan1CheckTest : public PanelTest, public ::testing::WithParamInterface<MissingEntryCase> {};

TEST_P(PanelCan1CheckTest, RefusesAnEmptyUserBpsEntryForCan1AndSendsNothing)
{
    const MissingEntryCase& c = GetParam();
    OpenLinkQuietly();
    // A known text on the message line shows that the refusal appears only in a message box and
    // leaves the line alone.
    Window().ShowMessage(QStringLiteral("before"), false);
    // The box starts unticked, so one click sets the flag, without which the entry is not checked.
    // No entry has been set, so each tested index points to an empty one; the entry number is the
    // index less 9, as 12 means entry 3.
    Click(idc::UseDiffBps);
    List(idc::Can1BpsList)->setCurrentIndex(c.can1Index);

    Click(idc::WriteSettings);

    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].text, QString::asprintf(kTextCan1UserBpsMissingFormat, c.entry));
    // Spelled out a second time because the line above takes its format from the program and would
    // follow a change of wording.
    EXPECT_EQ(boxes_.Boxes()[0].text,
              Utf8("CAN 1채널에 사용할 User BPS") + QString::number(c.entry) + Utf8(" 설정 정보가 정상 입력되지 않았습니다"));
    EXPECT_EQ(boxes_.Boxes()[0].icon, MessageIcon::Error);
    EXPECT_EQ(FramesOf(0x10), 0u);
    EXPECT_EQ(Text(idc::MessageLine), "before");
    // The collected record is kept although nothing went out.
    EXPECT_EQ(Window().Config().useDifferentBps, 1);
    // The record is filled from the panel before the check, so a refused write still changes it.
    EXPECT_EQ(Window().Config().can1BpsIndex, c.can1Index);
}

INSTANTIATE_TEST_SUITE_P(Entries, PanelCan1CheckTest,
                         ::testing::Values(MissingEntryCase{10, 1}, MissingEntryCase{12, 3}, MissingEntryCase{15, 6}),
                         [](const auto& info) { return "UserBps" + std::to_string(info.param.entry); });

TEST_F(PanelTest, Can1OnASetUserBpsEntryOrWithoutTheFlagIsSent)
{
    OpenLinkQuietly();
    List(idc::Can1BpsList)->setCurrentIndex(12); // flag clear: no check, entry 3 goes out as 0
    Click(idc::WriteSettings);
    EXPECT_TRUE(boxes_.Boxes().empty());
    // Index 12 points to an empty entry here, which is allowed as long as CAN 1 does not use a
    // rate of its own.
    EXPECT_EQ(DeviceSettings(), BlockOf({}, ConfigWord(500, 50, 1, 0, 12)));

    // Fills entry 3, the one that index 12 refers to. With the flag then ticked, the check does
    // run and must let the write through.
    SetUserBps(3, 3, 12, 3);
    Click(idc::UseDiffBps);
    Click(idc::WriteSettings);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(DeviceSettings(), BlockOf({0, 0, kSet500K, 0, 0, 0}, ConfigWord(500, 50, 1, 1, 12)));
    ExpectMessage(kTextSettingsWriteDone, false);
}

struct WriteFaultCase {
    const char* name;
    sim::FaultKind kind;
    const char* message;
};

void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }

class PanelWriteFaultTest : public PanelTest, public ::testing::WithParamInterface<WriteFaultCase> {};

TEST_P(PanelWriteFaultTest, ReportsOnTheMessageLineAndKeepsTheCollectedRecord)
{
    OpenLinkQuietly();
    // 80 is below the limit, so the 200 expected later proves that the raised value stays in field
    // and record after the failure, not the typed one.
    Type(idc::TxTimeout, "80");
    Fault(0x10, GetParam().kind);

    Click(idc::WriteSettings);

    ExpectMessage(GetParam().message, true);
    // Failures of the exchange go to the message line; the box is for the missing User BPS entry,
    // which is found before anything is sent.
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(Text(idc::TxTimeout), "200");
    EXPECT_EQ(Window().Config().txTimeoutMs, 200);
}

// Silence waits the write's 5000 ms time-out.
INSTANTIATE_TEST_SUITE_P(
    Faults, PanelWriteFaultTest,
    ::testing::Values(WriteFaultCase{"Refused", sim::FaultKind::RefusalStatus, kTextSettingsWriteFailed},
                      WriteFaultCase{"BadCrc", sim::FaultKind::BadCrc, kTextSettingsWriteFailed},
                      WriteFaultCase{"SlowSilence", sim::FaultKind::Silence, kTextDeviceNoAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, SlowDefaultsWithASilentDeviceStillResetThePanel)
{
    OpenLinkQuietly();
    // All fields differ from the defaults again, so the view checked below can come only from the
    // reset, which must not depend on an answer.
    ReadFromDevice(BlockOf({kSet500K, 0, 0, 0, 0, 0}, ConfigWord(900, 400, 3, 1, 10)));
    Fault(0x10, sim::FaultKind::Silence);

    Click(idc::SetDefaults);

    ExpectMessage(kTextDeviceNoAnswer, true);
    ExpectView({"Min Used", "500", "50", false, "125K BPS"});
    EXPECT_TRUE(Summary(1).isEmpty());
    EXPECT_EQ(Window().Config().userBps, UserBpsWords{});
}

// --- guard ---

TEST_F(PanelTest, DeviceCommandsDoNothingWhileThePortIsClosed)
{
    Window().ShowMessage(QStringLiteral("before"), false);
    const QStringList before = PanelView();
    // The handlers are called directly, which tests the guard inside them and not just the state
    // of the buttons.
    Window().OnReadSettings();
    Window().OnSetDefaults();
    Window().OnWriteSettings();
    EXPECT_EQ(Text(idc::MessageLine), "before");
    EXPECT_EQ(PanelView(), before);
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The device commands wait while polling runs; the Set buttons do not.
TEST_F(PanelTest, SetButtonsStayUsableWhileMonitoringPolls)
{
    OpenLinkQuietly();
    Click(idc::Monitor);
    ASSERT_TRUE(Window().Monitoring());
    // Waits for a real poll request with function code 0x04, so that the dialog below opens while
    // polling runs and not merely after the button was pressed.
    ASSERT_TRUE(guitest::WaitUntil([&] { return FramesOf(0x04) > 0; }));
    SetUserBps(1, 3, 12, 3);
    EXPECT_EQ(Summary(1), k500KSummary);
    // The button toggles, so this second click ends the polling before the test does.
    Click(idc::Monitor);
}

// --- User BPS rows ---

TEST_F(PanelTest, SetButtonStoresTheAcceptedWordWithItsSetFlag)
{
    // Works with the port closed: nothing is sent.
    UserBpsSetup shown = 1;
    WithUserBpsDialog([&] { Click(idc::UserBpsSet[3]); },
                      [&](CBPSDlg& dialog) {
                          // `shown` starts as 1, so the 0 expected below has to come from the
                          // dialog. It is read before Choose, which may change the value.
                          shown = dialog.value;
                          Choose(dialog, 3, 12, 3);
                          PressOk(dialog);
                      });
    EXPECT_EQ(shown, 0u) << "an empty entry opens the dialog with 0";
    EXPECT_EQ(Summary(4), k500KSummary);
    EXPECT_EQ(Window().Config().userBps[3], kSet500K);
    EXPECT_TRUE(Frames().empty());
}

TEST_F(PanelTest, SetButtonOpensTheDialogOnTheEntrysWord)
{
    // BRP 15 differs from what an empty entry would open with, so the dialog must have received
    // the stored word.
    SetUserBps(2, 15, 12, 3);
    WithUserBpsDialog([&] { Click(idc::UserBpsSet[1]); },
                      [&](CBPSDlg& dialog) {
                          EXPECT_EQ(dialog.Control<QComboBox>(res::idc::BpsBrpList)->currentText(), "15");
                          EXPECT_EQ(dialog.Control<QLineEdit>(res::idc::BpsRate)->text(), "125.0 Kbps");
                          // OK without a change must give back the same word, set flag included.
                          PressOk(dialog);
                      });
    EXPECT_EQ(Summary(2), k125KSummary);
    EXPECT_EQ(Window().Config().userBps[1], kSet125K);
}

TEST_F(PanelTest, CancellingTheDialogEmptiesTheEntry)
{
    SetUserBps(6, 3, 12, 3);
    ASSERT_EQ(Summary(6), k500KSummary);
    WithUserBpsDialog([&] { Click(idc::UserBpsSet[5]); }, [](CBPSDlg& dialog) { PressCancel(dialog); });
    EXPECT_TRUE(Summary(6).isEmpty());
    // Cancel does not mean "keep the old value" here: it clears the record as well as the summary,
    // and a later write sends 0 for the entry.
    EXPECT_EQ(Window().Config().userBps[5], 0u);

    SetUserBps(5, 3, 12, 3);
    WithUserBpsDialog([&] { Click(idc::UserBpsSet[4]); },
                      [](CBPSDlg& dialog) {
                          // A refused OK first; Escape then still cancels.
                          Choose(dialog, 5, 5, 5);
                          // These segments are refused: OK adds one message box and leaves the
                          // dialog open, so the key press below still has a dialog to reach. The
                          // box count of 1 after it confirms the refusal.
                          PressOk(dialog);
                          // Sent to a list inside the dialog, where the focus of a user may be, so
                          // the key has to get from there to the dialog.
                          QTest::keyClick(dialog.Control(res::idc::BpsBrpList), Qt::Key_Escape);
                      });
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_TRUE(Summary(5).isEmpty());
    EXPECT_EQ(Window().Config().userBps[4], 0u);
}

// The desktop adds a close box the dialog does not have; it leaves the entry
// as it was, and a Write sends the entry the user saw.
TEST_F(PanelTest, TheDesktopsCloseBoxLeavesTheEntryAsItWas)
{
    OpenLinkQuietly();
    SetUserBps(1, 3, 12, 3);
    WithUserBpsDialog([&] { Click(idc::UserBpsSet[0]); },
                      [](CBPSDlg& dialog) {
                          // A different choice before closing separates three results: the new 125
                          // Kbps word, an empty entry as after Cancel, and the expected old word.
                          Choose(dialog, 15, 12, 3);
                          dialog.close();
                      });
    EXPECT_EQ(Summary(1), k500KSummary);
    EXPECT_EQ(Window().Config().userBps[0], kSet500K);

    Click(idc::WriteSettings);
    ExpectMessage(kTextSettingsWriteDone, false);
    EXPECT_EQ(UserBpsOf(DeviceSettings(), 1), kSet500K) << "the device got the entry, not an empty one";
}

// --- check box and numeric edits ---

TEST_F(PanelTest, CheckBoxEnablesTheCan1ListAtOnceButTheRecordWaits)
{
    Click(idc::UseDiffBps);
    EXPECT_TRUE(Enabled(idc::Can1BpsList));
    // The tick changes only the panel; the record takes it over when a write collects the fields.
    EXPECT_EQ(Window().Config().useDifferentBps, 0);
    Click(idc::UseDiffBps);
    EXPECT_FALSE(Enabled(idc::Can1BpsList));
}

struct TypingCase {
    const char* name;
    int id;
    const char* keys;
    const char* shown;
};

class PanelTypingTest : public PanelTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(PanelTypingTest, EditKeepsOnlyWhatItAccepts)
{
    // Keys arrive one at a time, so each case shows the state after every step: "1500" passes
    // through 150 and is cut to 1000, while the fifth key of "09876" is refused for length,
    // although 987 is within the limit.
    Type(GetParam().id, Utf8(GetParam().keys));
    EXPECT_EQ(Text(GetParam().id), Utf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PanelTypingTest,
    ::testing::Values(TypingCase{"TimeoutAboveLimit", idc::TxTimeout, "1500", "1000"},
                      TypingCase{"TimeoutWithinLimit", idc::TxTimeout, "999", "999"},
                      TypingCase{"TimeoutAtMostFourCharacters", idc::TxTimeout, "09876", "0987"},
                      TypingCase{"BuffersAboveLimit", idc::RxBufferCount, "600", "500"},
                      TypingCase{"BuffersAtMostThreeCharacters", idc::RxBufferCount, "1234", "123"},
                      TypingCase{"MinusRefused", idc::TxTimeout, "-300", "300"},
                      TypingCase{"DecimalSeparatorRefused", idc::TxTimeout, "30.5", "305"},
                      TypingCase{"CommaRefused", idc::RxBufferCount, "1,5", "15"},
                      TypingCase{"LettersRefused", idc::RxBufferCount, "a7b", "7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, LimitAppliesAsTheFourthDigitIsTyped)
{
    Type(idc::TxTimeout, "150");
    EXPECT_EQ(Text(idc::TxTimeout), "150");
    // The fourth digit makes 1500, above the limit of 1000. The field must correct itself on that
    // key, without waiting for a write or a change of focus.
    QTest::keyClick(Edit(idc::TxTimeout), Qt::Key_0);
    EXPECT_EQ(Text(idc::TxTimeout), "1000");
}

// --- round trip ---

TEST_F(PanelTest, EditWriteAndReadBackRoundTrip)
{
    OpenLinkQuietly();
    // Entries 1 and 4 get different words, so a swapped or shifted entry would show in the block.
    // Entry 4 has to be set for another reason too: CAN 1 is put on it below, and the write would
    // refuse an empty one.
    SetUserBps(1, 15, 12, 3);
    SetUserBps(4, 3, 12, 3);
    List(idc::TxMailboxList)->setCurrentIndex(1);
    Type(idc::TxTimeout, "750");
    Type(idc::RxBufferCount, "321");
    Click(idc::UseDiffBps);
    List(idc::Can1BpsList)->setCurrentIndex(13); // "user BPS4"
    // Taken before the write; all typed numbers are within their limits, so the write has nothing
    // to correct and the same view must return after the read.
    const QStringList shown = PanelView();

    Click(idc::WriteSettings);
    ExpectMessage(kTextSettingsWriteDone, false);
    const SettingsBlock held = DeviceSettings();
    EXPECT_EQ(held, BlockOf({kSet125K, 0, 0, kSet500K, 0, 0}, ConfigWord(750, 321, 3, 1, 13)));
    EXPECT_EQ(UserBpsOf(held, 4), kSet500K);

    // Local edits that never reach the device are replaced by what it holds.
    Type(idc::TxTimeout, "300");
    // Unticks the box. With the timeout and the cancelled entry 1, three kinds of input now differ
    // from the device, and one read must restore them all, the enabled state of the list included.
    Click(idc::UseDiffBps);
    WithUserBpsDialog([&] { Click(idc::UserBpsSet[0]); }, [](CBPSDlg& dialog) { PressCancel(dialog); });
    Click(idc::ReadSettings);
    ExpectMessage(kTextSettingsReadDone, false);
    EXPECT_EQ(PanelView(), shown);
}

TEST_F(PanelTest, ReadSettingsReachTheProfileWhenTheWindowCloses)
{
    OpenLinkQuietly();
    ReadFromDevice(BlockOf({0, kSet500K, 0, 0, 0, 0}, ConfigWord(650, 120, 3, 1, 11)));
    // The profile is read only after the window has closed, since closing is what saves the
    // record. No write to the device is needed for that.
    CloseWindow();
    // Needs toUInt: with the set flag in bit 31 the word is 2147807235, too large for a signed
    // 32-bit number.
    EXPECT_EQ(guitest::ReadProfile("User BPS Setup2").toUInt(), kSet500K);
    EXPECT_EQ(guitest::ReadProfile("User BPS Setup1").toUInt(), 0u);
    EXPECT_EQ(guitest::ReadProfile("CAN Tx Timeout").toUInt(), 650u);
    EXPECT_EQ(guitest::ReadProfile("CAN RxBuf Nums").toUInt(), 120u);
    EXPECT_EQ(guitest::ReadProfile("CAN TxMB Nums").toUInt(), 3u);
    EXPECT_EQ(guitest::ReadProfile("Use Diff BPS").toUInt(), 1u);
    EXPECT_EQ(guitest::ReadProfile("CAN1 Bps Index").toUInt(), 11u);
}

} // namespace
