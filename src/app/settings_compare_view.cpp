#include "app/settings_compare_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "res/texts_settings_file.h"
#include "widgets/ui_text.h"

namespace {

QPushButton* AddButton(QWidget& parent, QHBoxLayout& row, const char* text, const char* objectName)
{
    auto* button = new QPushButton(QtText(text), &parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

} // namespace

CSettingsCompareView::CSettingsCompareView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("settingsCompare"));
    setWindowTitle(QtText(kTextCompareTitle));
    setAccessibleName(QtText(kTextCompareTitle));

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("settingsCompareText"));
    text_->setAccessibleName(QtText(kTextCompareTextName));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab leaves the text for the buttons, so the window is usable by keyboard alone.
    text_->setTabChangesFocus(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* copy = AddButton(*this, *buttons, kTextCompareCopy, "settingsCompareCopyButton");
    QPushButton* close = AddButton(*this, *buttons, kTextCompareClose, "settingsCompareCloseButton");
    connect(copy, &QPushButton::clicked, this, &CSettingsCompareView::OnCopy);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    // Wide enough for a User BPS line of 'settings diff' without scrolling.
    const QFontMetrics metrics(text_->font());
    resize(metrics.horizontalAdvance(QLatin1Char('x')) * 100, metrics.lineSpacing() * 18);
}

void CSettingsCompareView::ShowComparison(const QString& text)
{
    text_->setPlainText(text);
    show();
    raise();
    activateWindow();
    text_->setFocus(Qt::OtherFocusReason);
}

QString CSettingsCompareView::Text() const
{
    return text_->toPlainText();
}

void CSettingsCompareView::OnCopy()
{
    QGuiApplication::clipboard()->setText(Text());
}
