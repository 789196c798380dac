#include "orvalen_app.h"

#include <QCoreApplication>

#include "image_file.h"
#include "main_dlg.h"
#include "port_discovery.h"
#include "single_instance.h"
#include "texts_app.h"

COrvalenApp::COrvalenApp() = default;
COrvalenApp::~COrvalenApp() = default;

bool COrvalenApp::InitInstance()
{
    instanceLock_ = std::make_unique<CInstanceLock>();
    if (instanceLock_->AnotherCopyRuns())
        return false;
    QCoreApplication::setOrganizationName(QString::fromUtf8(kAppName));
    QCoreApplication::setApplicationName(QString::fromUtf8(kAppName));
    BuildPortNameList();
    ClearImageBuffer();

    COrvalenDlg dialog;
    dialog.exec();
    return false;
}

int COrvalenApp::ExitInstance()
{
    g_portNames.clear();
    g_portCount = 0;
    return 0;
}
