#pragma once
#include <QColor>
#include <QString>
#include <ostream>

#include "color_static.h"
#include "gui_test_support.h"
#include "texts_app.h"

// Readable failure output for the fields' texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace monitortest {

inline constexpr int kLinkButtons[] = {1001, 1002, 1022, 1023, 1024, 1049, 1051, 1054, 1055};

inline QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The main window with the link open: what the message line and the buttons show.
class MonitorWindowTest : public guitest::MainWindowTest {
protected:
    void ExpectMessage(const char* text, bool error)
    {
        auto* line = Control<CColorStatic>(1004);
        EXPECT_EQ(line->text(), Utf8(text));
        EXPECT_EQ(line->TextColor(), error ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }

    void ExpectOpenLinkIdleState()
    {
        EXPECT_TRUE(Window().PortOpen());
        for (int id : kLinkButtons)
            EXPECT_EQ(Enabled(id), id != 1001) << "button " << id;
        EXPECT_EQ(Text(1054), Utf8(kTextMonitorStart));
    }
};

} // namespace monitortest
