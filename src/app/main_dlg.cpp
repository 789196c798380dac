/*
 * Builds the main window, fills it at start-up and takes it down again. The constructor creates
 * the controls and menus and connects them; OnInitDialog then loads the settings and puts them
 * into those controls. Every ending that reaches done, and the destructor as a fallback, goes
 * through FinishWindow, which stops polling, closes the port and saves the settings once. The
 * counter view is made on demand and told of the device and polling it missed. Polling, updates
 * and device commands share one port, so monitoring_ and UpdateBusy decide what may run.
 */
#include "app/main_dlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/counter_view.h"
#include "app/outcome_texts.h"
#include "app/port_texts.h"
#include "app/system_menu.h"
#include "app/traffic_view.h"
#include "link/port_discovery.h"
#include "res/dialogs_main.h"
#include "res/texts_accessible.h"
#include "res/texts_app.h"
#include "res/texts_counter_view.h"
#include "update/update_sequence.h"
#include "widgets/about_dlg.h"
#include "widgets/artwork.h"
#include "widgets/color_static.h"
#include "widgets/dialog_builder.h"
#include "widgets/drop_down_list.h"
#include "widgets/ui_text.h"

namespace idc = res::idc;

namespace {

const QColor kMessageLineBackground(71, 215, 4);
const QColor kInformationText(0, 0, 0);
const QColor kErrorText(255, 0, 0);

} // namespace

// The timer is a member and also a child of the window. Members are destroyed before the QObject
// base, so the timer has left the child list by then and is not deleted twice.
COrvalenDlg::COrvalenDlg(QWidget* parent, UpdateLaunch updateLaunch)
    : CModalDialog(parent), monitorTimer_(this), updateLaunch_(std::move(updateLaunch))
{
    // This flag is not a member, so it is cleared for each new window; left set, it would make
    // UpdateBusy refuse the close box.
    updateRunning = false;
    // The controls must exist before the lookups, wiring and naming below, which find them by id.
    BuildControls(res::MainDialogTemplate());
    messageLine_ = Control<CColorStatic>(idc::MessageLine);
    setWindowIcon(AppIcon());
    monitorTimer_.setObjectName(QStringLiteral("monitorTimer"));
    // Qt's default coarse timer may drift by 5 percent, which for a 200 ms period means ticks
    // anywhere from 190 to 210 ms.
    monitorTimer_.setTimerType(Qt::PreciseTimer);
    monitorTimer_.setInterval(kMonitorPeriodMs);
    connect(&monitorTimer_, &QTimer::timeout, this, &COrvalenDlg::OnMonitorTimer);
    WireControls();
    NameControlsForScreenReaders();
    // Goes before the language entries because it creates contextMenu_, which they extend without
    // a null test.
    AddCounterViewEntries();
    AddTrafficViewEntries();
    AddSettingsFileEntries();
    AddLanguageEntries();
    AddPortReturnEntries();
    // PreTranslateMessage: Enter never presses a button here.
    DiscardEnterKey();
}

COrvalenDlg::~COrvalenDlg()
{
    // Does nothing when done has already finished the window. Otherwise the port and controls are
    // still alive here, as the shutdown needs.
    FinishWindow();
    // The view unsets itself as the port's observer, so it goes while the port is here.
    delete trafficView_;
}

void COrvalenDlg::WireControls()
{
    // A control that is absent or is not a button is skipped, so its handler simply stays
    // unconnected.
    const auto wire = [this](int id, void (COrvalenDlg::*handler)()) {
        if (auto* button = Control<QAbstractButton>(id))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    wire(idc::Open, &COrvalenDlg::OnOpenLink);
    wire(idc::Close, &COrvalenDlg::OnCloseLink);
    wire(idc::UseDiffBps, &COrvalenDlg::OnUseDiffBps);
    wire(idc::ReadSettings, &COrvalenDlg::OnReadSettings);
    wire(idc::SetDefaults, &COrvalenDlg::OnSetDefaults);
    wire(idc::WriteSettings, &COrvalenDlg::OnWriteSettings);
    wire(idc::ReadVersion, &COrvalenDlg::OnReadVersion);
    wire(idc::FirmwareUpdate, &COrvalenDlg::OnFirmwareUpdate);
    wire(idc::BrowseImage, &COrvalenDlg::OnBrowseImage);
    wire(idc::Monitor, &COrvalenDlg::OnToggleMonitoring);
    wire(idc::ResetCan, &COrvalenDlg::OnResetCan);
    wire(idc::Exit, &COrvalenDlg::reject);
    // Rows count from 1 and the id arrays from 0: row 1 uses UserBpsSet[0]. The lambda copies n,
    // since the loop variable is gone when a click arrives.
    for (int n = 1; n <= kUserBpsCount; ++n) {
        if (auto* button = Control<QAbstractButton>(idc::UserBpsSet[n - 1]))
            connect(button, &QAbstractButton::clicked, this, [this, n] { OnSetUserBps(n); });
    }
}

// The builder names each field after its label; these controls have a
// caption that says too little alone ("Set", "...") or none at all.
void COrvalenDlg::NameControlsForScreenReaders()
{
    const res::DialogTemplate& tmpl = res::MainDialogTemplate();
    for (int n = 1; n <= kUserBpsCount; ++n) {
        const int id = idc::UserBpsSet[n - 1];
        const char* row = widgets::AccessibleNameSource(tmpl, idc::UserBpsSummary[n - 1]);
        if (QWidget* button = Control(id); button && row)
            button->setAccessibleName(QtText(kTextSetUserBpsNameFormat).arg(QtText(row)));
    }
    if (QWidget* path = Control(idc::ImagePath))
        path->setAccessibleName(QtText(kTextImagePathName));
    if (QWidget* browse = Control(idc::BrowseImage))
        browse->setAccessibleName(QtText(kTextBrowseImageName));
    if (QWidget* logo = Control(idc::Logo))
        logo->setAccessibleName(QtText(kTextLogoName));
}

void COrvalenDlg::AddCounterViewEntries()
{
    // The cast is unchecked, so kCounterViewButton has to describe a button.
    auto* button = static_cast<QAbstractButton*>(widgets::AddControl(*this, res::kCounterViewButton));
    button->setObjectName(QStringLiteral("counterViewButton"));
    // Last in the keyboard order, so the layout's own order is untouched.
    if (QWidget* last = Control(idc::ImagePath))
        QWidget::setTabOrder(last, button);
    connect(button, &QAbstractButton::clicked, this, &COrvalenDlg::OnCounterView);

    counterViewAction_ = new QAction(QtText(kTextCounterViewMenu), this);
    counterViewAction_->setObjectName(QStringLiteral("counterViewAction"));
    counterViewAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    counterViewAction_->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window itself lets Ctrl+K work while the context menu is closed.
    addAction(counterViewAction_);
    connect(counterViewAction_, &QAction::triggered, this, &COrvalenDlg::OnCounterView);

    // Owned by the window and shared by the later entry builders; the about entry is inserted
    // ahead of the counter view's action.
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("windowMenu"));
    contextMenu_->addAction(counterViewAction_);
}

void COrvalenDlg::AddLanguageEntries()
{
    struct Entry {
        Language language;
        const char* text;
        const char* objectName;
    };
    static constexpr Entry kEntries[] = {
        {Language::English, kTextLanguageEnglish, "languageEnglishAction"},
        {Language::Korean, kTextLanguageKorean, "languageKoreanAction"},
    };
    contextMenu_->addSeparator();
    // An action group is exclusive by default, so checking one language unchecks the other.
    auto* group = new QActionGroup(this);
    const Language shown = InstalledLanguage();
    for (const Entry& entry : kEntries) {
        QAction* action = contextMenu_->addAction(PlainText(entry.text));
        action->setObjectName(QLatin1String(entry.objectName));
        action->setCheckable(true);
        action->setChecked(entry.language == shown);
        group->addAction(action);
        const Language language = entry.language;
        // QAction emits triggered for a user's choice but not for setChecked, so marking the
        // current language above saves nothing.
        connect(action, &QAction::triggered, this, [this, language] { OnChooseLanguage(language); });
    }
}

// The window's texts are built once from the tables; the new language is kept
// and takes the whole window at the next start, without closing the link.
// The note saying so is already in the language chosen.
void COrvalenDlg::OnChooseLanguage(Language language)
{
    SaveProfileLanguage(language);
    const Language shown = InstalledLanguage();
    // Swapped in only to look up the note. Putting the earlier language back also restores the
    // default locale and what InstalledLanguage returns, so the running window stays consistent.
    InstallLanguage(language);
    const QString note = QtText(kTextLanguageNextStart);
    InstallLanguage(shown);
    ShowMessage(note, false);
}

CCounterView& COrvalenDlg::EnsureCounterView()
{
    if (!counterView_) {
        counterView_ = new CCounterView(this);
        pollingObserver_ = counterView_;
        connect(counterView_, &CCounterView::LogShownChanged, this, &COrvalenDlg::ShowLogInTitle);
        // A view made late has missed earlier events, so the known device is handed over first and
        // then the start of a polling run already under way.
        if (linkDevice_)
            counterView_->FollowDevice(*linkDevice_);
        if (monitoring_)
            pollingObserver_->OnPollingStarted();
    }
    return *counterView_;
}

void COrvalenDlg::OnCounterView()
{
    CCounterView& view = EnsureCounterView();
    view.show();
    view.raise();
    view.activateWindow();
}

void COrvalenDlg::ShowLogInTitle()
{
    QString title = QString::asprintf(kTextWindowTitleFormat, kAppVersionMajor, kAppVersionMinor);
    // The suffix needs a running log and a hidden view; with the view open the plain title is
    // enough.
    if (counterView_ && counterView_->Logging() && counterView_->isHidden())
        title += QtText(kTextTitleLogSuffix);
    if (windowTitle() != title)
        setWindowTitle(title);
}

bool COrvalenDlg::OnInitDialog()
{
    // The order matters: the port list, panel and image path read config_, so LoadSettings
    // precedes them. InitConfigPanel prepares the fields that ShowSettings fills, and the first
    // message follows InitMessageLine, which would otherwise erase it.
    AddAboutMenuEntry();
    setWindowTitle(QString::asprintf(kTextWindowTitleFormat, kAppVersionMajor, kAppVersionMinor));
    LoadSettings();
    InitPortList();
    InitConfigPanel();
    ShowSettings();
    Control<QLabel>(idc::DeviceStatus)->clear();
    InitMessageLine();
    InitImagePath();
    EnableLinkControls(false);
    ShowMessage(QtText(kTextChoosePort), false);
    Control(idc::PortList)->setFocus(Qt::OtherFocusReason);
    return true;
}

void COrvalenDlg::AddAboutMenuEntry()
{
    const QString entry = QtText(kTextAboutMenu);
    if (entry.isEmpty() || AppendSystemMenuEntry(*this, entry, kAboutCommandId))
        return;
    // Where the platform gives the window no system menu of ours, the entry
    // lives in the window's context menu instead.
    systemMenu_ = new QMenu(this);
    systemMenu_->setObjectName(QStringLiteral("systemMenu"));
    QAction* about = systemMenu_->addAction(entry);
    // Uses the same handler as the native system menu, so both entries open the same box.
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(kAboutCommandId); });
    // The context menu shows the about entry beside the program's own entries.
    contextMenu_->insertAction(counterViewAction_, about);
}

void COrvalenDlg::InitPortList()
{
    auto* list = Control<QComboBox>(idc::PortList);
    // Keeps the end iterator inside the array: a count of 12 with room for 8 names would copy 8.
    const int count = std::min<int>(g_portCount, static_cast<int>(g_portNames.size()));
    // A port path is bytes and need not be UTF-8: the list shows its text and
    // keeps the bytes, so what is chosen is what opens.
    FillPortList(*list, std::vector<std::string>(g_portNames.begin(), g_portNames.begin() + count));
    // The closed list tells of the chosen port as its entry does.
    connect(list, &QComboBox::currentIndexChanged, list, [list] { ShowChosenPortTip(*list); });
    // An adapter plugged in after start-up is there when the list opens.
    if (auto* dropDown = qobject_cast<CDropDownList*>(list))
        connect(dropDown, &CDropDownList::popupAboutToShow, this, &COrvalenDlg::OnPortListOpening);
    // findText gives -1 when the saved port is not listed, and max turns that into 0, the first
    // entry. An empty list gets -1, meaning no selection.
    int selected = 0;
    if (!config_.portName.empty())
        selected = std::max(0, list->findText(PortPathText(config_.portName), Qt::MatchStartsWith));
    list->setCurrentIndex(list->count() > 0 ? selected : -1);
    // Called directly because setCurrentIndex emits no signal when the index stays the same.
    ShowChosenPortTip(*list);
}

void COrvalenDlg::OnPortListOpening()
{
    auto* list = Control<QComboBox>(idc::PortList);
    // The choice is read before the list is refilled. The lost port is marked before choosing
    // again, so that it can be chosen too.
    const std::string chosen = ChosenPortPath(*list);
    BuildPortNameList();
    FillPortList(*list, g_portNames);
    MarkLostPort(*list);
    ChoosePortAgain(*list, chosen);
}

void COrvalenDlg::InitMessageLine()
{
    messageLine_->SetBackgroundColor(kMessageLineBackground);
    messageLine_->SetTextFont(StatusLineFont());
    messageLine_->SetText(QString());
    messageLine_->SetTextColor(kInformationText);
}

void COrvalenDlg::InitImagePath()
{
    auto* path = Control<QLineEdit>(idc::ImagePath);
    path->setReadOnly(true);
    if (!config_.imagePath.empty())
        path->setText(QDir::toNativeSeparators(QtText(config_.imagePath)));
}

void COrvalenDlg::ShowMessage(const QString& text, bool error)
{
    // Clearing the detail here means ShowMessageDetail has to be called after ShowMessage, as
    // ReportOpenFailure does.
    ShowMessageDetail(QString());
    // Emptied before the colour changes, so the old words are not shown in the new colour.
    messageLine_->SetText(QString());
    messageLine_->SetTextColor(error ? kErrorText : kInformationText);
    messageLine_->SetText(text);
}

void COrvalenDlg::ShowMessageDetail(const QString& detail)
{
    messageLine_->setToolTip(detail);
    messageLine_->setAccessibleDescription(detail);
}

void COrvalenDlg::ShowLine(const LineMessage& line)
{
    ShowMessage(QtText(line.text), line.error);
}

void COrvalenDlg::MessageBox(const QString& text, MessageIcon icon, const QString& informative)
{
    ShowMessageBox(this, text, icon, informative);
}


// Left empty on purpose: QDialog::accept would end the modal run.
void COrvalenDlg::accept()
{
}

void COrvalenDlg::reject()
{
    // A night's log ends only when the user says so.
    if (counterView_ && counterView_->Logging() &&
        !AskYesNo(this, QtText(kTextExitEndsLogFormat).arg(counterView_->LogPath()), QtText(kTextExitEndsLogQuestion)))
        return;
    // The base class calls the virtual done, which leads through FinishWindow to OnDestroy.
    // Answering no above returns before any of that.
    QDialog::reject();
}

void COrvalenDlg::closeEvent(QCloseEvent* event)
{
    // The update owns the port, so the event is ignored and the window stays open until the worker
    // and its dialog are both gone.
    if (UpdateBusy()) {
        event->ignore();
        return;
    }
    if (monitoring_)
        StopMonitoring(PollingStop::WindowClosed);
    QDialog::closeEvent(event);
}

void COrvalenDlg::done(int result)
{
    // Runs before the base class ends the modal run, so the port is closed and the settings saved
    // by the time the caller's exec returns.
    FinishWindow();
    QDialog::done(result);
}

// The end of the modal run is where the window is destroyed; a window torn
// down without one (a test, an exception) still saves once.
void COrvalenDlg::FinishWindow()
{
    // Settings are loaded in OnInitDialog, so a window that never got that far has nothing to
    // save.
    if (!Initialised() || destroyed_)
        return;
    // Set before the work starts, so a second call, such as the destructor's after done, returns
    // at once.
    destroyed_ = true;
    OnDestroy();
}

void COrvalenDlg::OnDestroy()
{
    // Polling ends before the port closes, so no tick finds the port shut and the observer hears
    // the real reason.
    if (monitoring_)
        StopMonitoring(PollingStop::WindowClosed);
    port_.ClosePort();
    SaveSettings();
}

void COrvalenDlg::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenu_->exec(event->globalPos());
}

bool COrvalenDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    const int command = SystemCommandOf(eventType, message);
    // A negative value means the event is no system command. Masking the low four bits maps 16 to
    // 31 onto 16, while 32 stays 32 and goes to the base class.
    if (command < 0 || (command & ~0xF) != kAboutCommandId)
        return QDialog::nativeEvent(eventType, message, result);
    OnSysCommand(command);
    *result = 0;
    // Returning true tells Qt the message is handled, so it gets no further processing.
    return true;
}

void COrvalenDlg::OnSysCommand(int commandId)
{
    if ((commandId & ~0xF) != kAboutCommandId)
        return;
    CAboutDlg about(this);
    about.exec();
}

void COrvalenDlg::StopMonitoring(PollingStop reason)
{
    monitorTimer_.stop();
    // Cleared before the observer is told, so Monitoring() already answers false during the
    // callback. The observer is null until the counter view exists.
    monitoring_ = false;
    if (pollingObserver_)
        pollingObserver_->OnPollingStopped(reason);
}

bool COrvalenDlg::UpdateBusy() const
{
    // Either half is enough: the worker may have ended while the progress dialog is still up.
    return updateRunning.load() || downloadDlg_ != nullptr;
}

bool COrvalenDlg::DeviceCommandAllowed() const
{
    // Commands and polling use the same port, so a command during polling could mix its exchange
    // with a poll's.
    return port_.IsOpen() && !UpdateBusy() && !monitoring_;
}
