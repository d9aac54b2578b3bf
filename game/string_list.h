// SPDX-License-Identifier: MIT
#pragma once
// An ordered list of texts: append, clear, read by index, find the first equal
// entry, and save as lines ended by CR LF.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"

namespace game {

class StringList {
  public:
    void append(std::string text) { items_.push_back(std::move(text)); }
    void clear() { items_.clear(); }
    std::size_t count() const { return items_.size(); }
    // Asserts that `index` is in range.
    const std::string& operator[](std::size_t index) const;
    // The index of the first entry equal to `text`, ignoring letter case, or -1.
    int find(std::string_view text) const;

    // Replaces the file `name` with the entries, each followed by CR LF,
    // through the platform; throws what the platform throws when it cannot.
    void saveToFile(core::Platform& platform, std::string_view name) const;

  private:
    std::vector<std::string> items_;
};

// The list, or an empty one where there is none: a start-up that ended early
// at an error (the introduction box could not be shown) made no lists, and
// the game goes on without them rather than failing at the next tick.
const StringList& listOrEmpty(const std::unique_ptr<StringList>& list);

}  // namespace game
