#pragma once
#include <memory>

class CInstanceLock;

// Names the program to Qt: the names that place the profile, the version
// (QCoreApplication::applicationVersion) and the desktop id that ties the
// window to the installed .desktop file and icon.
void SetApplicationIdentity();

// The application: one copy per user, the application-wide data, and the
// main window's modal run, which is the program's only message loop.
class COrvalenApp {
public:
    COrvalenApp();
    ~COrvalenApp();

    // Always false: the program ends when the main window's run ends, or at
    // once when another copy runs.
    bool InitInstance();
    int ExitInstance();

private:
    std::unique_ptr<CInstanceLock> instanceLock_;
};
