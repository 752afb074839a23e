#pragma once
// The item catalogue "configs/ItemCatalogue.csv": the prizes the bonus calendar and the lucky wheel show,
// each with a mode, a sort, the folder of its pictures and a numeric id. The file's format is in
// ItemCatalogue.FORMAT.md beside this header.

#include <string>
#include <vector>

struct CatalogueItem {
    std::string mode;
    std::string sort;
    std::string folder;
    int id = 0;

    // folder/sort/icon/(id % 100).png
    std::string iconPath() const;
};

class ItemCatalogue {
public:
    static constexpr const char* kFile = "configs/ItemCatalogue.csv";

    // Reads the catalogue file through the search paths (read again on every call: the screens that
    // use it open rarely); a missing file gives an empty catalogue, logged.
    static ItemCatalogue load(const std::string& file = kFile);

    const std::vector<CatalogueItem>& getItems() const { return m_items; }
    // The entries of the mode, in catalogue order.
    std::vector<CatalogueItem> getItemsOfMode(const std::string& mode) const;

private:
    std::vector<CatalogueItem> m_items;
};
