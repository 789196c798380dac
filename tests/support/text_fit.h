#pragma once
// Whether every fixed text of a window has the room its control gives it, in
// the fonts of the platform the test runs on.
#include <QString>
#include <vector>

class QLabel;
class QWidget;

namespace guitest {

struct Overflow {
    QString text;
    int needed;
    int available;
};

// Every fixed text of `window` against the room its control gives it:
// labels, buttons, check boxes, group titles, list entries, table headers.
std::vector<Overflow> Overflows(const QWidget& window);
// What `label` would need for `text`, against what it has.
void CheckLine(std::vector<Overflow>& overflows, const QLabel& label, const QString& text);
void ExpectFits(const std::vector<Overflow>& overflows);

} // namespace guitest
