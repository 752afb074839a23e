#pragma once
// One picture of a whole tour for a person to look at: every screenshot shrunk into a tile, in the
// tour's order, the screen's name under it. Written as the tour goes, a row of tiles at a time: a long
// tour's sheet is tens of megabytes of pixels, which the tour need not hold.

#include <cstdio>
#include <string>

#include "engine/renderer/Image.h"

class ContactSheet {
public:
    // At least this many tiles across, more when the rows would pass the tallest picture; each tile is
    // kTileWidth pixels wide and as tall as the frame's shape makes it.
    static constexpr int kColumns = 20;
    static constexpr int kTileWidth = 80;
    static constexpr int kCaptionHeight = 34;
    static constexpr int kGap = 4;
    // The caption's font, as the game names it: it has the Latin and the Chinese glyphs.
    static constexpr const char* kFont = "assets_ld/xiaoxin.ttf";

    // The sheet's shape for count shots of frames of that size (long tours widen it: it may be no
    // taller than a picture may be); the width and height in pixels.
    struct Geometry {
        int columns = kColumns;
        int tileHeight = 0;
        long long width = 0;
        long long height = 0;
    };
    static Geometry geometryFor(int count, int frameWidth, int frameHeight);

    ContactSheet() = default;
    ~ContactSheet();
    ContactSheet(const ContactSheet&) = delete;
    ContactSheet& operator=(const ContactSheet&) = delete;

    // A sheet with room for count tiles of frames of that size, captions in the font (found through
    // the file utilities), started as a PNG beside path; false (logged) when the sheet would be too
    // large or cannot be written.
    bool init(int count, int frameWidth, int frameHeight, const std::string& path, const std::string& font = kFont);
    // The next tile: the shot shrunk to it (each tile pixel the mean of the frame pixels it covers),
    // the caption below it (up to three lines, cut at the tile's width). Past the count nothing is added.
    void add(const engine::Image& shot, const std::string& caption);
    // The rest of the sheet written (places of shots never added stay empty) and the PNG put at the
    // path; false (logged) when it cannot be written or was never started.
    bool finish();

    int getTileHeight() const { return _geometry.tileHeight; }
    int getColumns() const { return _geometry.columns; }
    // Where tile i's picture starts on the sheet, pixels from the top-left corner.
    int tileLeft(int index) const { return kGap + (index % getColumns()) * (kTileWidth + kGap); }
    int tileTop(int index) const { return kGap + (index / getColumns()) * (getTileHeight() + kCaptionHeight + kGap); }

private:
    struct Writer;

    void shrinkInto(const engine::Image& shot, int left, int top);
    void caption(const std::string& text, int left, int top);
    // Writes the row of tiles in the band and clears it to the ground.
    bool writeBand();
    bool writeGroundRows(int rows);
    void abandon();

    // One row of tiles with its captions and the gap under it, RGBA.
    engine::Image* _band = nullptr;
    Writer* _writer = nullptr;
    std::string _path;
    std::string _font;
    Geometry _geometry;
    int _count = 0;
    int _added = 0;
    int _bandsWritten = 0;
};
