/*
 * Takes the file name out of a path and re-cases it as a title. A path that ends in a separator
 * gives an empty title, and `lower` is then not called.
 */
#include "rules/title.h"

#include "rules/text.h"

namespace rules {

std::u16string TitleFromPath(std::u16string_view path, std::u16string_view separators,
                             const LowerCase& lower) {
    const std::size_t last = path.find_last_of(separators);
    // Without a separator the whole path is the name.
    std::u16string_view name = last == std::u16string_view::npos ? path : path.substr(last + 1);
    name = name.substr(0, name.find(u'.'));
    const std::size_t first = FirstCharacterLength(name);
    std::u16string title(name.substr(0, first));
    if (name.size() > first) title += lower(name.substr(first));
    return title;
}

}  // namespace rules
