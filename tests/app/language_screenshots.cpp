// Pictures of every window of the program in one language, to look at for
// clipped or overlapping texts: language_screenshots <folder> <en|ko> [dark].
// Run on the offscreen platform; the files are named
// <window>-<language>[-dark][@2x].png, @2x when QT_SCALE_FACTOR=2 drew them.
#include <QAbstractButton>
#include <QComboBox>
#include <QToolTip>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/counter_view.h"
#include "app/language.h"
#include "app/settings_compare_view.h"
#include "settings_file/file_text.h"
#include "app/traffic_view.h"
#include "config/bit_timing_assistant_dlg.h"
#include "config/bps_dlg.h"
#include "link/port_discovery.h"
#include "res/dialogs_main.h"
#include "res/dialogs_progress.h"
#include "res/texts_app.h"
#include "res/texts_counter_view.h"
#include "res/texts_port.h"
#include "res/texts_update.h"
#include "support/gui_test_support.h"
#include "support/scratch_usb_adapter.h"
#include "widgets/about_dlg.h"
#include "widgets/dialog_builder.h"
#include "widgets/file_dialog.h"
#include "widgets/ui_text.h"

namespace {

QString g_folder;
QString g_suffix; // the language, the palette and the scale, as the file names carry them

void Save(QWidget& window, const char* name)
{
    guitest::WaitUntil([] { return false; }, 200);
    const QString scale =
        window.devicePixelRatioF() > 1.0 ? QStringLiteral("@%1x").arg(window.devicePixelRatioF()) : QString();
    window.grab().save(QStringLiteral("%1/%2-%3%4.png").arg(g_folder, QLatin1String(name), g_suffix, scale));
}

// Shows the next modal window, pictures it and closes it.
void SaveNextModal(const char* name, const std::function<void()>& open)
{
    guitest::OnNextModal([name](QWidget* modal) {
        // The assistant pictured at work, as README shows it.
        if (auto* rate = modal->findChild<QLineEdit*>(QStringLiteral("bitTimingRate")))
            rate->setText(QStringLiteral("83.333k"));
        Save(*modal, name);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    open();
}

// A settings file that differs from the simulator's defaults in a User BPS
// entry and the time-out, with values the repeater clamps.
QString WriteSiteSettingsFile(const QTemporaryDir& folder)
{
    RepeaterConfig config;
    ApplySettingsBlock(config, DefaultsSettingsBlock());
    config.userBps[0] = 0x80000000u | (2u << 17) | (3u << 14) | (12u << 10) | 3u; // 500 kbit/s
    nlohmann::json object = nlohmann::json::parse(settingsfile::SettingsFileText(config));
    object["txTimeoutMs"] = 150;
    object["rxBufferCount"] = 9999;
    const QString path = folder.filePath(QStringLiteral("site-settings.json"));
    std::ofstream(path.toStdString()) << object.dump(2);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    QApplication& app = guitest::Application();
    (void)app;
    g_folder = QString::fromLocal8Bit(argv[1]);
    g_suffix = QString::fromLocal8Bit(argv[2]);
    const std::optional<Language> language = LanguageFromCode(argv[2]);
    if (!language)
        return 2;
    if (argc > 3 && QByteArray(argv[3]) == "dark") {
        QApplication::setPalette(guitest::DarkPalette());
        g_suffix += QStringLiteral("-dark");
    }
    InstallLanguage(*language);
    sim::VirtualRepeater repeater;
    if (!repeater.Start())
        return 1;
    g_portNames = {repeater.PortPath()};
    g_portCount = 1;
    const testsupport::ScratchUsbAdapter adapter(
        repeater.PortPath(), {"FTDI", "FT232R USB UART", "A10K1B2C", "usb-FTDI_FT232R_USB_UART_A10K1B2C-if00-port0"});

    COrvalenDlg window;
    guitest::ShowPolling(window);
    Save(window, "main-window");
    window.Control<QAbstractButton>(res::idc::Monitor)->click();

    // The port list's tooltip on a USB adapter.
    auto* ports = window.Control<QComboBox>(res::idc::PortList);
    QToolTip::showText(ports->mapToGlobal(QPoint(0, ports->height())), ports->toolTip(), ports);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            Save(*top, "port-tooltip");
    }
    QToolTip::hideText();

    // The context menu with the language entries.
    if (auto* menu = window.findChild<QMenu*>(QStringLiteral("windowMenu"))) {
        menu->popup(window.mapToGlobal(QPoint(40, 40)));
        Save(*menu, "context-menu");
        menu->hide();
    }

    SaveNextModal("about", [&] { CAboutDlg(&window).exec(); });
    SaveNextModal("user-bps", [&] { CBPSDlg(&window).exec(); });
    SaveNextModal("bit-timing-assistant", [&] { CBitTimingAssistantDlg(&window).exec(); });
    SaveNextModal("message-box", [&] {
        ShowMessageBox(&window, QtText(kTextOpenPortFailed), MessageIcon::Error,
                       QtFormat(kTextPortCauseBusyBy, "/dev/ttyUSB0", "minicom", 4242L));
    });
    SaveNextModal("save-file", [&] {
        ChooseSaveFile(&window, {QtText(kTextLogDialogTitle), g_folder, QStringLiteral("orvalen-counters.csv"),
                                 QtText(kTextLogFilter)});
    });

    // Settings files: the comparison with the repeater and the notice of a
    // load whose values were clamped.
    const QTemporaryDir settingsFolder;
    const QString settingsFile = WriteSiteSettingsFile(settingsFolder);
    SetOpenFileHook([&settingsFile](QWidget*, const OpenFileRequest&) { return settingsFile; });
    window.OnCompareSettingsFile();
    if (CSettingsCompareView* compare = window.SettingsCompareView()) {
        Save(*compare, "settings-compare");
        compare->hide();
    }
    SaveNextModal("settings-load-clamped", [&] { window.OnLoadSettingsFile(); });
    const QString notJson = settingsFolder.filePath(QStringLiteral("notes.json"));
    std::ofstream(notJson.toStdString()) << "settings: to do";
    SetOpenFileHook([&notJson](QWidget*, const OpenFileRequest&) { return notJson; });
    SaveNextModal("settings-load-refused", [&] { window.OnLoadSettingsFile(); });
    SetOpenFileHook({});

    // The progress dialog with its longest step text, as the update shows it.
    QDialog progress(&window);
    const widgets::ControlMap controls = widgets::BuildDialog(progress, res::ProgressDialogTemplate());
    progress.setWindowTitle(QtText(kTextDownloadTitle));
    qobject_cast<QLabel*>(controls.value(res::idc::ProgressText))->setText(QtText(kUpdateTextsKorean.finishFailed));
    progress.show();
    Save(progress, "progress");
    progress.hide();

    window.OnCounterView();
    CCounterView& view = *window.CounterView();
    view.OnPollingStopped(PollingStop::BadAnswers);
    Save(view, "counter-view");
    view.hide();

    // The line traffic view after a settings read, a version read and a poll.
    window.OnTrafficView();
    CTrafficView& traffic = *window.TrafficView();
    for (int id : {res::idc::ReadSettings, res::idc::ReadVersion, res::idc::Monitor})
        window.Control<QAbstractButton>(id)->click();
    auto* lines = traffic.findChild<QPlainTextEdit*>(QStringLiteral("trafficLines"));
    guitest::WaitUntil([&] { return traffic.Recorder().Size() >= 6; });
    window.Control<QAbstractButton>(res::idc::Monitor)->click();
    guitest::WaitUntil([&] { return lines->blockCount() >= 6; });
    Save(traffic, "traffic-view");
    std::puts("saved");
    return 0;
}
