#include <QApplication>

#include "orvalen_app.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    COrvalenApp app;
    app.InitInstance();
    return app.ExitInstance();
}
