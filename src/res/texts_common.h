#pragma once

// Texts several parts of the window show alike.
inline constexpr const char* kTextDeviceNoAnswer = "연결된 단말기로부터 응답이 없습니다";
