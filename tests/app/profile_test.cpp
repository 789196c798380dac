/*
 * Checks how the main window turns a stored profile into what its controls show, and what it
 * stores again on exit. The tests write profile values first and then touch a control, which
 * starts the window on demand; after CloseWindow the next access starts a new one that reads the
 * profile afresh. A table of cases covers values that are out of range, of the wrong kind or
 * inconsistent, while separate tests cover the port choice, the image path and the exit. The order
 * of storing, showing and closing therefore matters throughout.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "config/bps_setup.h"
#include "support/gui_test_support.h"

namespace {

namespace idc = res::idc;

using guitest::MainWindowTest;
using guitest::ReadProfile;
using guitest::WriteProfile;

// The segments count one more than their fields: 12 and 3 stand for 13 and 4, so with the leading
// unit the sample point is (1 + 13) / (1 + 13 + 4) = 14 / 18 = 77.8 %.
const uint32_t kValidWord = ComposeBpsSetup(3, 12, 3) | kBpsSetFlag; // 500.0 Kbps, 77.8 %


// The defaults are what a window shows without a profile, so a row states just what differs. Rows
// are filled by position: to set a later field, the ones before it must be repeated, and new
// fields belong at the end.
struct ProfileCase {
    const char* name;
    std::vector<std::pair<const char*, QVariant>> stored;
    QString timeout = QStringLiteral("500");
    QString buffers = QStringLiteral("50");
    QString mailboxes = QStringLiteral("Min Used");
    bool differentBps = false;
    int can1Index = 5;
    int summaryEntry = 0; // the one User BPS row with a summary, 1..6
};

// Found by googletest through its name and argument types, so a failing case is printed by name
// and not as raw bytes.
void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Timeouts are held to 200..1000 and buffers to 50..500. The timeout is cut to 16 bits before
// that: 65736 - 65536 = 200, where clamping first would give 1000. CAN1 index 20 becomes 15, but a
// negative one or all bits set falls back to 5. Indexes 10 to 15 are the User BPS entries, so 12
// is the third; if that is empty, the separate CAN1 rate is switched off as well.
std::vector<ProfileCase> ProfileCases()
{
    // Text made of digits but far too large for a number; the timeout must stay at its default.
    const QString huge(100000, QLatin1Char('9'));
    return {
        {"NoProfile", {}},
        {"TimeoutBelowRange", {{"CAN Tx Timeout", 50u}}, "200"},
        {"TimeoutAboveRange", {{"CAN Tx Timeout", 5000u}}, "1000"},
        {"TimeoutCutTo16BitsFirst", {{"CAN Tx Timeout", 65736u}}, "200"},
        {"TimeoutAsText", {{"CAN Tx Timeout", QStringLiteral("abc")}}},
        {"TimeoutHugeNumberText", {{"CAN Tx Timeout", huge}}},
        {"BuffersBelowRange", {{"CAN RxBuf Nums", 20u}}, "500", "50"},
        {"BuffersAboveRange", {{"CAN RxBuf Nums", 600u}}, "500", "500"},
        {"NoMailboxes", {{"CAN TxMB Nums", 0u}}},
        {"TwoMailboxes", {{"CAN TxMB Nums", 2u}}, "500", "50", "Max Used"},
        {"SevenMailboxes", {{"CAN TxMB Nums", 7u}}, "500", "50", "Max Used"},
        {"Can1IndexAboveRange", {{"CAN1 Bps Index", 20u}}, "500", "50", "Min Used", false, 15},
        {"Can1IndexNegative", {{"CAN1 Bps Index", -1}}, "500", "50", "Min Used", false, 5},
        {"Can1IndexAllBitsSet", {{"CAN1 Bps Index", 0xFFFFFFFFu}}, "500", "50", "Min Used", false, 5},
        {"Can1OnEmptyUserBps",
         {{"Use Diff BPS", 1u}, {"CAN1 Bps Index", 12u}, {"User BPS Setup3", 0u}},
         "500", "50", "Min Used", false, 5},
        {"Can1OnSetUserBps",
         {{"Use Diff BPS", 1u}, {"CAN1 Bps Index", 12u}, {"User BPS Setup3", kValidWord}},
         "500", "50", "Min Used", true, 12, 3},
        {"Can1OnFixedRate", {{"Use Diff BPS", 1u}, {"CAN1 Bps Index", 7u}}, "500", "50", "Min Used", true, 7},
        {"UserBpsWithoutSetFlag", {{"User BPS Setup1", kValidWord & ~kBpsSetFlag}}},
        {"UserBpsInvalid", {{"User BPS Setup2", ComposeBpsSetup(3, 3, 3) | kBpsSetFlag}}},
        {"UserBpsValid", {{"User BPS Setup6", kValidWord}}, "500", "50", "Min Used", false, 5, 6},
    };
}

class ProfileLoad : public MainWindowTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileLoad, ShowsTheClampedRecord)
{
    const ProfileCase& c = GetParam();
    // Stored before any control is touched, because the window reads the profile when it starts.
    for (const auto& [key, value] : c.stored)
        WriteProfile(QString::fromUtf8(key), value);

    EXPECT_EQ(Text(idc::TxTimeout), c.timeout);
    EXPECT_EQ(Text(idc::RxBufferCount), c.buffers);
    EXPECT_EQ(Text(idc::TxMailboxList), c.mailboxes);
    EXPECT_EQ(Control<QCheckBox>(idc::UseDiffBps)->isChecked(), c.differentBps);
    EXPECT_EQ(Control<QComboBox>(idc::Can1BpsList)->currentIndex(), c.can1Index);
    EXPECT_EQ(Enabled(idc::Can1BpsList), c.differentBps);
    for (int entry = 1; entry <= 6; ++entry) {
        // Entries count from 1 and the control ids from 0. A summaryEntry of 0 matches no row, so
        // all six must then be blank.
        const QString expected = entry == c.summaryEntry ? QStringLiteral("500.0 Kbps,  77.8 %") : QString();
        EXPECT_EQ(Text(idc::UserBpsSummary[entry - 1]), expected) << "User BPS " << entry;
    }
    EXPECT_TRUE(Text(idc::ImagePath).isEmpty());
    EXPECT_EQ(Control<QComboBox>(idc::PortList)->currentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileLoad, ::testing::ValuesIn(ProfileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class ProfileTest : public MainWindowTest {};

TEST_F(ProfileTest, PortIsChosenByCaseInsensitivePrefixFromTheTop)
{
    // The first entry that begins with the stored name wins, even over a later exact match: COM1
    // selects COM10, which stands above it. A name with no match, such as COM7, leaves the first
    // entry chosen.
    const struct {
        const char* stored;
        const char* selected;
    } cases[] = {{"COM1", "COM10"}, {"com1", "COM10"}, {"COM2", "COM2"}, {"COM7", "COM10"}, {"", "COM10"}};
    for (const auto& c : cases) {
        SetPortList({"COM10", "COM1", "COM2"});
        WriteProfile(QStringLiteral("Serial Port"), QString::fromUtf8(c.stored));
        EXPECT_EQ(Text(idc::PortList), QString::fromUtf8(c.selected)) << "stored " << c.stored;
        // Ends this round's window, so the next stored value is read by a new one.
        CloseWindow();
    }
}

TEST_F(ProfileTest, ImagePathIsKeptTrimmedOnlyWhileItNamesAFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("app.bin"));
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(file).open(QIODevice::WriteOnly);

    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("  ") + file + QStringLiteral("\t "), file},
        {folder.path(), QString()},
        {folder.filePath(QStringLiteral("deleted.bin")), QString()},
    };
    for (const auto& c : cases) {
        WriteProfile(QStringLiteral("FW Image Path"), c.stored);
        EXPECT_EQ(Text(idc::ImagePath), c.shown) << c.stored.toStdString();
        CloseWindow();
    }
}

TEST_F(ProfileTest, ExitWritesWhatTheControlsShow)
{
    WriteProfile(QStringLiteral("User BPS Setup2"), kValidWord);
    Control<QComboBox>(idc::TxMailboxList)->setCurrentIndex(1);
    Control<QLineEdit>(idc::TxTimeout)->clear();
    // Typed as a user would, and below the range: 150 is stored as 200 on exit.
    QTest::keyClicks(Control(idc::TxTimeout), QStringLiteral("150"));
    Click(idc::UseDiffBps);
    // Entry 12 is the third User BPS, which was never set. Exit stores the index as shown; the
    // correction comes at the next start.
    Control<QComboBox>(idc::Can1BpsList)->setCurrentIndex(12);
    CloseWindow();

    // Read before any control is touched again, since that would start the next window.
    EXPECT_EQ(ReadProfile(QStringLiteral("Serial Port")).toString(), QString::fromStdString(PortPath()));
    EXPECT_EQ(ReadProfile(QStringLiteral("CAN TxMB Nums")).toUInt(), 3u);
    EXPECT_EQ(ReadProfile(QStringLiteral("CAN Tx Timeout")).toUInt(), 200u);
    EXPECT_EQ(ReadProfile(QStringLiteral("CAN RxBuf Nums")).toUInt(), 50u);
    EXPECT_EQ(ReadProfile(QStringLiteral("Use Diff BPS")).toUInt(), 1u);
    EXPECT_EQ(ReadProfile(QStringLiteral("CAN1 Bps Index")).toUInt(), 12u);
    EXPECT_EQ(ReadProfile(QStringLiteral("FW Image Path")).toString(), QString());
    EXPECT_EQ(ReadProfile(QStringLiteral("User BPS Setup1")).toUInt(), 0u);
    EXPECT_EQ(ReadProfile(QStringLiteral("User BPS Setup2")).toUInt(), kValidWord);

    // The next start finds CAN1 on an empty entry and falls back to the default rate.
    EXPECT_FALSE(Control<QCheckBox>(idc::UseDiffBps)->isChecked());
    EXPECT_EQ(Text(idc::Can1BpsList), QStringLiteral("125K BPS"));
    EXPECT_EQ(Text(idc::UserBpsSummary[1]), QStringLiteral("500.0 Kbps,  77.8 %"));
}

} // namespace
