/*
 * Ties the version shown in the about box, the window title and Qt's application data to the
 * macros of the version header, so that a text left behind when the version changes fails here.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "app/orvalen_app.h"
#include "orvalen_version.h"
#include "res/texts_app.h"
#include "support/gui_test_support.h"

namespace {

// The about box and the window title show project()'s version in the form
// they always had: "Orvalen, 버전 MAJOR.MINOR" and "... vMAJOR.MINOR".
TEST(VersionTexts, AboutBoxShowsTheProjectVersionInItsForm)
{
    const QString about = QString::fromUtf8(kTextAboutVersion);
    EXPECT_EQ(about, QString::fromUtf8("Orvalen, 버전 ") + QStringLiteral(ORVALEN_VERSION_MAJOR_MINOR));
    // The comparison above holds for any macro text the constant shares, even 1.2.3; the anchored
    // pattern insists on exactly two numbers.
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^Orvalen, 버전 [0-9]+\\.[0-9]+$")).match(about).hasMatch())
        << about.toStdString();
}

TEST(VersionTexts, WindowTitleShowsTheProjectVersion)
{
    EXPECT_EQ(QString::asprintf(kTextWindowTitleFormat, kAppVersionMajor, kAppVersionMinor),
              QStringLiteral("Orvalen Configuration & Monitoring Program v" ORVALEN_VERSION_MAJOR_MINOR));
}

TEST(VersionTexts, QtKnowsTheVersionAndTheDesktopId)
{
    guitest::Application();
    // This is process-wide Qt state, so it stays set for later tests.
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(ORVALEN_VERSION));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(ORVALEN_APP_ID));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Orvalen"));
}

} // namespace
