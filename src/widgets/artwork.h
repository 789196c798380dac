#pragma once
#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at run time so the tree holds no binary
// assets: the application icon (resource 128) and the logo (resource 129).
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 256};
inline constexpr int kLogoWidth = 193;
inline constexpr int kLogoHeight = 54;

QPixmap AppIconPixmap(int size);
QIcon AppIcon(); // every size of kIconSizes
QPixmap LogoPixmap();

// The picture a dialog template names: the icon at the system's icon size,
// or the logo. A null pixmap for any other id.
QPixmap ResourcePixmap(int resourceId);
