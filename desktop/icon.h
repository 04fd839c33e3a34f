// The program's icon, at every size it is drawn in, for the title bars of its windows.
#pragma once

#include <QIcon>
#include <array>

inline constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

QIcon vinApplicationIcon();
