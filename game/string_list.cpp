// SPDX-License-Identifier: MIT
#include "game/string_list.h"

#include <cassert>

namespace game {
namespace {

// Only the ASCII letters A to Z are lowered; every other byte passes through unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths are compared first, so the loop never reads past either view.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

const std::string& StringList::operator[](std::size_t index) const {
    assert(index < items_.size() && "string list index in range");
    return items_[index];
}

// A linear scan that returns the first match, so when entries repeat, the lowest index wins.
int StringList::find(std::string_view text) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (equalIgnoringCase(items_[i], text)) return static_cast<int>(i);
    }
    return -1;
}

const StringList& listOrEmpty(const std::unique_ptr<StringList>& list) {
    static const StringList empty;
    return list ? *list : empty;
}

// The whole text is built first and written in one platform call; an empty list writes an empty
// file.
void StringList::saveToFile(core::Platform& platform, std::string_view name) const {
    std::string content;
    for (const std::string& item : items_) {
        content += item;
        content += "\r\n";
    }
    platform.writeFile(name, content);
}

}  // namespace game
