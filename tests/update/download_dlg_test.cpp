#include <QProgressBar>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

#include "color_static.h"
#include "download_dlg.h"
#include "gui_test_support.h"
#include "serial_port.h"

namespace {

// The dialog is only built, never shown, so no worker starts; the reports
// arrive on the UI thread as a worker's would after crossing over.
class DownloadDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::Application();
        const std::span<const uint8_t> noImage;
        dialog_ = std::make_unique<CDownloadDlg>(nullptr, port_, noImage, [](const UpdateOutcome&) {});
    }

    QString Text() const { return dialog_->findChild<CColorStatic*>("1056")->text(); }
    QProgressBar* Bar() const { return dialog_->findChild<QProgressBar*>("1057"); }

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
    const Report reports[] = {
        {16388, 1024, "Flash Updating : 6 %", 1024},
        {16388, 16384, "Flash Updating : 99 %", 16384},
        {16388, 16388, "Flash Updating : 100 %", 16388},
        {25600, 1024, "Flash Updating : 3 %", 1024},
        {25600, 16384, "Flash Updating : 63 %", 16384},
        {16388, 20000, "Flash Updating : 100 %", 16388},
    };
    for (const auto& r : reports) {
        dialog_->ResetProgress(r.range);
        EXPECT_EQ(Text(), "");
        EXPECT_EQ(Bar()->maximum(), static_cast<int>(r.range));
        dialog_->ReportFlashProgress(r.position);
        EXPECT_EQ(Text(), QString::fromUtf8(r.text)) << r.position << " of " << r.range;
        EXPECT_EQ(Bar()->value(), r.bar);
    }
}

} // namespace
