#include "app/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "app/profile.h"

namespace {

struct LanguageName {
    Language language;
    std::string_view code;
};

constexpr LanguageName kLanguageNames[] = {
    {Language::Korean, "ko"},
    {Language::English, "en"},
};

// The catalogues each language loads from the embedded resources: English
// needs the program's own translation; Korean needs Qt's, so its dialogs and
// buttons say "확인" rather than "OK".
struct Catalogues {
    const char* program;
    const char* qt;
};

Catalogues CataloguesOf(Language language)
{
    return language == Language::English ? Catalogues{":/i18n/orvalen_en.qm", nullptr}
                                         : Catalogues{nullptr, ":/i18n/qtbase_ko.qm"};
}

// Numbers, dates and the file dialogs' columns follow the chosen language,
// not the system's: a Korean desktop running the English window shows English
// dates, and the other way round.
QLocale LocaleOf(Language language)
{
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Korean, QLocale::SouthKorea);
}

QTranslator& ProgramTranslator()
{
    static QTranslator translator;
    return translator;
}

QTranslator& QtTranslator()
{
    static QTranslator translator;
    return translator;
}

Language g_installed = kDefaultLanguage;

void Install(QTranslator& translator, const char* catalogue)
{
    QCoreApplication::removeTranslator(&translator);
    if (catalogue && translator.load(QString::fromLatin1(catalogue)))
        QCoreApplication::installTranslator(&translator);
}

} // namespace

std::optional<Language> LanguageFromCode(std::string_view code)
{
    for (const LanguageName& name : kLanguageNames) {
        if (name.code == code)
            return name.language;
    }
    return std::nullopt;
}

const char* LanguageCode(Language language)
{
    for (const LanguageName& name : kLanguageNames) {
        if (name.language == language)
            return name.code.data();
    }
    return kLanguageNames[0].code.data();
}

Language ProfileLanguage()
{
    return LanguageFromCode(LoadLanguageCode().toStdString()).value_or(kDefaultLanguage);
}

void SaveProfileLanguage(Language language)
{
    SaveLanguageCode(QString::fromLatin1(LanguageCode(language)));
}

void InstallLanguage(Language language)
{
    const Catalogues catalogues = CataloguesOf(language);
    Install(ProgramTranslator(), catalogues.program);
    Install(QtTranslator(), catalogues.qt);
    QLocale::setDefault(LocaleOf(language));
    g_installed = language;
}

Language InstalledLanguage()
{
    return g_installed;
}
