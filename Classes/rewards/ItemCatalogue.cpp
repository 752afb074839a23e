/*
 * Turns the rows of a CSV table into catalogue items that screens can filter by mode. Loading
 * checks each row on its own, so one bad row costs only itself and the order of the rest is kept.
 * The result is a plain value: later queries copy from it and never go back to the file.
 */
#include "rewards/ItemCatalogue.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/Log.h"

namespace {

// Accepts a whole decimal number from 0 to INT_MAX and leaves id untouched on failure. "12a" fails
// because parsing stops at the "a", not at the end of the text.
bool parseId(const std::string& text, int& id)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // errno was cleared above because strtol sets it on overflow but never resets it.
    if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) return false;
    id = static_cast<int>(value);
    return true;
}

} // namespace

std::string CatalogueItem::iconPath() const
{
    // Only the last two digits pick the picture, without padding: id 1207 gives "7.png", the same
    // as id 7 in that folder and sort.
    return folder + "/" + sort + "/icon/" + std::to_string(id % 100) + ".png";
}

ItemCatalogue ItemCatalogue::load(const std::string& file)
{
    ItemCatalogue catalogue;
    CSVParse* table = CSVParse::create(file, false);
    if (!table) {
        engine::log("ItemCatalogue: no catalogue %s", file.c_str());
        return catalogue;
    }
    // Row 0 holds the column names, so data starts at row 1.
    for (unsigned int row = 1; row < table->getRows(); ++row) {
        CatalogueItem item;
        item.mode = table->getDatas(row, "mode");
        item.sort = table->getDatas(row, "sort");
        item.folder = table->getDatas(row, "folder");
        if (item.mode.empty() || item.sort.empty() || item.folder.empty() ||
            !parseId(table->getDatas(row, "id"), item.id)) {
            engine::log("ItemCatalogue: row %u of %s skipped", row, file.c_str());
            continue;
        }
        catalogue.m_items.push_back(item);
    }
    return catalogue;
}

std::vector<CatalogueItem> ItemCatalogue::getItemsOfMode(const std::string& mode) const
{
    std::vector<CatalogueItem> found;
    for (const CatalogueItem& item : m_items) {
        if (item.mode == mode) found.push_back(item);
    }
    return found;
}
