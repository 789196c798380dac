#pragma once

// Where the installer runs, it must not replace or remove the files of a
// window that is open (the window would write its profile back after an
// uninstall). The copy that holds the instance lock marks itself with a
// named object the installer and the uninstaller look for; the mark goes
// with the process. Elsewhere there is nothing to mark.
void MarkThisCopyRunning();

// The name the installer (dist/orvalen.nsi) asks for.
inline constexpr const wchar_t* kRunningMarkName = L"Local\\Orvalen.Window.Running";
