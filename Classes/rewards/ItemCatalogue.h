#pragma once
// The item catalogue "configs/ItemCatalogue.csv": every prize the bonus calendar and the lucky wheel can
// show, with the folder its picture is found in. FORMAT (a table of the game's usual
// kind, rows ended by CR LF; a header row naming the columns, then one entry a row):
//
//   mode,sort,folder,id
//   20,hair,content/makeup,1021
//
// mode: the kind of prize as text ("20" a bonus-calendar day, "2" to "5" the wheel's item kinds);
// sort: the item's sort, a folder name; folder: the folder above the sorts; id: a whole number.
// The picture of an entry is folder + "/" + sort + "/icon/" + (id % 100) + ".png". Lines with a field
// missing or an id that is not a whole number are skipped and logged; entries keep the file's order.

#include <string>
#include <vector>

struct CatalogueItem {
    std::string mode;
    std::string sort;
    std::string folder;
    int id = 0;

    // The entry's picture path (see above).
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
