/*
 * Drives the update and browse buttons of the main window against a virtual repeater and checks
 * what the user sees, what the repeater received and what its flash holds. A test first settles
 * the device, launch options and profile, since the window reads its launch options when it is
 * made, then opens the link and clears the recorded frames so that only later traffic counts. A
 * click that opens a dialog blocks until the dialog ends, so the code acting on it is registered
 * with OnNextModal before the click. The global updateRunning is shared with the worker thread,
 * and tests wait for it to fall before judging the outcome.
 */
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QTest>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <system_error>

#include "app/profile.h"
#include "link/crc16_modbus.h"
#include "res/dialogs_progress.h"
#include "res/texts_update.h"
#include "support/gui_test_support.h"
#include "support/hang_bound.h"
#include "support/image_encodings.h"
#include "support/quick_device.h"
#include "support/temp_folder.h"
#include "support/update_support.h"
#include "update/download_dlg.h"
#include "update/image_file.h"
#include "update/update_sequence.h"
#include "widgets/color_static.h"

namespace {

namespace idc = res::idc;

using namespace testsupport;

using guitest::Utf8;

constexpr std::chrono::milliseconds kTestPause{150};

// The main window against a repeater that restarts quickly, with the update's
// restart pauses shortened to match.
class UpdateWindowTest : public guitest::MainWindowTest {
protected:
    sim::DeviceConfig Device() const override { return device_; }
    // Returned from a member so that a test can swap the thread starter before the window exists,
    // as the test with RefuseThread does.
    UpdateLaunch Launch() const override { return launch_; }

    // The path as the window will take it from the read-only image path field.
    void ChooseImage(const std::string& path) { Control<QLineEdit>(idc::ImagePath)->setText(QString::fromStdString(path)); }

    // The name is fixed, so tests that need several files or another extension call folder_.Write
    // themselves.
    std::string ImageFile(const std::vector<uint8_t>& bytes) { return folder_.Write("app.bin", bytes); }

    // Presses "F/W Update"; returns once the progress dialog (if any) has
    // closed itself.
    void PressUpdate() { Click(idc::FirmwareUpdate); }

    // Covers what arrived since the last ClearReceivedFrames. Repeats are folded, so an index
    // counts runs and not frames: 32 packets "15/40" are the one entry "15/40*32".
    std::vector<std::string> Requests() { return DescribeFrames(Repeater().ReceivedFrames()); }

    sim::DeviceConfig device_ = QuickDevice();
    UpdateLaunch launch_{kTestPause, StartWorkerThread}; // read when the window is made
    TempFolder folder_;
};

// One row of the outcome table. Without a fault the update runs undisturbed; a null field means
// the device status must read as it did before the update.
struct UpdateOutcomeCase {
    const char* name;
    sim::Firmware startIn;
    std::optional<sim::FaultRule> fault;
    const char* message;
    bool error;
    const char* field; // the device status afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const UpdateOutcomeCase& c, std::ostream* out)
{
    *out << c.name;
}

class UpdateOutcomeTest : public UpdateWindowTest, public ::testing::WithParamInterface<UpdateOutcomeCase> {
protected:
    sim::DeviceConfig Device() const override
    {
        // Version 3.1 differs from the 2.5 the worker tests get from an unchanged QuickDevice, so
        // the "V3.1" expected after a success must have come from this device.
        auto device = QuickDevice(GetParam().startIn);
        device.appMajor = 3;
        device.appMinor = 1;
        return device;
    }
};

TEST_P(UpdateOutcomeTest, ReachesTheMessageLineAndTheVersionField)
{
    const auto& c = GetParam();
    OpenLink();
    // Taken after the link is open, so it holds what opening itself wrote there and a failed
    // update can be shown to leave it alone.
    const QString fieldBefore = Text(idc::DeviceStatus);
    // 20000 is a multiple of 4, so loading adds no 0xFF padding and length, CRC and flash can be
    // compared with these bytes directly.
    const auto image = MakeImage(20000, 9);
    ChooseImage(ImageFile(image));
    // Set only once the link is up, so the exchange that opens it cannot run into the fault meant
    // for the update.
    if (c.fault)
        Repeater().InjectFault(*c.fault);
    Repeater().ClearReceivedFrames();

    PressUpdate();

    // The worker thread clears the flag, so its fall is waited for and not taken for granted
    // because the dialog has closed.
    ASSERT_TRUE(guitest::WaitUntil([] { return !updateRunning; }));
    ExpectMessage(Utf8(c.message), c.error);
    EXPECT_EQ(Text(idc::DeviceStatus), c.field ? Utf8(c.field) : fieldBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress dialog closed itself";
    EXPECT_TRUE(Window().PortOpen());
    // Holds for the failing rows too: the image is loaded whole whatever the device answers later.
    EXPECT_EQ(g_imageLength, 20000u);
    const QString detail = Control(idc::MessageLine)->toolTip();
    // A failure leaves the tooltip empty, and the checks below on the summary, the requests and
    // the flash apply to a success only.
    if (c.error) {
        EXPECT_TRUE(detail.isEmpty()) << detail.toStdString();
        return;
    }
    // What the update did, as orvalenctl tells it: size, CRC, time, speed.
    const QString size = QLocale().toString(20000);
    const QString crc =
        QString::asprintf("%04X", unsigned{Crc16ModbusLong(image.size(), image.data())}); // as orvalenctl writes it
    EXPECT_TRUE(detail.startsWith(Utf8("이미지 ") + size + Utf8(" 바이트, CRC 0x") + crc)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(Utf8("초당 "))) << detail.toStdString();
    EXPECT_EQ(Control(idc::MessageLine)->accessibleDescription(), detail);
    const auto requests = Requests();
    // Must be an ASSERT, because the next line reads the second entry.
    ASSERT_GE(requests.size(), 2u);
    // The second run of requests tells the two paths apart: a repeater already in its boot program
    // gets 15/20 at once, one in the application gets 15/10 first.
    EXPECT_EQ(requests[1], c.startIn == sim::Firmware::Boot ? "15/20" : "15/10");
    Repeater().WithModel([&](sim::RepeaterModel& model) {
        const auto flash = model.FlashImage(20000);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
    });
}

// Two undisturbed runs, one from each starting program, then faults at different stages: 15/30
// refused must read as an erase error, a corrupt answer to 15/50 as a flash writing error, and a
// 2B answer from the wrong address as a new application that did not start. The case names become
// part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, UpdateOutcomeTest,
    ::testing::Values(
        UpdateOutcomeCase{"FromApplication", sim::Firmware::Application, {}, "[INFO]: Firmware S/W Update 성공 !!!",
                          false, "App S/W 실행 중,  V3.1"},
        UpdateOutcomeCase{"FromBoot", sim::Firmware::Boot, {}, "[INFO]: Firmware S/W Update 성공 !!!", false,
                          "App S/W 실행 중,  V3.1"},
        UpdateOutcomeCase{"EraseRefused", sim::Firmware::Application,
                          sim::FaultRule{0x15, 0x30, sim::FaultKind::RefusalStatus},
                          "Firmware S/W Update 실패 - [ERROR]: Flash Erasing 동작 중 에러 발생", true, nullptr},
        UpdateOutcomeCase{"PacketRefused", sim::Firmware::Boot,
                          sim::FaultRule{0x15, 0x40, sim::FaultKind::RefusalStatus, 70},
                          "[ERROR]: Firmware S/W Update 실패 ???", true, nullptr},
        UpdateOutcomeCase{"BlockWriteCorrupt", sim::Firmware::Boot,
                          sim::FaultRule{0x15, 0x50, sim::FaultKind::BadCrc, 1},
                          "Firmware S/W Update 실패 - [ERROR]: Flash Updating 동작 중 에러 발생", true, nullptr},
        UpdateOutcomeCase{"NewApplicationSilentAboutItself", sim::Firmware::Boot,
                          sim::FaultRule{0x2B, -1, sim::FaultKind::WrongAddress, 1},
                          "Firmware S/W Update 실패 - [ERROR]: Update한 App S/W 실행에 실패했습니다", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The adapter goes while the flash is written: the update ends in that step,
// the link ends as Close ends it, and the message line says how to recover.
TEST_F(UpdateWindowTest, ALostPortEndsTheUpdateAndTheLinkWithHowToRecover)
{
    OpenLink();
    ChooseImage(ImageFile(MakeImage(20000, 9)));
    Repeater().InjectFault(sim::FaultRule{0x15, 0x40, sim::FaultKind::HangUp, 70});

    PressUpdate();

    ASSERT_TRUE(guitest::WaitUntil([] { return !updateRunning; }));
    // A second wait, since the fall of the flag does not by itself mean the window has already
    // closed the port.
    ASSERT_TRUE(guitest::WaitUntil([&] { return !Window().PortOpen(); }));
    const QString message = Text(idc::MessageLine);
    EXPECT_TRUE(message.startsWith(Utf8("[ERROR]: F/W Update의 'Flash Update 동작 중' 단계에서 포트가 사라졌습니다")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(Utf8("F/W Update를 다시 누르십시오"))) << message.toStdString();
    EXPECT_FALSE(message.contains(Utf8("성공")));
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_TRUE(Enabled(idc::Open));
    // The device began in the application, so finding it in the boot program shows that the update
    // had switched it and that the partly written application was not started.
    Repeater().WithModel([](sim::RepeaterModel& model) { EXPECT_EQ(model.Running(), sim::Firmware::Boot); });
}

// The name serves both as the file name, extension included, and as the label of a failed check.
struct RefusedImage {
    const char* name;
    std::vector<uint8_t> content;
    const char* message;
    QString detail; // what the tooltip tells before what an image must be; empty: only that
};

TEST_F(UpdateWindowTest, AnImageTheLoaderRefusesNeverReachesTheDevice)
{
    std::vector<uint8_t> hex = MakeImage(20000);
    std::copy_n("\x3A\x31\x30\x30", 4, hex.begin());
    std::vector<uint8_t> bootLinked = MakeImage(20000);
    // Bytes 4 to 7, lowest first, form the second word, which the loader checks as the reset
    // handler. 0x08000101 lies below 0x08004000, where the application area begins.
    bootLinked[7] = 0x08, bootLinked[6] = 0x00, bootLinked[5] = 0x01, bootLinked[4] = 0x01; // 0x08000101
    // The sizes sit at the limits: 16384 bytes is still too small, and the area 0x08004000 to
    // 0x0803E7FF holds 239616 bytes, so 239617 is one too many.
    const RefusedImage cases[] = {
        {"empty.bin", {}, kTextImageEmpty, {}},
        {"small.bin", MakeImage(16384), kTextImageTooSmall, {}},
        {"large.bin", MakeImage(239617), kTextImageTooLarge, {}},
        {"hex.bin", hex, kTextImageBadFormat, Utf8("Intel HEX 파일 1번째 줄: 레코드에 들어갈 수 없는 문자가 있습니다")},
        {"boot.hex", Bytes(ToIntelHex(MakeImage(20000), 0x08000000)), kTextImageMisplaced,
         Utf8("Intel HEX 파일 2번째 줄: App S/W 영역(0x08004000~0x0803E7FF) 밖의 데이터입니다 (주소 0x08000000)")},
        {"boot.bin", bootLinked, kTextImageBadResetHandler,
         Utf8("raw binary 파일: ") + Utf8(kTextImageFaultResetHandler) + Utf8(" (주소 0x08000101)")},
    };
    // With the link open, a refusal can only be due to the image and not to a closed port.
    OpenLink();
    Repeater().ClearReceivedFrames();
    for (const auto& c : cases) {
        ChooseImage(folder_.Write(c.name, c.content));
        PressUpdate();
        ExpectMessage(Utf8(c.message), true);
        // The window is the same for all rows, so each refusal must also leave no length behind
        // from an earlier attempt.
        EXPECT_EQ(g_imageLength, 0u) << c.name;
        // The specified line stays; why, and what an image must be, is told beside it.
        const QString beside = c.detail.isEmpty() ? Utf8(kTextImageRequirement)
                                                  : c.detail + QStringLiteral("\n\n") + Utf8(kTextImageRequirement);
        EXPECT_EQ(Control(idc::MessageLine)->toolTip(), beside) << c.name;
        EXPECT_EQ(Control(idc::MessageLine)->accessibleDescription(), beside) << c.name;
    }
    // Opening a FIFO for reading normally blocks until a writer comes, so the loader has to refuse
    // it without waiting or the window would hang here.
    const std::string fifo = (folder_.Path() / "fifo.bin").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ChooseImage(fifo);
    PressUpdate();
    ExpectMessage(Utf8(kTextImageOpenFailed), true);
    EXPECT_TRUE(Control(idc::MessageLine)->toolTip().isEmpty());

    // A folder is treated like an empty path: the user is asked to choose an image, not told that
    // opening failed.
    ChooseImage(folder_.Path().string());
    PressUpdate();
    ExpectMessage(Utf8(kTextChooseImage), true);

    ChooseImage("");
    PressUpdate();
    ExpectMessage(Utf8(kTextChooseImage), true);
    EXPECT_TRUE(Repeater().ReceivedFrames().empty());
    EXPECT_FALSE(updateRunning);
}

// While the dialog is up every handler of the window refuses to act, the
// window cannot be closed, and the dialog itself ignores Enter and Esc until
// it has shown its final text.
TEST_F(UpdateWindowTest, NothingInterruptsARunningUpdate)
{
    OpenLink();
    const auto image = MakeImage(20000, 4);
    ChooseImage(ImageFile(image));
    // Shows that the callback ran at all; without it, a dialog that never appeared would pass
    // unnoticed.
    bool checked = false;
    guitest::OnNextModal([&](QWidget* modal) {
        checked = true;
        auto* dialog = qobject_cast<CDownloadDlg*>(modal);
        // A failed ASSERT leaves only this lambda, and the test goes on after PressUpdate.
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_TRUE(updateRunning);
        EXPECT_EQ(dialog->windowTitle(), Utf8("Firmware S/W Update 진행 상황"));
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(guitest::FindControl<CColorStatic>(dialog, idc::ProgressText)->BackgroundColor(), QColor(255, 216, 4));

        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog->close()) << "no close box, and Alt+F4 is refused as well";
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(Window().close());

        // The handlers are called directly because the modal dialog keeps clicks from the window,
        // so this tests their own refusal.
        COrvalenDlg& w = Window();
        w.OnOpenLink();
        w.OnCloseLink();
        w.OnReadSettings();
        w.OnSetDefaults();
        w.OnWriteSettings();
        w.OnReadVersion();
        w.OnToggleMonitoring();
        w.OnResetCan();
        w.OnBrowseImage();
        w.OnFirmwareUpdate();
        EXPECT_TRUE(w.PortOpen());
        EXPECT_FALSE(w.Monitoring());
        EXPECT_EQ(Control<CColorStatic>(idc::MessageLine)->text(), Utf8(kTextUpdateInProgress));
        // Neither a file dialog nor a second progress dialog may have opened on top.
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    });

    PressUpdate();

    EXPECT_TRUE(checked);
    EXPECT_TRUE(boxes_.Boxes().empty());
    ExpectMessage(Utf8("[INFO]: Firmware S/W Update 성공 !!!"), false);
    Repeater().WithModel([&](sim::RepeaterModel& model) {
        const auto flash = model.FlashImage(20000);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin())) << "the update ran undisturbed";
    });
    EXPECT_TRUE(Window().close()) << "closing works again afterwards";
}

// Stands in for the thread starter and throws the error std::thread itself gives when the system
// has no thread to spare.
std::thread RefuseThread(std::function<void()>)
{
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

TEST_F(UpdateWindowTest, AWorkerThatCannotStartEndsTheUpdateAsAFailure)
{
    // Has to come before OpenLink, because the window takes launch_ once, when it is made.
    launch_.startWorker = RefuseThread;
    OpenLink();
    ChooseImage(ImageFile(MakeImage(20000)));
    Repeater().ClearReceivedFrames();
    QString shown;
    // Only reads the text and leaves the dialog open, so the time measured below is the dialog's
    // own closing delay.
    guitest::OnNextModal(
        [&](QWidget* modal) { shown = guitest::FindControl<CColorStatic>(modal, idc::ProgressText)->text(); });

    const auto started = std::chrono::steady_clock::now();
    PressUpdate();
    const auto shownFor = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(shown, Utf8(kUpdateTextsKorean.workerNotStarted));
    // 490 rather than 500 leaves a little room for timer rounding.
    EXPECT_GE(shownFor, std::chrono::milliseconds(490)) << "the final text stays half a second";
    EXPECT_LT(shownFor, HangBound(std::chrono::milliseconds(CDownloadDlg::kCloseDelayMs))) << "and then closes";
    ASSERT_TRUE(guitest::WaitUntil([] { return !updateRunning; }));
    ExpectMessage(Utf8("Firmware S/W Update 실패 - [ERROR]: Firmware S/W Update 작업을 시작하지 못했습니다"), true);
    EXPECT_TRUE(Repeater().ReceivedFrames().empty());
    EXPECT_TRUE(Window().close());
}

TEST_F(UpdateWindowTest, BrowseOpensWhereTheLastImageWasAndTakesTheChoice)
{
    const std::string old = folder_.Write("old.bin", MakeImage(20000));
    // Written before the first Window() call, so that the window finds the path when it is made.
    guitest::WriteProfile(QString::fromUtf8(kKeyImagePath), QString::fromStdString(old));
    Window();
    std::filesystem::remove(old); // its folder remains
    const std::string chosen = folder_.Write("new.bin", MakeImage(20000));

    QString startFolder;
    guitest::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        startFolder = dialog->directory().absolutePath();
        EXPECT_TRUE(dialog->nameFilters().contains("Binary Files (*.bin)"));
        dialog->selectFile(QString::fromStdString(chosen));
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Click(idc::BrowseImage);

    EXPECT_EQ(startFolder, QString::fromStdString(folder_.Path().string()));
    EXPECT_EQ(Text(idc::ImagePath), QString::fromStdString(chosen));
    EXPECT_EQ(Window().Config().imagePath, chosen);

    guitest::OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    Click(idc::BrowseImage);
    EXPECT_EQ(Text(idc::ImagePath), QString::fromStdString(chosen)) << "cancel changes nothing";
}

// Started from a desktop menu the program's working folder is "/"; without
// a last image the dialog starts in the user's home, not there.
TEST_F(UpdateWindowTest, BrowseWithoutALastImageStartsAtHomeNotInTheWorkingFolder)
{
    const QString before = QDir::currentPath();
    // Set before the window is made, so a dialog that fell back to the working folder would show
    // "/" and fail the comparison with the home folder.
    QDir::setCurrent(QStringLiteral("/"));
    Window();
    QString startFolder;
    guitest::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        startFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    Click(idc::BrowseImage);
    // Restored before the checks, as the working folder belongs to the whole process and later
    // tests would inherit it.
    QDir::setCurrent(before);
    EXPECT_EQ(startFolder, QDir::homePath());
    EXPECT_TRUE(Text(idc::ImagePath).isEmpty());
}

// The file is checked as it is chosen: a good one shows what will be
// written, a wrong one is refused there and not taken.
TEST_F(UpdateWindowTest, ChoosingAnImageShowsWhatWillBeWrittenOrRefusesIt)
{
    const auto image = MakeImage(20000, 6);
    const std::string good = folder_.Write("app.hex", Bytes(ToIntelHex(image, 0x08004000)));
    // The same image placed at 0x08000000, below the application area, so only its address can be
    // the reason for the refusal.
    const std::string misplaced = folder_.Write("boot.elf", ToElf(image, 0x08000000));
    const auto choose = [this](const std::string& path) {
        guitest::OnNextModal([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Typed as a user types it: selectFile leaves the name field alone
            // once it has the focus, and the binary filter hides a .hex file.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(path));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Click(idc::BrowseImage);
    };
    OpenLink();
    Repeater().ClearReceivedFrames();

    choose(good);
    // The last address is start plus length less one: 20000 is 0x4E20, so 0x08004000 + 0x4E20 - 1
    // = 0x08008E1F. The CRC is padded to four digits, and toUpper applies to it alone, which keeps
    // the "0x" in small letters.
    const QString summary =
        Utf8("Intel HEX, ") + QLocale().toString(20000) + Utf8(" 바이트, Flash 0x08004000~0x08008E1F, CRC 0x") +
        QStringLiteral("%1").arg(Crc16ModbusLong(image.size(), image.data()), 4, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(Text(idc::ImagePath), QString::fromStdString(good));
    EXPECT_EQ(Control(idc::ImagePath)->toolTip(), summary);
    ExpectMessage(summary, false);

    choose(misplaced);
    ExpectMessage(Utf8(kTextImageMisplaced), true);
    // Only the start is compared, since the tooltip goes on with what an image must be.
    EXPECT_TRUE(
        Control(idc::MessageLine)
            ->toolTip()
            .startsWith(Utf8(
                "ELF 파일 프로그램 헤더 0: App S/W 영역(0x08004000~0x0803E7FF) 밖의 데이터입니다 (주소 0x08000000)")));
    EXPECT_EQ(Text(idc::ImagePath), QString::fromStdString(good)) << "a refused file is not taken";
    EXPECT_EQ(Window().Config().imagePath, good);
    EXPECT_TRUE(Repeater().ReceivedFrames().empty());
}

} // namespace
