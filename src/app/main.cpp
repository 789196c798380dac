/*
 * Settles the command line first, returning early for --help, --version or bad usage, then creates
 * the Qt application and lets COrvalenApp run and supply the exit code.
 */
#include <QApplication>

#include <iostream>

#include "app/info_options.h"
#include "app/language.h"
#include "app/orvalen_app.h"
#include "app/parent_console.h"

int main(int argc, char* argv[])
{
    // Must come before anything is written to std::cout or std::cerr.
    UseParentConsole();
    if (const std::optional<int> exitCode = AnswerInfoOption(argc, argv, std::cout))
        return *exitCode;
    const LanguageOption language = ReadLanguageOption(argc, argv, std::cerr);
    if (language.exitCode)
        return *language.exitCode;
    QApplication application(argc, argv);
    COrvalenApp app(language.code ? LanguageFromCode(*language.code) : std::nullopt);
    app.InitInstance();
    return app.ExitInstance();
}
