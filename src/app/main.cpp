#include <QApplication>

#include <iostream>

#include "info_options.h"
#include "orvalen_app.h"

int main(int argc, char* argv[])
{
    if (const std::optional<int> exitCode = AnswerInfoOption(argc, argv, std::cout))
        return *exitCode;
    QApplication application(argc, argv);
    COrvalenApp app;
    app.InitInstance();
    return app.ExitInstance();
}
