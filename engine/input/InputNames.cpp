/*
 * Checks key and button names against the fixed set the engine accepts. Matching is exact and
 * there is no shared state, so callers pass names of unknown case through Lower before asking
 * IsKey or IsButton. Keys are looked up in a table, while buttons are recognised by their prefix
 * and a parsed number.
 */
#include "engine/input/InputNames.h"

#include "engine/data/ParseNumber.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace engine {

namespace {
// Every key the desktop program can report (its keyboard layer's names, lower-cased).
// clang-format off
constexpr std::string_view kKeys[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "return", "escape",
    "backspace", "tab", "space", "-", "=", "[", "]", "\\", "#", ";", "'", "`", ",", ".", "/", "capslock",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "printscreen", "scrolllock",
    "pause", "insert", "home", "pageup", "delete", "end", "pagedown", "right", "left", "down", "up",
    "numlock", "keypad /", "keypad *", "keypad -", "keypad +", "keypad enter", "keypad 1", "keypad 2",
    "keypad 3", "keypad 4", "keypad 5", "keypad 6", "keypad 7", "keypad 8", "keypad 9", "keypad 0",
    "keypad .", "application", "power", "keypad =", "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20",
    "f21", "f22", "f23", "f24", "execute", "help", "menu", "select", "stop", "again", "undo", "cut",
    "copy", "paste", "find", "mute", "volumeup", "volumedown", "keypad ,", "keypad = (as400)", "alterase",
    "sysreq", "cancel", "clear", "prior", "return", "separator", "out", "oper", "clear / again", "crsel",
    "exsel", "keypad 00", "keypad 000", "thousandsseparator", "decimalseparator", "currencyunit",
    "currencysubunit", "keypad (", "keypad )", "keypad {", "keypad }", "keypad tab", "keypad backspace",
    "keypad a", "keypad b", "keypad c", "keypad d", "keypad e", "keypad f", "keypad xor", "keypad ^",
    "keypad %", "keypad <", "keypad >", "keypad &", "keypad &&", "keypad |", "keypad ||", "keypad :",
    "keypad #", "keypad space", "keypad @", "keypad !", "keypad memstore", "keypad memrecall",
    "keypad memclear", "keypad memadd", "keypad memsubtract", "keypad memmultiply", "keypad memdivide",
    "keypad +/-", "keypad clear", "keypad clearentry", "keypad binary", "keypad octal", "keypad decimal",
    "keypad hexadecimal", "left ctrl", "left shift", "left alt", "left gui", "right ctrl", "right shift",
    "right alt", "right gui", "modeswitch", "audionext", "audioprev", "audiostop", "audioplay",
    "audiomute", "mediaselect", "www", "mail", "calculator", "computer", "ac search", "ac home", "ac back",
    "ac forward", "ac stop", "ac refresh", "ac bookmarks", "brightnessdown", "brightnessup",
    "displayswitch", "kbdillumtoggle", "kbdillumdown", "kbdillumup", "eject", "sleep", "app1", "app2",
    "audiorewind", "audiofastforward", "softleft", "softright", "call", "endcall"
};
// clang-format on
constexpr std::string_view kButtonPrefix = "joystick button ";
} // namespace

std::string InputNames::Lower(std::string_view name) {
    std::string lower(name);
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values other than EOF, which a signed char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// A linear search over the whole table, case-sensitive: "space" is found, "Space" is not. A name
// listed twice in the table does no harm, as the first match ends the search.
bool InputNames::IsKey(std::string_view name) {
    return std::find(std::begin(kKeys), std::end(kKeys), name) != std::end(kKeys);
}

// "joystick button 7" exactly: no leading zeros, which the game would not read as button 7.
bool InputNames::IsButton(std::string_view name) {
    // The prefix ends in a space, so "joystick button7" fails here. Passing this test also
    // guarantees that the substr below starts within the name.
    if (!name.starts_with(kButtonPrefix)) return false;
    const std::string_view number = name.substr(kButtonPrefix.size());
    int n = -1;
    // Writing the number back out and comparing rejects every spelling but the plain one: "07" may
    // parse to 7, but "7" differs from "07". The range test lets 19 through and stops 20. With
    // nothing after the prefix the result is false too, since std::to_string does not return an
    // empty string.
    return ParseNumber(number, n) && n >= 0 && n < kButtons && std::to_string(n) == number;
}

} // namespace engine
