#pragma once

// Marks a table text for lupdate, which finds the texts by this name and
// collects them under the context "Orvalen"; the text itself stays the UTF-8
// source that the window looks up when it shows it. The same definition as
// Qt's own, so a file that sees both compiles quietly and the tables stay
// free of Qt for the models, the simulator and orvalenctl.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// The one translation context of the program's texts.
inline constexpr const char* kTextContext = "Orvalen";
