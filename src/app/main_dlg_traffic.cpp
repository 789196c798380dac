/*
 * Opens the traffic view from the context menu or by shortcut, creating it on first use and
 * reusing it afterwards. linkOpening_ is kept even without a view, so one created later still
 * learns when the link was opened.
 */
#include <QAction>
#include <QMenu>

#include "app/main_dlg.h"
#include "app/traffic_view.h"
#include "res/texts_traffic_view.h"
#include "widgets/ui_text.h"

void COrvalenDlg::AddTrafficViewEntries()
{
    auto* action = new QAction(QtText(kTextTrafficViewMenu), this);
    action->setObjectName(QStringLiteral("trafficViewAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    action->setShortcutContext(Qt::WindowShortcut);
    // Belonging to the window too, the shortcut works while the menu is closed.
    addAction(action);
    connect(action, &QAction::triggered, this, &COrvalenDlg::OnTrafficView);
    contextMenu_->addAction(action);
}

void COrvalenDlg::OnTrafficView()
{
    if (!trafficView_) {
        trafficView_ = new CTrafficView(this, port_);
        trafficView_->OnLinkOpened(config_.portName, linkOpening_);
    }
    trafficView_->show();
    trafficView_->raise();
    trafficView_->activateWindow();
}

void COrvalenDlg::NoteLinkOpening()
{
    linkOpening_ = std::chrono::steady_clock::now();
    if (trafficView_)
        trafficView_->OnLinkOpened(config_.portName, linkOpening_);
}
