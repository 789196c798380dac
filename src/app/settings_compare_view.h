#pragma once
#include <QDialog>
#include <QString>

class QPlainTextEdit;

// The comparison of the repeater's settings with a settings file (objectName
// settingsCompare): a headline and the differing fields in the words of
// 'orvalenctl settings diff', as text the user can select and copy whole.
// Not modal, so the panel stays usable beside it; Esc closes it.
class CSettingsCompareView : public QDialog {
public:
    explicit CSettingsCompareView(QWidget* parent);

    // Shows `text` (the headline line first), brought to the front.
    void ShowComparison(const QString& text);
    QString Text() const;

private:
    void OnCopy();

    QPlainTextEdit* text_ = nullptr;
};
