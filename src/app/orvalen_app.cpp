#include "orvalen_app.h"

#include <QCoreApplication>

#include "image_file.h"
#include "main_dlg.h"
#include "port_discovery.h"
#include "single_instance.h"
#include "texts_app.h"
#include "ui_text.h"

COrvalenApp::COrvalenApp() = default;
COrvalenApp::~COrvalenApp() = default;

bool COrvalenApp::InitInstance()
{
    instanceLock_ = std::make_unique<CInstanceLock>();
    if (instanceLock_->AnotherCopyRuns())
        return false;
    QCoreApplication::setOrganizationName(QtText(kAppName));
    QCoreApplication::setApplicationName(QtText(kAppName));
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
