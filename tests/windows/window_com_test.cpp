// The window on Windows, driven through its controls against orvalen-sim
// behind a COM port (under Wine: a dosdevices link to the simulator's
// pseudo-terminal, see scripts/windows.sh). ORVALEN_TEST_COM names the port;
// without it these tests are skipped. The repeater answers as the
// simulator's defaults say: application firmware 2.5.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "app/counter_table_model.h"
#include "app/counter_view.h"
#include "app/language.h"
#include "app/main_dlg.h"
#include "app/profile.h"
#include "app/traffic_view.h"
#include "link/port_discovery.h"
#include "monitor/poll_status.h"
#include "res/dialogs_main.h"
#include "res/texts_app.h"
#include "res/texts_config.h"
#include "res/texts_monitor.h"
#include "res/texts_settings_file.h"
#include "support/gui_basics.h"
#include "support/text_fit.h"
#include "update/update_sequence.h"
#include "widgets/color_static.h"
#include "widgets/file_dialog.h"

namespace {

namespace idc = res::idc;

using guitest::Utf8;

constexpr const char* kApplication25 = "App S/W 실행 중,  V2.5";
// The update's own steps take a few seconds at the line's speed; the two
// restart pauses of 2000 ms come on top.
constexpr int kUpdateLimitMs = 60000;

QString TestComName()
{
    return qEnvironmentVariable("ORVALEN_TEST_COM");
}

class WindowOnComPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestComName().isEmpty())
            GTEST_SKIP() << "ORVALEN_TEST_COM names no COM port with orvalen-sim behind it";
        guitest::Application();
        guitest::ClearProfile();
        // The port list as the program makes it: the system's list.
        BuildPortNameList();
        window_ = std::make_unique<COrvalenDlg>();
        window_->show();
        QCoreApplication::processEvents();
        auto* ports = Control<QComboBox>(idc::PortList);
        ASSERT_GE(ports->findText(TestComName()), 0) << "the port list lacks " << TestComName().toStdString();
        ports->setCurrentIndex(ports->findText(TestComName()));
    }

    void TearDown() override
    {
        window_.reset();
        g_portNames.clear();
        g_portCount = 0;
    }

    template <typename T = QWidget>
    T* Control(int id)
    {
        T* control = window_->Control<T>(id);
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    QString Text(int id) { return guitest::TextOf(Control(id)); }
    void Click(int id) { guitest::Click(Control(id)); }

    void OpenLink()
    {
        Click(idc::Open);
        ASSERT_TRUE(window_->PortOpen()) << "Open did not keep the link";
        ASSERT_EQ(Text(idc::DeviceStatus), Utf8(kApplication25));
    }

    void ExpectMessage(const char* text, bool error)
    {
        auto* line = Control<CColorStatic>(idc::MessageLine);
        EXPECT_EQ(line->text(), Utf8(text));
        EXPECT_EQ(line->TextColor(), error ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }

    void Type(int id, const QString& keys)
    {
        auto* edit = Control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    std::unique_ptr<COrvalenDlg> window_;
    guitest::MessageBoxRecorder boxes_;
};

TEST_F(WindowOnComPort, OpenIdentifiesTheRepeaterAndCloseReleasesThePort)
{
    OpenLink();
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_FALSE(Control(idc::Open)->isEnabled());
    Click(idc::Close);
    EXPECT_FALSE(window_->PortOpen());
    // A port the window let go of opens again at once.
    OpenLink();
}

// In Windows' own faces, in both languages: the Korean one there is wider
// than the faces the layout was drawn with.
TEST_F(WindowOnComPort, EveryFixedTextHasItsRoomInBothLanguages)
{
    for (const Language language : {Language::Korean, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        InstallLanguage(language);
        COrvalenDlg window;
        window.show();
        QCoreApplication::processEvents();
        guitest::ExpectFits(guitest::Overflows(window));
    }
    InstallLanguage(Language::Korean);
}

TEST_F(WindowOnComPort, SettingsWrittenAreReadBack)
{
    OpenLink();
    Click(idc::ReadSettings);
    ExpectMessage(kTextSettingsReadDone, false);
    const QString timeoutBefore = Text(idc::TxTimeout);
    const QString buffersBefore = Text(idc::RxBufferCount);

    Type(idc::TxTimeout, QStringLiteral("750"));
    Type(idc::RxBufferCount, QStringLiteral("321"));
    Click(idc::WriteSettings);
    ExpectMessage(kTextSettingsWriteDone, false);
    Type(idc::TxTimeout, QStringLiteral("300"));
    Click(idc::ReadSettings);
    ExpectMessage(kTextSettingsReadDone, false);
    EXPECT_EQ(Text(idc::TxTimeout), QStringLiteral("750"));
    EXPECT_EQ(Text(idc::RxBufferCount), QStringLiteral("321"));

    // The next case finds the repeater as the simulator started it.
    Type(idc::TxTimeout, timeoutBefore);
    Type(idc::RxBufferCount, buffersBefore);
    Click(idc::WriteSettings);
    ExpectMessage(kTextSettingsWriteDone, false);
}

TEST_F(WindowOnComPort, MonitoringFillsTheFieldsAndTheCounterView)
{
    OpenLink();
    Click(idc::Monitor);
    ExpectMessage(kTextMonitorStarted, false);
    window_->OnCounterView();
    CCounterView* view = window_->CounterView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());

    ASSERT_TRUE(guitest::WaitUntil([&] { return view->History().Polls(PollStatus::Ok) >= 3; }, 10000));
    Click(idc::Monitor);
    ExpectMessage(kTextMonitorStopped, false);
    EXPECT_TRUE(boxes_.Boxes().empty());

    // The view's rows are the main window's counters, value for value.
    auto* table = view->findChild<QAbstractItemView*>(QStringLiteral("counterTable"));
    ASSERT_NE(table, nullptr);
    const QAbstractItemModel* rows = table->model();
    ASSERT_EQ(rows->rowCount(), 2 * idc::CountersPerChannel);
    for (int k = 0; k < idc::CountersPerChannel; ++k) {
        EXPECT_FALSE(Text(idc::Can0CounterFirst + k).isEmpty()) << "CAN0 counter " << k;
        EXPECT_EQ(rows->index(k, CounterTableModel::Value).data().toString(), Text(idc::Can0CounterFirst + k))
            << "CAN0 counter " << k;
    }
}

TEST_F(WindowOnComPort, VersionReadShowsTheRunningFirmware)
{
    OpenLink();
    Control<QLabel>(idc::DeviceStatus)->clear();
    Click(idc::ReadVersion);
    EXPECT_EQ(Text(idc::DeviceStatus), Utf8(kApplication25));
    ExpectMessage(kTextVersionReadOk, false);
}

TEST_F(WindowOnComPort, FirmwareUpdateRunsToTheEnd)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A plausible application image: its first word points into RAM, its
    // second at a reset handler (Thumb) inside the image.
    QByteArray image(20000, '\0');
    std::mt19937 noise(9);
    for (char& byte : image)
        byte = static_cast<char>(noise());
    image.replace(0, 8, QByteArray::fromHex("0050002001410008"));
    QFile file(folder.filePath(QStringLiteral("app.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(image), image.size());
    file.close();

    OpenLink();
    Control<QLineEdit>(idc::ImagePath)->setText(file.fileName());
    Click(idc::FirmwareUpdate);

    ASSERT_TRUE(guitest::WaitUntil([] { return !updateRunning; }, kUpdateLimitMs));
    ASSERT_TRUE(guitest::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }))
        << "the progress dialog closed itself";
    ExpectMessage("[INFO]: Firmware S/W Update 성공 !!!", false);
    EXPECT_EQ(Text(idc::DeviceStatus), Utf8(kApplication25));
    EXPECT_TRUE(window_->PortOpen());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Every file the window writes or reads is the one the user named, in a
// folder named in any language: never a "best fit" of it in the ANSI code
// page ("Muller" for "Müller"), never a refusal of a folder that is there.
TEST_F(WindowOnComPort, FilesGoIntoFoldersNamedInAnyLanguage)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("Muller")));
    QString answer;
    SetSaveFileHook([&answer](QWidget*, const SaveFileRequest&) { return answer; });
    SetOpenFileHook([&answer](QWidget*, const OpenFileRequest&) { return answer; });
    OpenLink();
    window_->OnTrafficView();
    Click(idc::ReadSettings);
    window_->OnCounterView();
    QWidget* logButton = window_->CounterView()->findChild<QWidget*>(QStringLiteral("logButton"));
    QWidget* saveTrace = window_->TrafficView()->findChild<QWidget*>(QStringLiteral("saveTraceButton"));
    ASSERT_NE(logButton, nullptr);
    ASSERT_NE(saveTrace, nullptr);

    for (const char* name : {"한글 폴더", "Müller", "Ωmega", "📦 parts"}) {
        SCOPED_TRACE(name);
        const QString folder = base.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkdir(folder));

        answer = folder + QStringLiteral("/settings-ü.json");
        window_->OnSaveSettingsFile();
        EXPECT_TRUE(QFileInfo(answer).isFile());
        window_->OnLoadSettingsFile();
        ExpectMessage(kTextSettingsLoaded, false);

        answer = folder + QStringLiteral("/trace-ü.txt");
        guitest::Click(saveTrace);
        QFile trace(answer);
        ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
        EXPECT_TRUE(trace.readLine().startsWith("# orvalenctl frame trace"));

        answer = folder + QStringLiteral("/log-ü.csv");
        guitest::Click(logButton);
        EXPECT_TRUE(window_->CounterView()->Logging());
        guitest::Click(logButton);
        EXPECT_TRUE(QFileInfo(answer).isFile());
    }
    EXPECT_TRUE(QDir(base.filePath(QStringLiteral("Muller"))).isEmpty());
    EXPECT_TRUE(boxes_.Boxes().empty());
    SetSaveFileHook({});
    SetOpenFileHook({});
}

// The image kept in the profile is the one shown at the next start.
TEST_F(WindowOnComPort, TheImageKeptInTheProfileShowsAtStart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("kept.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(20000, '\xFF'));
    file.close();
    guitest::WriteProfile(QString::fromUtf8(kKeyImagePath), file.fileName());
    COrvalenDlg window;
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(guitest::TextOf(window.Control(idc::ImagePath)), QDir::toNativeSeparators(file.fileName()));
}

// The firmware path is shown as Windows writes paths, whatever the profile
// or Qt's file dialog gave.
TEST_F(WindowOnComPort, TheImagePathShowsBackslashes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray image(20000, '\xFF');
    image.replace(0, 8, QByteArray::fromHex("0050002001410008"));
    QFile file(folder.filePath(QStringLiteral("app.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(image), image.size());
    file.close();
    ASSERT_TRUE(file.fileName().contains(u'/'));
    guitest::OnNextModal([&file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Typed as a user types it: selectFile leaves the name field alone
        // once it has the focus.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file.fileName());
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Click(idc::BrowseImage);
    EXPECT_EQ(Text(idc::ImagePath), QDir::toNativeSeparators(file.fileName()));
}

} // namespace
