#pragma once
#include "res/translatable.h"

// Texts several parts of the window show alike.
inline constexpr const char* kTextDeviceNoAnswer = QT_TRANSLATE_NOOP("Orvalen", "연결된 단말기로부터 응답이 없습니다");
