// Settings files through the window, against the virtual repeater and the
// real orvalenctl run as its own process: a file either front end makes, the
// other reads; a file the reader refuses leaves the panel alone; the
// comparison says what 'settings diff' says.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "app/language.h"
#include "app/profile.h"
#include "app/settings_compare_view.h"
#include "settings_file/file_text.h"
#include "res/texts_config.h"
#include "res/texts_settings_file.h"
#include "support/gui_test_support.h"
#include "support/quick_device.h"
#include "support/settings_block_words.h"
#include "support/temp_folder.h"
#include "support/tool_process.h"
#include "widgets/file_dialog.h"
#include "widgets/numeric_edit.h"
#include "widgets/ui_text.h"

void PrintTo(Language language, std::ostream* out)
{
    *out << LanguageCode(language);
}

namespace {

namespace idc = res::idc;
using guitest::Utf8;
using testsupport::BlockOf;
using testsupport::CliRun;

// BRP 3, TS1 12, TS2 3, jump-width code 2 and the set flag, packed by hand:
// 500 kbit/s; BRP 15 of the same segments: 125 kbit/s.
constexpr uint32_t kSet500K = 0x80000000u | (2u << 17) | (3u << 14) | (12u << 10) | 3u;
constexpr uint32_t kSet125K = 0x80000000u | (2u << 17) | (3u << 14) | (12u << 10) | 15u;

// The ConfigWord fields laid out by hand, the marker bits 23 and 27 set.
uint32_t ConfigWord(uint32_t timeout, uint32_t buffers, uint32_t mailboxes, uint32_t diff, uint32_t can1)
{
    return timeout | buffers << 10 | mailboxes << 20 | 1u << 23 | diff << 26 | 1u << 27 | can1 << 28;
}

// A site's settings far from the defaults: two User BPS entries, CAN1 on the sixth.
const SettingsBlock kSiteBlock = BlockOf({kSet500K, 0, 0, 0, 0, kSet125K}, ConfigWord(900, 400, 3, 1, 15));

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::string SettingsFileOf(const SettingsBlock& block)
{
    RepeaterConfig config;
    ApplySettingsBlock(config, block);
    return settingsfile::SettingsFileText(config);
}

class SettingsFileWindowTest : public guitest::MainWindowTest {
protected:
    sim::DeviceConfig Device() const override { return testsupport::QuickDevice(); }

    void SetUp() override
    {
        guitest::MainWindowTest::SetUp();
        SetSaveFileHook([this](QWidget*, const SaveFileRequest& request) {
            saveRequest_ = request;
            return chosen_;
        });
        SetOpenFileHook([this](QWidget*, const OpenFileRequest& request) {
            ++openRequests_;
            openFolder_ = request.folder;
            return chosen_;
        });
    }
    void TearDown() override
    {
        SetSaveFileHook({});
        SetOpenFileHook({});
        guitest::MainWindowTest::TearDown();
    }

    void SetDeviceSettings(const SettingsBlock& block)
    {
        Repeater().WithModel([&](sim::RepeaterModel& model) { model.SetSettings(block); });
    }
    SettingsBlock DeviceSettings()
    {
        return Repeater().WithModel([](sim::RepeaterModel& model) { return model.Settings(); });
    }

    // Ctrl+key on `focus`, by default where the window's keyboard focus
    // rests after start-up.
    void Press(Qt::Key key, const std::string& chosen, int focus = idc::PortList)
    {
        chosen_ = QString::fromStdString(chosen);
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        Control(focus)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Control(focus), key, Qt::ControlModifier);
    }

    // The real orvalenctl on the window's repeater, once the window has let go of the port.
    CliRun Tool(std::vector<std::string> args, const std::string& port = {})
    {
        args.insert(args.begin(), {"-p", port.empty() ? PortPath() : port});
        testsupport::ToolProcess tool(ORVALENCTL_EXECUTABLE, args, testsupport::StderrTo::File);
        return tool.Wait();
    }

    // The panel as the user sees it, User BPS rows included.
    QStringList PanelTexts()
    {
        QStringList texts;
        for (int id : {idc::TxTimeout, idc::RxBufferCount, idc::TxMailboxList, idc::UseDiffBps, idc::Can1BpsList})
            texts << Text(id);
        for (int id : idc::UserBpsSummary)
            texts << Text(id);
        return texts;
    }

    testsupport::TempFolder folder_;
    QString chosen_;
    SaveFileRequest saveRequest_;
    int openRequests_ = 0;
    QString openFolder_;
};

TEST_F(SettingsFileWindowTest, EntriesAreInTheContextMenuWithTheirKeys)
{
    auto* menu = Window().findChild<QMenu*>(QStringLiteral("windowMenu"));
    ASSERT_NE(menu, nullptr);
    const std::tuple<const char*, const char*, QKeySequence> entries[] = {
        {"saveSettingsFileAction", kTextSaveSettingsFileMenu, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"loadSettingsFileAction", kTextLoadSettingsFileMenu, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"compareSettingsFileAction", kTextCompareSettingsFileMenu, QKeySequence(Qt::CTRL | Qt::Key_D)},
    };
    for (const auto& [name, text, key] : entries) {
        auto* action = Window().findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(menu->actions().contains(action)) << name;
        EXPECT_EQ(action->text(), Utf8(text));
        EXPECT_EQ(action->shortcut(), key) << name;
    }

    // The keys work while a field of the panel has the focus, too.
    const std::string path = folder_.PathOf("typed.json");
    Press(Qt::Key_S, path, idc::TxTimeout);
    EXPECT_TRUE(std::filesystem::exists(path));
    Control<CNumericEdit>(idc::TxTimeout)->SetValue(700);
    Press(Qt::Key_O, path, idc::RxBufferCount);
    EXPECT_NE(Text(idc::TxTimeout), QStringLiteral("700")) << "Ctrl+O loaded the file";
    Press(Qt::Key_D, path, idc::TxTimeout);
    ExpectMessage(QtText(kTextCompareNeedsLink), true);
}

// The window saves what its panel shows, says how that differs from the
// device, and orvalenctl writes the file and then finds no difference; the
// device then prints exactly the file the window wrote.
TEST_F(SettingsFileWindowTest, WindowFileIsWrittenByOrvalenctlAndDiffsClean)
{
    SetDeviceSettings(kSiteBlock);
    OpenLink();
    Click(idc::ReadSettings);
    ASSERT_EQ(Text(idc::MessageLine), Utf8(kTextSettingsReadDone));
    Control<CNumericEdit>(idc::TxTimeout)->SetValue(500);
    const std::string path = folder_.PathOf("site.json");

    Press(Qt::Key_S, path);

    EXPECT_EQ(saveRequest_.fileName, QStringLiteral("repeater-settings.json"));
    const QString saved = Utf8(kTextSettingsSavedFormat).arg(QString::fromStdString(path));
    ExpectMessage(saved, false);
    ASSERT_EQ(boxes_.Boxes().size(), 1u) << "the panel differs from the device's last read";
    EXPECT_EQ(boxes_.Boxes()[0].text, saved);
    EXPECT_EQ(boxes_.Boxes()[0].informative,
              Utf8(kTextSavedDiffersFromDevice) + u'\n' +
                  Utf8(kTextDifferenceLineFormat)
                      .arg(Utf8("CAN 송신 Timeout(msec)"), QStringLiteral("900"), QStringLiteral("500")));
    EXPECT_EQ(DeviceSettings(), kSiteBlock) << "saving sends nothing";
    EXPECT_EQ(guitest::ReadProfile(QString::fromUtf8(kKeySettingsFileFolder)).toString(),
              QString::fromStdString(folder_.Path().string()));
    const std::string file = FileText(path);
    Click(idc::Close);

    const CliRun write = Tool({"settings", "write", path});
    EXPECT_EQ(write.exit, 0) << write.err;
    EXPECT_EQ(DeviceSettings(), BlockOf({kSet500K, 0, 0, 0, 0, kSet125K}, ConfigWord(500, 400, 3, 1, 15)));
    const CliRun diff = Tool({"settings", "diff", path});
    EXPECT_EQ(diff.exit, 0) << diff.out << diff.err;
    const CliRun read = Tool({"--json", "settings", "read"});
    EXPECT_EQ(read.out, file) << "the window writes the file 'settings read --json' makes";

    // Saved again with the panel as the device holds it: nothing to say.
    OpenLink();
    Click(idc::ReadSettings);
    boxes_.Clear();
    Press(Qt::Key_S, path);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(FileText(path), file);
}

// A file orvalenctl read from one repeater, in each form the reader takes,
// fills the window's panel without a frame sent; Write settings then gives
// the window's repeater the block of the first.
TEST_F(SettingsFileWindowTest, OrvalenctlFileIsLoadedAndWrittenByTheWindow)
{
    sim::VirtualRepeater source(testsupport::QuickDevice());
    ASSERT_TRUE(source.Start());
    source.WithModel([](sim::RepeaterModel& model) { model.SetSettings(kSiteBlock); });
    const CliRun read = Tool({"--json", "settings", "read"}, source.PortPath());
    ASSERT_EQ(read.exit, 0) << read.err;
    const nlohmann::json printed = nlohmann::json::parse(read.out);

    const std::pair<const char*, const char*> forms[] = {
        {"as printed", nullptr}, {"raw words only", "userBpsDecoded"}, {"readable entries only", "userBps"}};
    OpenLink();
    for (const auto& [form, dropped] : forms) {
        SCOPED_TRACE(form);
        nlohmann::json object = printed;
        if (dropped)
            object.erase(dropped);
        const std::string path = folder_.WriteText("line.json", object.dump(2));
        SetDeviceSettings(DefaultsSettingsBlock());
        Click(idc::SetDefaults);
        Repeater().ClearReceivedFrames();
        boxes_.Clear();

        Press(Qt::Key_O, path);

        EXPECT_TRUE(boxes_.Boxes().empty());
        ExpectMessage(kTextSettingsLoaded, false);
        EXPECT_TRUE(Repeater().ReceivedFrames().empty()) << "loading sends nothing";
        EXPECT_EQ(Text(idc::TxTimeout), QStringLiteral("900"));
        EXPECT_EQ(Text(idc::Can1BpsList), QStringLiteral("user BPS6"));

        Click(idc::WriteSettings);
        EXPECT_EQ(DeviceSettings(), kSiteBlock);
    }
}

struct Refusal {
    const char* name;
    std::function<std::string(testsupport::TempFolder&)> make; // the path to choose
    const char* text;                                          // the window's reason
    QString arg;                                               // what fills its %1
};

std::string Fifo(testsupport::TempFolder& folder)
{
    const std::string path = folder.PathOf("pipe.json");
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

std::string Disagreeing(testsupport::TempFolder& folder)
{
    nlohmann::json object = nlohmann::json::parse(SettingsFileOf(kSiteBlock));
    object["userBps"][0] = kSet125K;
    return folder.WriteText("disagree.json", object.dump());
}

const Refusal kRefusals[] = {
    {"missing", [](testsupport::TempFolder& folder) { return folder.PathOf("gone.json"); }, kTextFileUnreadableFormat,
     Utf8(kTextCauseNoSuchFile)},
    // A regular file no one may read, root included (procfs judges by its mode alone).
    {"unreadable", [](testsupport::TempFolder&) { return std::string("/proc/sys/vm/drop_caches"); },
     kTextFileUnreadableFormat, Utf8(kTextCausePermissionDenied)},
    {"FIFO", Fifo, kTextFileNotRegular, {}},
    {"directory", [](testsupport::TempFolder& folder) { return folder.Path().string(); }, kTextFileIsFolder, {}},
    {"/dev/zero", [](testsupport::TempFolder&) { return std::string("/dev/zero"); }, kTextFileNotRegular, {}},
    {"oversize",
     [](testsupport::TempFolder& folder) { return folder.WriteText("big.json", std::string(64 * 1024 + 1, ' ')); },
     kTextFileTooLargeFormat, QStringLiteral("64")},
    {"bad JSON",
     [](testsupport::TempFolder& folder) { return folder.WriteText("bad.json", "{\"txMailboxCount\":"); },
     kTextFileNotJson,
     {}},
    {"disagreeing forms", Disagreeing, kTextFileUnusableFormat,
     Utf8(kTextFindingFormsDisagreeFormat)
         .arg(QStringLiteral("userBps[0]"), QStringLiteral("0x8004F00F"), QStringLiteral("userBpsDecoded[0]"),
              QStringLiteral("0x8004F003"))},
};

// Every refusal of the bounded reader is told with its reason in the
// window's language, the panel keeps what it showed, and the message line
// tells the refusal instead of the earlier load.
TEST_F(SettingsFileWindowTest, RefusedFilesAreToldAndLeaveThePanel)
{
    SetDeviceSettings(kSiteBlock);
    OpenLink();
    Click(idc::ReadSettings);
    const QStringList panel = PanelTexts();
    const SettingsBlock shown = BuildSettingsBlock(Window().Config());
    const std::string good = folder_.WriteText("good.json", SettingsFileOf(shown));
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        Press(Qt::Key_O, good);
        ASSERT_EQ(Text(idc::MessageLine), Utf8(kTextSettingsLoaded));
        const std::string path = refusal.make(folder_);
        boxes_.Clear();

        Press(Qt::Key_O, path);

        const QString failed = Utf8(kTextSettingsLoadFailedFormat).arg(QString::fromStdString(path));
        ExpectMessage(failed, true);
        EXPECT_TRUE(Control(idc::MessageLine)->toolTip().isEmpty()) << "the loaded file's path stayed";

        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        const guitest::RecordedBox& box = boxes_.Boxes()[0];
        EXPECT_EQ(box.icon, MessageIcon::Error);
        EXPECT_EQ(box.text, Utf8(kTextSettingsLoadFailedFormat).arg(QString::fromStdString(path)));
        const QString reason = Utf8(refusal.text);
        EXPECT_EQ(box.informative, refusal.arg.isNull() ? reason : reason.arg(refusal.arg));
        EXPECT_EQ(PanelTexts(), panel);
        EXPECT_EQ(BuildSettingsBlock(Window().Config()), shown);
    }
}

// Values the repeater does not take are listed once each, under the load's
// notice, and the panel shows what will be sent.
TEST_F(SettingsFileWindowTest, ClampedValuesAreListedOnce)
{
    nlohmann::json object = nlohmann::json::parse(SettingsFileOf(kSiteBlock));
    object["txTimeoutMs"] = 150;
    object["rxBufferCount"] = 9999;
    object["txMailboxCount"] = 2;
    const std::string path = folder_.WriteText("clamped.json", object.dump());

    Press(Qt::Key_O, path);

    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    const guitest::RecordedBox& box = boxes_.Boxes()[0];
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.informative, Utf8("CAN 송신 Mailbox 사용 개수: 파일 값 2 → 3\n"
                                    "CAN 송신 Timeout(msec): 파일 값 150 → 200\n"
                                    "CAN 수신 저장 버퍼 개수: 파일 값 9999 → 500"));
    EXPECT_EQ(Text(idc::TxTimeout), QStringLiteral("200"));
    EXPECT_EQ(Text(idc::RxBufferCount), QStringLiteral("500"));
    EXPECT_EQ(Text(idc::TxMailboxList), QStringLiteral("Max Used"));
    EXPECT_FALSE(Text(idc::MessageLine).contains(QLatin1String("txTimeoutMs"))) << "told once, in the box";
}

class SettingsCompareTest : public SettingsFileWindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        // A translator needs the application; a case run alone has none yet.
        guitest::Application();
        InstallLanguage(GetParam());
        SettingsFileWindowTest::SetUp();
    }
    void TearDown() override
    {
        SettingsFileWindowTest::TearDown();
        InstallLanguage(Language::Korean);
    }
    QTableWidget* Table()
    {
        CSettingsCompareView* view = Window().SettingsCompareView();
        return view ? view->findChild<QTableWidget*>(QStringLiteral("settingsCompareTable")) : nullptr;
    }
    // Each row of the table as "label | repeater | file".
    QStringList Rows()
    {
        QStringList rows;
        QTableWidget* table = Table();
        for (int row = 0; table && row < table->rowCount(); ++row)
            rows << QStringList{table->item(row, 1)->text(), table->item(row, 2)->text(), table->item(row, 3)->text()}
                        .join(QStringLiteral(" | "));
        return rows;
    }
};

bool HasHangul(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{AC00}-\\x{D7A3}]")));
}

// The comparison reads the device and shows a row per setting that differs,
// by the panel's labels and values, wholly in the window's language; Copy
// gives the same rows as text, the window works by keyboard and Esc closes it.
TEST_P(SettingsCompareTest, ShowsATableOfTheSettingsThatDiffer)
{
    SetDeviceSettings(kSiteBlock);
    const std::string differs = folder_.WriteText(
        "differs.json", SettingsFileOf(BlockOf({0, 0, 0, 0, 0, kSet125K}, ConfigWord(500, 400, 3, 1, 15))));
    const std::string same = folder_.WriteText("same.json", SettingsFileOf(kSiteBlock));

    Press(Qt::Key_D, differs);
    EXPECT_EQ(openRequests_, 0) << "no link, no question";
    ExpectMessage(QtText(kTextCompareNeedsLink), true);

    OpenLink();
    Press(Qt::Key_D, differs);
    ExpectMessage(QtText(kTextCompareDone), false);
    EXPECT_EQ(DeviceSettings(), kSiteBlock);
    auto* view = Window().findChild<QDialog*>(QStringLiteral("settingsCompare"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal());
    const QString headline = QtText(kTextCompareDifferentFormat).arg(QString::fromStdString(differs)).arg(2);
    const QStringList rows{
        QtText(kTextUserBpsLabels[0]) + QStringLiteral(" | 500.0 Kbps,  77.8 % | ") + QtText(kTextValueEmptyEntry),
        QtText(kTextTxTimeoutLabel).chopped(1) + QStringLiteral(" | 900 | 500"),
    };
    EXPECT_EQ(Rows(), rows);
    QTableWidget* table = Table();
    ASSERT_NE(table, nullptr);
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_EQ(table->item(row, 0)->checkState(), Qt::Checked) << "row " << row;
    if (GetParam() == Language::English) {
        for (const QString& row : rows)
            EXPECT_FALSE(HasHangul(row)) << row.toStdString();
        EXPECT_FALSE(HasHangul(headline));
    }

    // Keyboard: the table, then the action, Copy, Close; Copy takes the rows
    // as text under the headline.
    auto* apply = view->findChild<QPushButton*>(QStringLiteral("settingsCompareApplyButton"));
    auto* copy = view->findChild<QPushButton*>(QStringLiteral("settingsCompareCopyButton"));
    auto* close = view->findChild<QPushButton*>(QStringLiteral("settingsCompareCloseButton"));
    ASSERT_TRUE(apply && copy && close);
    EXPECT_EQ(table->accessibleName(), QtText(kTextCompareTableName));
    view->activateWindow();
    ASSERT_TRUE(guitest::WaitUntil([view] { return view->isActiveWindow(); }));
    const auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    EXPECT_EQ(focused(), table->objectName());
    for (QWidget* next : {static_cast<QWidget*>(apply), static_cast<QWidget*>(copy), static_cast<QWidget*>(close)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next->objectName());
    }
    guitest::Click(copy);
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 4);
    EXPECT_EQ(copied[0], headline);
    EXPECT_EQ(copied.mid(2), QStringList(rows).replaceInStrings(QStringLiteral(" | "), QStringLiteral("\t")));
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());

    Press(Qt::Key_D, same);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("settingsCompareHeadline"))->text(),
              QtText(kTextCompareSameFormat).arg(QString::fromStdString(same)));

    // A damaged answer is told as the read button tells it, and nothing is compared.
    view->hide();
    Repeater().InjectFault(testsupport::FaultOn(0x03, sim::FaultKind::BadCrc));
    Press(Qt::Key_D, differs);
    ExpectMessage(QtText(kTextSettingsReadFailed), true);
    EXPECT_FALSE(view->isVisible());

    // orvalenctl finds the same settings of the same file.
    Click(idc::Close);
    const CliRun diff = Tool({"settings", "diff", differs});
    EXPECT_EQ(diff.exit, 1) << diff.err;
    EXPECT_EQ(QString::fromStdString(diff.out).split(u'\n', Qt::SkipEmptyParts).size(), rows.size());
}

// The action puts only the marked file values into the panel, sends nothing,
// and Write settings then gives the repeater those values.
TEST_P(SettingsCompareTest, MarkedFileValuesGoIntoThePanel)
{
    SetDeviceSettings(kSiteBlock);
    const std::string differs = folder_.WriteText(
        "differs.json", SettingsFileOf(BlockOf({0, 0, 0, 0, 0, kSet125K}, ConfigWord(500, 300, 3, 1, 15))));
    OpenLink();
    Click(idc::ReadSettings);
    Press(Qt::Key_D, differs);
    QTableWidget* table = Table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 3);
    auto* apply = Window().SettingsCompareView()->findChild<QPushButton*>(QStringLiteral("settingsCompareApplyButton"));
    ASSERT_NE(apply, nullptr);

    // Space on a row turns its mark: the User BPS 1 row is left out.
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(table->item(0, 0)->checkState(), Qt::Unchecked);
    Repeater().ClearReceivedFrames();
    guitest::Click(apply);

    ExpectMessage(QtText(kTextCompareAppliedFormat).arg(2), false);
    EXPECT_TRUE(Repeater().ReceivedFrames().empty()) << "the action sends nothing";
    EXPECT_EQ(Text(idc::TxTimeout), QStringLiteral("500"));
    EXPECT_EQ(Text(idc::RxBufferCount), QStringLiteral("300"));
    EXPECT_NE(Text(idc::UserBpsSummary[0]), QString()) << "the unmarked entry keeps the repeater's value";
    Click(idc::WriteSettings);
    EXPECT_EQ(DeviceSettings(), BlockOf({kSet500K, 0, 0, 0, 0, kSet125K}, ConfigWord(500, 300, 3, 1, 15)));
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsCompareTest, ::testing::Values(Language::Korean, Language::English),
                         [](const auto& info) { return std::string(LanguageCode(info.param)); });

// A file that cannot be written is told with the system's reason, and the
// folder of the last file is where the next dialog starts.
TEST_F(SettingsFileWindowTest, SaveFailureIsToldWithTheSystemsReason)
{
    const std::string path = folder_.PathOf("missing-folder/site.json");
    Press(Qt::Key_S, path);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes_.Boxes()[0].text, Utf8(kTextSettingsSaveFailedFormat).arg(QString::fromStdString(path)));
    EXPECT_FALSE(boxes_.Boxes()[0].informative.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(path));

    const std::string good = folder_.WriteText("good.json", SettingsFileOf(kSiteBlock));
    Press(Qt::Key_O, good);
    Press(Qt::Key_O, good);
    EXPECT_EQ(openFolder_, QString::fromStdString(folder_.Path().string()));
}

// After a failed save the message line tells the failure, not the success of
// the save before it, and the folder the save was refused in is not kept.
TEST_F(SettingsFileWindowTest, FailedSaveLeavesNoSuccessAndNoFolder)
{
    const QString folder = QString::fromStdString(folder_.Path().string());
    Press(Qt::Key_S, folder_.PathOf("site.json"));
    ASSERT_EQ(Text(idc::MessageLine),
              Utf8(kTextSettingsSavedFormat).arg(QString::fromStdString(folder_.PathOf("site.json"))));
    ASSERT_EQ(guitest::ReadProfile(QString::fromUtf8(kKeySettingsFileFolder)).toString(), folder);
    boxes_.Clear();

    // procfs takes no new file, root or not.
    const std::string refused = "/proc/sys/orvalen-site.json";
    Press(Qt::Key_S, refused);

    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    const QString failed = Utf8(kTextSettingsSaveFailedFormat).arg(QString::fromStdString(refused));
    EXPECT_EQ(boxes_.Boxes()[0].text, failed);
    ExpectMessage(failed, true);
    EXPECT_EQ(guitest::ReadProfile(QString::fromUtf8(kKeySettingsFileFolder)).toString(), folder);
    Press(Qt::Key_S, folder_.PathOf("again.json"));
    EXPECT_EQ(saveRequest_.folder, folder);
}

} // namespace
