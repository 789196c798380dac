/*
 * Starts the window program and sees it out. InitInstance settles the instance lock first, then
 * identity, language and shared data, and finally blocks in the dialog's modal run; ExitInstance
 * empties the shared port list afterwards.
 */
#include "app/orvalen_app.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "app/main_dlg.h"
#include "app/running_mark.h"
#include "app/single_instance.h"
#include "link/port_discovery.h"
#include "orvalen_version.h"
#include "res/texts_app.h"
#include "update/image_file.h"
#include "widgets/ui_text.h"

void SetApplicationIdentity()
{
    QCoreApplication::setOrganizationName(PlainText(kAppName));
    QCoreApplication::setApplicationName(PlainText(kAppName));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVALEN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVALEN_APP_ID));
}

void StartLanguage(std::optional<Language> asked)
{
    if (asked)
        SaveProfileLanguage(*asked);
    // ProfileLanguage() is evaluated even when a language was asked for, because value_or needs
    // its argument first.
    InstallLanguage(asked.value_or(ProfileLanguage()));
}

COrvalenApp::COrvalenApp(std::optional<Language> language) : language_(language)
{
}
// Defined here because the unique_ptr needs the complete CInstanceLock, which the header only
// forward-declares.
COrvalenApp::~COrvalenApp() = default;

bool COrvalenApp::InitInstance()
{
    instanceLock_ = std::make_unique<CInstanceLock>();
    if (instanceLock_->AnotherCopyRuns()) {
        instanceLock_->AskRunningCopyToRaise();
        return false;
    }
    // Comes after the lock check, so a copy about to leave is not marked.
    MarkThisCopyRunning();
    SetApplicationIdentity();
    StartLanguage(language_);
    BuildPortNameList();
    ClearImageBuffer();

    COrvalenDlg dialog;
    instanceLock_->RaiseOnLaterStart(dialog);
    dialog.exec();
    return false;
}

int COrvalenApp::ExitInstance()
{
    g_portNames.clear();
    g_portCount = 0;
    return 0;
}
