#pragma once
#include <cstdint>
#include <span>

// Dialog layouts as plain data, the way a resource script describes them:
// every control with its id, kind, caption and place in dialog units. The
// desktop program turns a template into widgets with one builder; the tables
// stay free of any toolkit so tools and tests can read them too.
namespace res {

inline constexpr int kDialogAbout = 100;
inline constexpr int kStringAboutMenu = 101;
inline constexpr int kDialogMain = 102;
inline constexpr int kIconApp = 128;
inline constexpr int kBitmapLogo = 129;
inline constexpr int kDialogProgress = 130;
inline constexpr int kDialogUserBps = 131;

// Controls without an id of their own (labels, frames).
inline constexpr int kNoId = -1;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

enum class ControlKind : uint8_t {
    PushButton,
    DefaultButton,
    CheckBox,
    GroupBox,
    Label,
    ColorStatic, // static text whose background, text colour and font the program sets
    Edit,
    NumericEdit,
    DropDownList, // selection only, no typing
    Picture,      // shows the image named by `image`, sized to the picture
    ProgressBar,
};

namespace style {
inline constexpr uint32_t CenterH = 1u << 0;
inline constexpr uint32_t CenterV = 1u << 1;
inline constexpr uint32_t Sunken = 1u << 2;
inline constexpr uint32_t Border = 1u << 3;
inline constexpr uint32_t ReadOnly = 1u << 4;
inline constexpr uint32_t DigitsOnly = 1u << 5;
inline constexpr uint32_t AutoHScroll = 1u << 6;
inline constexpr uint32_t VScroll = 1u << 7;
inline constexpr uint32_t NoPrefix = 1u << 8;
inline constexpr uint32_t ThinBorder = 1u << 9;
} // namespace style

namespace frame {
inline constexpr uint32_t TitleBar = 1u << 0;
inline constexpr uint32_t SystemMenu = 1u << 1; // also gives the close box
inline constexpr uint32_t TaskBar = 1u << 2;
inline constexpr uint32_t FixedSize = 1u << 3;
} // namespace frame

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text; // UTF-8; nullptr for none
    int x, y, width, height; // dialog units; a drop-down list's height includes its open list
    uint32_t style = 0;
    int image = 0; // Picture: the icon or bitmap resource it shows
};

struct DialogTemplate {
    int id;
    const char* title; // UTF-8
    const char* fontFace;
    int pointSize;
    int width, height; // dialog units
    uint32_t frame;
    std::span<const ControlTemplate> controls;
    // Keyboard order by id; empty means the order of `controls`.
    std::span<const int> tabOrder;
};

} // namespace res
