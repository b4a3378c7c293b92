// The one sorted order of the program's lists ("the list control's own order"): lines by
// their case-folded text in code unit order (Unicode simple folding, so "Ł" sorts with "ł"),
// lines equal once folded keeping the order in which they came. The descriptions list alone
// sorts by the locale's comparison instead.
#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace mtl::ui {

// The text a line sorts by. Paths are mostly ASCII, whose folding is just the 26 capitals;
// the general folding runs only for lines that need it.
QString listOrderKey(const QString& text);

// Puts `values` in the list order of their texts. Each text is folded once, not at every
// comparison, which on a list of a whole home folder's paths halves the sort.
template <typename T>
void sortInListOrder(std::vector<T>& values, const QString& (*textOf)(const T&))
{
    std::vector<std::pair<QString, std::size_t>> keys;
    keys.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) keys.emplace_back(listOrderKey(textOf(values[i])), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> ordered;
    ordered.reserve(values.size());
    for (const auto& key : keys) ordered.push_back(std::move(values[key.second]));
    values = std::move(ordered);
}

} // namespace mtl::ui
