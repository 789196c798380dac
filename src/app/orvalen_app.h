#pragma once
#include <memory>
#include <optional>

#include "app/language.h"

class CInstanceLock;

// Names the program to Qt: the names that place the profile, the version
// (QCoreApplication::applicationVersion) and the desktop id that ties the
// window to the installed .desktop file and icon.
void SetApplicationIdentity();

// Installs the language asked for on the command line, keeping it in the
// profile, or else the profile's; needs the identity above.
void StartLanguage(std::optional<Language> asked);

// The application: one copy per user, the application-wide data, and the
// main window's modal run, which is the program's only message loop.
class COrvalenApp {
public:
    // `language`: the one asked for on the command line, which the profile
    // then keeps; none starts in the profile's language.
    explicit COrvalenApp(std::optional<Language> language = std::nullopt);
    ~COrvalenApp();

    // Always false: the program ends when the main window's run ends, or at
    // once when another copy runs, whose window it brings forward.
    bool InitInstance();
    int ExitInstance();

private:
    std::unique_ptr<CInstanceLock> instanceLock_;
    std::optional<Language> language_;
};
