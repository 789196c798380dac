/*
 * Drives the download dialog through its progress interface and checks the words and the bar a
 * user would see. The fixture builds a fresh dialog with an empty image for each test; the tests
 * call the progress methods directly and read the child controls back by id. One test renders the
 * bar in the platform's styles and scans a pixel row of the picture to judge its segments.
 */
#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "link/serial_port.h"
#include "res/dialogs_progress.h"
#include "support/gui_test_support.h"
#include "update/download_dlg.h"
#include "widgets/color_static.h"

namespace {

namespace idc = res::idc;

// The dialog is only built, never shown, so no worker starts; the reports
// arrive on the UI thread as a worker's would after crossing over.
class DownloadDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is constructed.
        guitest::Application();
        const std::span<const uint8_t> noImage;
        dialog_ = std::make_unique<CDownloadDlg>(nullptr, port_, noImage, [](const UpdateOutcome&) {});
    }

    QString Text() const { return guitest::FindControl<CColorStatic>(dialog_.get(), idc::ProgressText)->text(); }
    QProgressBar* Bar() const { return guitest::FindControl<QProgressBar>(dialog_.get(), idc::ProgressBar); }

    // Declared before the dialog that is given it, so it is destroyed after the dialog.
    CSerialPort port_;
    std::unique_ptr<CDownloadDlg> dialog_;
};

struct Report {
    uint32_t range;
    uint32_t position;
    const char* text;
    int bar;
};

TEST_F(DownloadDlgTest, ShowsThePercentageOfTheBytesWritten)
{
    // 16384 of 16388 is 99.98 percent yet reads 99, so the figure is cut, not rounded. A position
    // past the range, 20000 of 16388, stops at the full bar and 100 %.
    const Report reports[] = {
        {16388, 1024, "Flash Updating : 6 %", 1024},
        {16388, 16384, "Flash Updating : 99 %", 16384},
        {16388, 16388, "Flash Updating : 100 %", 16388},
        {25600, 1024, "Flash Updating : 3 %", 1024},
        {25600, 16384, "Flash Updating : 63 %", 16384},
        {16388, 20000, "Flash Updating : 100 %", 16388},
    };
    for (const auto& r : reports) {
        // The rows share one dialog, so the reset has to clear the text the previous row left.
        dialog_->ResetProgress(r.range);
        EXPECT_EQ(Text(), "");
        EXPECT_EQ(Bar()->maximum(), static_cast<int>(r.range));
        dialog_->ReportFlashProgress(r.position);
        EXPECT_EQ(Text(), QString::fromUtf8(r.text)) << r.position << " of " << r.range;
        EXPECT_EQ(Bar()->value(), r.bar);
    }
}

// The window's own words for every step the update names, exactly as the
// device tool has always shown them.
struct StepLine {
    UpdateStep step;
    const char* text;
    const char* failedText;
};

TEST_F(DownloadDlgTest, ShowsEachStepInItsOwnWords)
{
    const StepLine lines[] = {
        {UpdateStep::CheckRunning, "[INFO]: Firmware S/W 동작 상태 체크 중 ...",
         "[ERROR]: Firmware S/W 동작 상태 체크 중 에러 발생"},
        {UpdateStep::CallBoot, "[INFO]: Boot S/W 실행 호출 중 ...", "[ERROR]: Boot S/W 실행 호출 동작 중 에러 발생"},
        {UpdateStep::CheckBoot, "[INFO]: Boot S/W 실행 여부 체크 중 ...", "[ERROR]: Boot S/W 호출 실행에 실패했습니다"},
        {UpdateStep::Prepare, "[INFO]: Flash Update 준비 중 ...", "[ERROR]: Flash Update 준비 동작 중 에러 발생"},
        {UpdateStep::Erase, "[INFO]: Flash Erasing 동작 중 ...", "[ERROR]: Flash Erasing 동작 중 에러 발생"},
        {UpdateStep::Write, "[INFO]: Flash Update 동작 중 ...", "[ERROR]: Flash Updating 동작 중 에러 발생"},
        {UpdateStep::Finish, "[INFO]: Firmware Update 완료 및 App S/W 호출 중 ...",
         "[ERROR]: Firmware Update 완료 및 App S/W 호출 중 에러 발생"},
        {UpdateStep::CheckApp, "[INFO]: App S/W Update 정상 완료 체크 중 ...",
         "[ERROR]: Update한 App S/W 실행에 실패했습니다"},
    };
    for (const StepLine& line : lines) {
        dialog_->BeginStep(line.step);
        EXPECT_EQ(Text(), QString::fromUtf8(line.text)) << UpdateStepName(line.step);
        dialog_->FinishProgress(UpdateEnd::StepFailed, line.step);
        EXPECT_EQ(Text(), QString::fromUtf8(line.failedText)) << UpdateStepName(line.step);
    }
    // A packet failure while writing reads the same as a failed write step.
    dialog_->FinishProgress(UpdateEnd::PacketFailed, UpdateStep::Write);
    EXPECT_EQ(Text(), QString::fromUtf8("[ERROR]: Flash Updating 동작 중 에러 발생")) << "a failed packet";
    dialog_->FinishProgress(UpdateEnd::Succeeded, UpdateStep::CheckApp);
    EXPECT_EQ(Text(), QString::fromUtf8("[INFO]: Firmware S/W Update 성공 !!!"));
    dialog_->FinishProgress(UpdateEnd::NotStarted, UpdateStep::CheckRunning);
    EXPECT_EQ(Text(), QString::fromUtf8("[ERROR]: Firmware S/W Update 작업을 시작하지 못했습니다"));
}

// Runs of filled and empty pixels along the middle row of the bar's image.
struct RowRuns {
    int filledRuns = 0;
    int gapsBetweenRuns = 0;
    int lastFilledX = -1;
};

// Walks one row from left to right and tracks runs of pixels that differ from the background. The
// row ##..##.... gives two filled runs, one gap and the x of the second block's last pixel; the
// empty tail is no gap because no run follows it.
RowRuns ScanMiddleRow(const QImage& image, const QColor& background)
{
    RowRuns runs;
    const int y = image.height() / 2;
    bool inRun = false;
    bool gapAfterRun = false;
    // Skips the border and its padding at both ends.
    for (int x = 2; x < image.width() - 2; ++x) {
        const bool filled = image.pixelColor(x, y) != background;
        if (filled && !inRun) {
            ++runs.filledRuns;
            if (gapAfterRun)
                ++runs.gapsBetweenRuns;
        }
        if (filled)
            runs.lastFilledX = x;
        // Stays true across the whole width of a gap and false before the first run, so an empty
        // left edge is not counted.
        gapAfterRun = !filled && (inRun || gapAfterRun);
        inRun = filled;
    }
    return runs;
}

// The control is the segmented kind: at half way its filled part is blocks
// with the background showing between them, in every style the platform has.
TEST_F(DownloadDlgTest, TheBarFillsInSegmentsInEveryStyle)
{
    dialog_->ResetProgress(100);
    dialog_->ReportFlashProgress(50);
    QProgressBar* bar = Bar();
    // setStyle does not take ownership, so the styles are kept here while the bar uses them.
    std::vector<std::unique_ptr<QStyle>> styles;
    for (const QString& styleName : QStyleFactory::keys()) {
        styles.emplace_back(QStyleFactory::create(styleName));
        bar->setStyle(styles.back().get());
        const QImage image = bar->grab().toImage();
        if (const char* folder = std::getenv("ORVALEN_SCREENSHOTS"))
            image.save(QString::fromUtf8(folder) + "/progress-" + styleName + ".png");
        const RowRuns runs = ScanMiddleRow(image, bar->palette().color(QPalette::Base));
        // Taken from the picture, whose pixels can outnumber the widget's on a high-density
        // screen.
        const int width = image.width();
        // A solid bar would give a single run.
        EXPECT_GE(runs.filledRuns, 5) << styleName.toStdString();
        EXPECT_EQ(runs.gapsBetweenRuns, runs.filledRuns - 1) << styleName.toStdString();
        // Half of the range must end near mid-width: with 200 pixels, the last filled x has to lie
        // from 91 to 109.
        EXPECT_GT(runs.lastFilledX, width * 45 / 100) << styleName.toStdString();
        EXPECT_LT(runs.lastFilledX, width * 55 / 100) << styleName.toStdString();
    }
    // The styles above are destroyed when this test body ends, while the dialog lives until the
    // fixture is gone, so the bar must let go of them first.
    bar->setStyle(QApplication::style());
}

} // namespace
