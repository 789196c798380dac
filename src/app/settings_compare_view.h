#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "settings_file/difference.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The comparison of the repeater's settings with a settings file (objectName
// settingsCompare): a headline, then a table with one row per setting that
// differs (the panel's label, the repeater's value, the file's value), each
// with a mark, and an action that puts the marked file values into the
// panel. Copy gives the same rows as text. Not modal, so the panel stays
// usable beside it; Esc closes it.
class CSettingsCompareView : public QDialog {
public:
    using ApplyHandler = std::function<void(const std::vector<settingsfile::SettingsDifference>&)>;

    CSettingsCompareView(QWidget* parent, ApplyHandler apply);

    // Shows the comparison, every row marked, brought to the front; `notes`
    // (may be empty) goes under the table.
    void ShowComparison(const QString& headline, const std::vector<settingsfile::SettingsDifference>& differences,
                        const QString& notes);
    // The headline, the rows as tab-separated text under their column
    // titles, then the notes: what Copy puts on the clipboard.
    QString Text() const;
    std::vector<settingsfile::SettingsDifference> MarkedDifferences() const;

private:
    void OnCopy();
    void OnApply();
    void OnMarkChanged();

    ApplyHandler apply_;
    std::vector<settingsfile::SettingsDifference> differences_;
    QLabel* headline_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* notes_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
};
