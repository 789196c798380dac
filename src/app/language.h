#pragma once
#include <optional>
#include <string_view>

// The languages the window speaks. Korean is the source of every table text;
// English comes from the embedded translation.
enum class Language { Korean, English };

inline constexpr Language kDefaultLanguage = Language::Korean;

// "ko" and "en", as `--lang` and the profile write them.
std::optional<Language> LanguageFromCode(std::string_view code);
const char* LanguageCode(Language language);

// The language kept in the profile; the default when none or an unknown one
// is kept.
Language ProfileLanguage();
void SaveProfileLanguage(Language language);

// Makes `language` the one the program's texts, Qt's own dialogs and the
// message-box buttons show from now on. Windows built before keep their
// texts; the main window takes a new language at its next start.
void InstallLanguage(Language language);
Language InstalledLanguage();
