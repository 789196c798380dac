#pragma once
#include "res/translatable.h"

// What a screen reader says for the controls whose caption alone does not
// name them (UTF-8). A field or list is named after the label beside it by
// the dialog builder; these are the rest.

// One of the six "Set" buttons; %1 is the label of its row ("User BPS 3").
inline constexpr const char* kTextSetUserBpsNameFormat = QT_TRANSLATE_NOOP("Orvalen", "%1 설정");
// Field 1052 and button 1053 ("...").
inline constexpr const char* kTextImagePathName = QT_TRANSLATE_NOOP("Orvalen", "Firmware 이미지 파일");
inline constexpr const char* kTextBrowseImageName = QT_TRANSLATE_NOOP("Orvalen", "Firmware 이미지 파일 선택");
// Picture 1003.
inline constexpr const char* kTextLogoName = QT_TRANSLATE_NOOP("Orvalen", "Orvalen 로고");
