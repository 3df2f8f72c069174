// Virtual-key codes of the keys the program gives a meaning to. The presentation backend
// translates its key events into these codes.
#pragma once
#include <cstdint>

constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F2 = 0x71;
