#pragma once
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/language.h"
#include "config/repeater_config.h"
#include "link/identification.h"
#include "link/settings_commands.h"
#include "link/serial_port.h"
#include "monitor/link_device.h"
#include "monitor/polling_observer.h"
#include "update/update_launch.h"
#include "update/update_step.h"
#include "widgets/message_box.h"
#include "widgets/modal_dialog.h"

class CColorStatic;
class CCounterView;
class CDownloadDlg;
class CSettingsCompareView;
class CTrafficView;
class QAction;
class QComboBox;
class QFileSystemWatcher;
class QLineEdit;
class QMenu;
struct StatusCounters;
struct ImageLoadResult;
struct LineMessage;
struct MonitorStepOutcome;
namespace settingsfile {
struct SettingsClamp;
struct SettingsDifference;
} // namespace settingsfile

inline constexpr int kMonitorPeriodMs = 200;
inline constexpr int kAboutCommandId = 16; // system command; ids 16..31 open the about box

// The main window (dialog 102), run modally for the whole life of the program.
// Handler bodies live in files by area: main_dlg.cpp (start-up, keys, close,
// wiring), main_dlg_link.cpp, main_dlg_panel.cpp,
// main_dlg_monitor.cpp, main_dlg_update.cpp; the profile in profile.cpp.
class COrvalenDlg : public CModalDialog {
    Q_OBJECT
public:
    // `updateLaunch` is how a firmware update is run; tests shorten its pause.
    explicit COrvalenDlg(QWidget* parent = nullptr, UpdateLaunch updateLaunch = {});
    ~COrvalenDlg() override;

    // The status channel: replaces the message line's text, black or red.
    void ShowMessage(const QString& text, bool error);
    // More about the message just shown, as the line's tooltip and its
    // description for screen readers; the next message clears it.
    void ShowMessageDetail(const QString& detail);
    // A modal notice with one OK button, titled with the application's name.
    void MessageBox(const QString& text, MessageIcon icon, const QString& informative = {});

    bool PortOpen() const { return port_.IsOpen(); }
    bool Monitoring() const { return monitoring_; }
    const RepeaterConfig& Config() const { return config_; }

    // What each control does, by its id; WireControls connects them.
    void OnOpenLink();                   // 1001
    void OnCloseLink();                  // 1002
    void OnSetUserBps(int n);            // 1006, 1008, ..., 1016 for n = 1..6
    void OnUseDiffBps();                 // 1020
    void OnReadSettings();               // 1022
    void OnSetDefaults();                // 1023
    void OnWriteSettings();              // 1024
    void OnReadVersion();                // 1049
    void OnFirmwareUpdate();             // 1051
    void OnBrowseImage();                // 1053
    void OnToggleMonitoring();           // 1054
    void OnResetCan();                   // 1055
    Q_INVOKABLE void OnUpdateResult(int result); // posted by the update worker
    void OnSysCommand(int commandId);
    // The counter view: button counterViewButton, the context menu, Ctrl+K.
    void OnCounterView();
    CCounterView* CounterView() const { return counterView_; }
    // Settings files, as orvalenctl reads and writes them (main_dlg_settings_file.cpp):
    // the context menu and Ctrl+S, Ctrl+O, Ctrl+D.
    void OnSaveSettingsFile();
    void OnLoadSettingsFile();
    void OnCompareSettingsFile();
    // The comparison's action: the marked values of the file into the panel.
    void OnApplyComparedValues(const std::vector<settingsfile::SettingsDifference>& marked);
    CSettingsCompareView* SettingsCompareView() const { return settingsCompare_; }
    // The line traffic view: the context menu, Ctrl+T (main_dlg_traffic.cpp).
    void OnTrafficView();
    CTrafficView* TrafficView() const { return trafficView_; }

protected:
    // Start-up; Enter, Esc and the close box; the context and system menus.
    bool OnInitDialog() override;
    void accept() override; // OnOK: Enter's default-button path does nothing
    void reject() override; // OnCancel: "종료", Esc and the close box end the modal run
    void done(int result) override;

    void closeEvent(QCloseEvent* event) override; // OnClose
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void WireControls();
    void NameControlsForScreenReaders();
    void AddAboutMenuEntry();
    void AddCounterViewEntries();
    // The counter view, made hidden on first need: the first poll's answer
    // or the user's first look, whichever comes first.
    CCounterView& EnsureCounterView();
    // The title says a log is running while the view that shows it is closed.
    void ShowLogInTitle();
    void AddTrafficViewEntries();
    // The traffic view counts its time from the latest Open.
    void NoteLinkOpening();
    void AddLanguageEntries();
    void AddSettingsFileEntries();
    // The panel's fields as the saved file says them against what the
    // device was last known to hold; empty when they agree or nothing is known.
    QString SavedDifferenceFromDevice() const;
    bool ReadSettingsFileOrTell(const QString& path, RepeaterConfig& config,
                                std::vector<settingsfile::SettingsClamp>& clamps);
    void OnChooseLanguage(Language language);
    void InitPortList();
    // The port list reads the system's ports again, keeping the choice.
    void OnPortListOpening();
    void InitMessageLine();
    void InitImagePath();
    void FinishWindow();
    void OnDestroy();
    // ShowMessage with a line from one of the outcome tables.
    void ShowLine(const LineMessage& line);
    // A refused image's line, and beside it why and what an image must be.
    void ShowImageRefusal(const ImageLoadResult& loaded);

    // Settings record and profile (profile.cpp).
    void LoadSettings();
    void SaveSettings();
    void CollectSettings(bool writeBack);

    // Connection control (main_dlg_link.cpp).
    void EnableLinkControls(bool openLink);
    // EnableLinkControls plus the idle caption of 1054, as every caller needs.
    void ApplyLinkState(bool openLink);
    // Asks the device who it is and shows the answer in field 1050; the
    // answer in `answered` when given.
    IdentityOutcome IdentifyDevice(DeviceIdentity* answered = nullptr);
    // After a good Open: the counter view's history and log follow the
    // device, a new one for another port or repeater.
    void FollowLinkDevice(const DeviceIdentity& identity);
    // Field 1050 for an identification outcome.
    void ShowDeviceStatus(IdentityOutcome outcome, const DeviceIdentity& identity);
    // A failed Open: its box, then its words on the message line.
    void ReportOpenFailure(const char* text, const QString& cause = {});
    // Once per port and run: the USB adapter's latency timer slows every exchange.
    void NoteSlowAdapter(const PortOpenInfo& info);

    // Configuration panel (main_dlg_panel.cpp).
    void InitConfigPanel(); // list items and numeric-edit rules, before the first ShowSettings
    void ShowSettings();
    // One settings read of the panel's: true with `block`, or the failure
    // told on the message line.
    bool ReadDeviceSettings(SettingsBlock& block);
    // Sends the block as the defaults and the write button do, and tells how it went.
    void SendSettings(const SettingsBlock& block);

    // Status monitoring (main_dlg_monitor.cpp).
    enum class TickResult { Continue, Stop };
    void OnMonitorTimer();
    TickResult MonitorTick();
    void ApplyPollingState();
    QLineEdit* CounterField(int index);
    void ShowCounters(const StatusCounters& counters);
    void ClearCounterFields();
    void TellObserver(const MonitorStepOutcome& outcome);

    // The adapter that goes away and comes back (main_dlg_port_return.cpp).
    void AddPortReturnEntries();
    // After every successful Open: what tells its adapter from others.
    void NoteLinkOpened();
    // When the last exchange found the port gone: ends the link as Close
    // does, says so, marks the port in the list and awaits its adapter;
    // true when it did.
    bool EndLinkIfPortLost();
    // The same after an update that lost its port in `step`, with how to
    // recover.
    void EndLinkAfterLostUpdate(UpdateStep step);
    void WatchPorts();
    void OnPortsChanged();
    void OnPortReturned(const std::string& port);
    // Adds the lost port's entry, marked, to a freshly filled port list.
    void MarkLostPort(QComboBox& list) const;

    // Stops the polling timer and clears monitoring_, and tells the counter
    // view why; nothing else (main_dlg.cpp).
    void StopMonitoring(PollingStop reason);

    // A firmware update owns the port (worker running or progress dialog up).
    bool UpdateBusy() const;
    // Guard shared by the device commands: port open, no update, no polling.
    bool DeviceCommandAllowed() const;

    CColorStatic* messageLine_ = nullptr;
    QMenu* systemMenu_ = nullptr;
    // The window's context menu: the about entry where the platform gives no
    // system menu of ours, and the counter view.
    QMenu* contextMenu_ = nullptr;
    QAction* counterViewAction_ = nullptr;
    CCounterView* counterView_ = nullptr; // made on first need, then kept so it follows every run
    PollingObserver* pollingObserver_ = nullptr;
    std::optional<LinkDevice> linkDevice_; // the latest good Open's
    CTrafficView* trafficView_ = nullptr; // made on first look, then kept
    std::chrono::steady_clock::time_point linkOpening_ = std::chrono::steady_clock::now();
    bool destroyed_ = false;
    QTimer monitorTimer_;

    RepeaterConfig config_;
    // What the device was last read or written to hold on this link.
    std::optional<SettingsBlock> deviceBlock_;
    CSettingsCompareView* settingsCompare_ = nullptr;
    CSerialPort port_;
    bool monitoring_ = false;
    uint16_t monitorErrorCount_ = 0;
    PollingStop stopReason_ = PollingStop::DeviceLost; // why the last step returned stop
    UpdateLaunch updateLaunch_;
    CDownloadDlg* downloadDlg_ = nullptr;
    UpdateOutcome updateOutcome_; // the latest update's, taken in just before OnUpdateResult
    std::chrono::steady_clock::time_point updateStarted_;
    std::set<std::string> slowAdaptersNoted_;
    // The port that went away while open, until its adapter is back or
    // another link opens.
    struct LostPort {
        std::string path;
        std::string adapterKey;
        bool polling = false; // polling ran when it went
    };
    std::optional<LostPort> lostPort_;
    std::string openAdapterKey_;
    // Told of new device nodes while a lost port is awaited; none otherwise.
    QFileSystemWatcher* portWatcher_ = nullptr;
    QTimer portReturnTimer_;
    QAction* autoReopenAction_ = nullptr;
};
