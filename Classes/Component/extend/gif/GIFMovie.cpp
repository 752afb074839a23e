/*
 * Decodes a GIF with giflib and composes its frames onto a canvas of full screen size. init has to
 * succeed first: it reads the file, lets giflib expand the frames and logs those that cannot be
 * drawn completely. Choosing a frame by time or index sets m_currIndex, and onGetBitmap then does
 * the drawing, going on from m_lastDrawIndex where it can. A GIF frame may be just a patch over
 * earlier ones, so the canvas, m_backup and m_lastDrawIndex describe one common state and must
 * change together.
 */
#include "Component/extend/gif/GIFMovie.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

const int kGraphicsControl = GRAPHICS_EXT_FUNC_CODE; // 0xF9
// Shorter delays, 0 and a missing delay all play at this pace.
const unsigned int kShortestFrameMs = 50;

// The bytes giflib reads, and how far it has read.
struct MemoryCursor {
    const uint8_t* position;
    // One past the last byte, so end - position is the number of bytes left.
    const uint8_t* end;
};

int gifReadFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* cursor = static_cast<MemoryCursor*>(gif->UserData);
    if (!cursor || length <= 0) return 0;
    const size_t left = static_cast<size_t>(cursor->end - cursor->position);
    // A request beyond the end is cut short: with 3 bytes left and 10 asked for, 3 are copied and
    // returned, and the short count tells giflib that the data ended.
    const size_t count = std::min(left, static_cast<size_t>(length));
    std::memcpy(buffer, cursor->position, count);
    cursor->position += count;
    return static_cast<int>(count);
}

const char* gifErrorText(int code)
{
    // Some of giflib's failures inside image data leave no code.
    const char* text = code == D_GIF_SUCCEEDED ? nullptr : GifErrorString(code);
    return text ? text : "damaged or cut-short data";
}

// Gives the frame's time on screen in milliseconds, taken from its first graphics control block;
// the blocks after that one are not looked at.
unsigned int gifFrameDuration(const SavedImage& frame)
{
    unsigned int duration = 0;
    for (int i = 0; i < frame.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = frame.ExtensionBlocks[i];
        if (block.Function != kGraphicsControl) continue;
        // The delay is stored low byte first in hundredths of a second: bytes 10 and 0 give 100
        // ms, while 4 and 0 give 40 ms, which the minimum below raises to 50.
        if (block.ByteCount > 3) duration = (block.Bytes[1] | (block.Bytes[2] << 8)) * 10u;
        break;
    }
    return std::max(duration, kShortestFrameMs);
}

// Without a usable control block the frame counts as opaque with disposal 0. The loop does not
// stop at a match, so the last usable block decides.
void gifGetTransparencyAndDisposal(const SavedImage& frame, bool* transparency, int* disposal)
{
    *transparency = false;
    *disposal = 0;
    for (int i = 0; i < frame.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = frame.ExtensionBlocks[i];
        // Bit 0 of the first byte is the transparency flag and bits 2 to 4 are the disposal: a
        // value of 9 (binary 1001) means transparent with disposal 2.
        if (block.Function != kGraphicsControl || block.ByteCount != 4) continue;
        *transparency = (block.Bytes[0] & 1) != 0;
        *disposal = (block.Bytes[0] >> 2) & 7;
    }
}

// Whether the frame is cleared again before the next one shows (so drawing it can be skipped). Read
// from the same block as the disposal itself: a frame is never skipped and then left in place.
bool gifWillBeCleared(const SavedImage& frame)
{
    bool transparency = false;
    int disposal = 0;
    gifGetTransparencyAndDisposal(frame, &transparency, &disposal);
    // 2 clears the frame's area to the background, 3 brings back what was there before the frame.
    return disposal == 2 || disposal == 3;
}

// True when a's rectangle contains all of b's, shared edges included: 100 x 100 at (0, 0) covers
// 20 x 20 at (80, 80), but not the same square at (81, 80).
bool gifCoversFrame(const SavedImage& a, const SavedImage& b)
{
    const GifImageDesc& outer = a.ImageDesc;
    const GifImageDesc& inner = b.ImageDesc;
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Left + outer.Width >= inner.Left + inner.Width &&
           outer.Top + outer.Height >= inner.Top + inner.Height;
}

// The part of a frame's rectangle inside the canvas; false when nothing of it is.
bool gifClipToCanvas(const Bitmap& canvas, const GifImageDesc& desc, unsigned int* left, unsigned int* top,
                     unsigned int* width, unsigned int* height)
{
    // Negative values must be refused before the casts, which would turn them into huge unsigned
    // numbers.
    if (desc.Left < 0 || desc.Top < 0 || desc.Width <= 0 || desc.Height <= 0) return false;
    const unsigned int x = static_cast<unsigned int>(desc.Left);
    const unsigned int y = static_cast<unsigned int>(desc.Top);
    // With the corner inside, the subtractions below cannot wrap: on a canvas 100 wide, a frame at
    // 90 that is 20 wide is cut to 10.
    if (x >= canvas.m_width || y >= canvas.m_hight) return false;
    *left = x;
    *top = y;
    *width = std::min(static_cast<unsigned int>(desc.Width), canvas.m_width - x);
    *height = std::min(static_cast<unsigned int>(desc.Height), canvas.m_hight - y);
    return true;
}

void gifFillRect(Bitmap* canvas, const GifImageDesc& desc, const Rgba& color)
{
    unsigned int left = 0, top = 0, width = 0, height = 0;
    if (!gifClipToCanvas(*canvas, desc, &left, &top, &width, &height)) return;
    for (unsigned int y = 0; y < height; ++y) {
        // getAddr cannot return null here, because the clipped rectangle lies inside the canvas
        // and has at least one pixel.
        Rgba* row = canvas->getAddr(left, top + y);
        for (unsigned int x = 0; x < width; ++x) row[x] = color;
    }
}

void gifCopyBitmap(const Bitmap& from, Bitmap* to)
{
    if (!from.isValid()) return;
    // A target of the right size keeps its memory; otherwise it is emptied first, since
    // allocateBitmap refuses a bitmap that still holds pixels.
    if (to->m_width != from.m_width || to->m_hight != from.m_hight || !to->hasData()) {
        to->resetBitmap();
        if (!to->allocateBitmap(from.m_width, from.m_hight)) return;
    }
    std::memcpy(to->getRGBA(), from.getRGBA(), from.getPixelLenth() * sizeof(Rgba));
}

// Prepares the canvas for next: it first undoes previous as its disposal asks, then saves the
// result if next will have to be undone in turn. The order matters, because a copy saved before
// the undo would still contain the previous frame.
void gifDisposeFrameIfNeeded(Bitmap* canvas, const SavedImage& previous, const SavedImage& next, Bitmap* backup,
                             const Rgba& paintingColor)
{
    bool previousTransparency = false, nextTransparency = false;
    int previousDisposal = 0, nextDisposal = 0;
    gifGetTransparencyAndDisposal(previous, &previousTransparency, &previousDisposal);
    gifGetTransparencyAndDisposal(next, &nextTransparency, &nextDisposal);
    // An opaque frame over the whole previous one hides it anyway.
    if ((previousDisposal == 2 || previousDisposal == 3) && (nextTransparency || !gifCoversFrame(next, previous))) {
        if (previousDisposal == 2) {
            // Only the previous frame's own rectangle is cleared; the rest of the canvas stays.
            gifFillRect(canvas, previous.ImageDesc, paintingColor);
        } else {
            // The backup was saved before the previous frame was drawn. Swapping costs no pixel
            // copy, and what is left in the backup is not needed again: the next frame that
            // restores saves a new one.
            canvas->swap(*backup);
        }
    }
    if (nextDisposal == 3) gifCopyBitmap(*canvas, backup);
}

void gifCopyLine(Rgba* destination, const GifByteType* source, const ColorMapObject& table, int transparent,
                 unsigned int width)
{
    for (unsigned int x = 0; x < width; ++x) {
        const int index = source[x];
        // A damaged frame may name colours its table lacks: those pixels are left as they were.
        if (index == transparent || index >= table.ColorCount) continue;
        const GifColorType& color = table.Colors[index];
        destination[x].setColor(255, color.Red, color.Green, color.Blue);
    }
}

void gifBlitNormal(Bitmap* canvas, const SavedImage& frame, const ColorMapObject& table, int transparent)
{
    unsigned int left = 0, top = 0, width = 0, height = 0;
    if (!gifClipToCanvas(*canvas, frame.ImageDesc, &left, &top, &width, &height)) return;
    // Source rows are stepped by the frame's full width, not the clipped one: if a 20-wide frame
    // is cut to 10, the 10 unseen pixels of each row still have to be passed over.
    const size_t sourceStride = static_cast<size_t>(frame.ImageDesc.Width);
    const GifByteType* source = frame.RasterBits;
    for (unsigned int y = 0; y < height; ++y) {
        gifCopyLine(canvas->getAddr(left, top + y), source, table, transparent, width);
        source += sourceStride;
    }
}

const ColorMapObject* gifUsableTable(const SavedImage& frame, const ColorMapObject* globalTable)
{
    // A frame's own table takes precedence over the one shared by the whole file.
    const ColorMapObject* table = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : globalTable;
    if (!table || !table->Colors || table->BitsPerPixel < 1 || table->BitsPerPixel > 8) return nullptr;
    // The size must match the bit depth, for example 256 colours for 8 bits. The range test above
    // keeps the shift between 1 and 8.
    if (table->ColorCount != (1 << table->BitsPerPixel)) return nullptr;
    return table;
}

void gifDrawFrame(Bitmap* canvas, const SavedImage& frame, const ColorMapObject* globalTable)
{
    // Indices run from 0 to 255, so -1 matches none and each pixel with a colour in the table is
    // drawn.
    int transparent = -1;
    for (int i = 0; i < frame.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = frame.ExtensionBlocks[i];
        if (block.Function == kGraphicsControl && block.ByteCount == 4 && (block.Bytes[0] & 1))
            transparent = block.Bytes[3];
    }
    const ColorMapObject* table = gifUsableTable(frame, globalTable);
    if (!table || !frame.RasterBits) return;
    gifBlitNormal(canvas, frame, *table, transparent);
}

} // namespace

GIFMovie* GIFMovie::create(const char* path)
{
    GIFMovie* movie = new GIFMovie();
    if (!movie->init(path)) {
        delete movie;
        return nullptr;
    }
    return movie;
}

GIFMovie::GIFMovie() : m_gif(nullptr), m_currIndex(-1), m_lastDrawIndex(-1) {}

GIFMovie::~GIFMovie()
{
    if (m_gif) DGifCloseFile(m_gif, nullptr);
}

bool GIFMovie::init(const char* path)
{
    if (!path) {
        engine::log("GIFMovie: no path");
        return false;
    }
    if (m_gif) {
        engine::log("GIFMovie: \"%s\": a GIF is already loaded", path);
        return false;
    }
    std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        engine::log("GIFMovie: cannot read \"%s\"", path);
        return false;
    }
    // giflib keeps a pointer to this local cursor, which in turn points into bytes, so both have
    // to outlive the slurp.
    MemoryCursor cursor{bytes.data(), bytes.data() + bytes.size()};
    int error = D_GIF_SUCCEEDED;
    GifFileType* gif = DGifOpen(&cursor, gifReadFromMemory, &error);
    if (!gif) {
        engine::log("GIFMovie: \"%s\" is not a readable GIF (%s)", path, gifErrorText(error));
        return false;
    }
    // The size is checked before the slurp, which is what decodes the images. A screen of 8192 x
    // 2048 equals the limit of 16777216 pixels and still passes; a single column more does not.
    const unsigned long long screenPixels = static_cast<unsigned long long>(std::max(gif->SWidth, 0)) *
                                            static_cast<unsigned long long>(std::max(gif->SHeight, 0));
    if (screenPixels > kMaxScreenPixels) {
        engine::log("GIFMovie: \"%s\" is too large (%d x %d)", path, gif->SWidth, gif->SHeight);
        DGifCloseFile(gif, &error);
        return false;
    }
    // On failure the handle is still open, so the error text is read from it first and it is
    // closed afterwards.
    if (DGifSlurp(gif) != GIF_OK) {
        engine::log("GIFMovie: cannot decode \"%s\" (%s)", path, gifErrorText(gif->Error));
        DGifCloseFile(gif, &error);
        return false;
    }
    // The bytes go with this call; giflib reads nothing more after the slurp.
    gif->UserData = nullptr;
    m_gif = gif;
    reportDamagedFrames(path);
    return true;
}

// Only logs and changes nothing: the drawing code applies the same limits by itself, through
// gifClipToCanvas, gifUsableTable and the index test in gifCopyLine.
void GIFMovie::reportDamagedFrames(const char* path) const
{
    for (int i = 0; i < m_gif->ImageCount; ++i) {
        const SavedImage& frame = m_gif->SavedImages[i];
        const GifImageDesc& desc = frame.ImageDesc;
        if (desc.Left + desc.Width > m_gif->SWidth || desc.Top + desc.Height > m_gif->SHeight) {
            engine::log(
                "GIFMovie: \"%s\" frame %d (%d, %d, %d x %d) reaches outside the %d x %d picture; that part "
                "is not drawn",
                path, i, desc.Left, desc.Top, desc.Width, desc.Height, m_gif->SWidth, m_gif->SHeight);
        }
        const ColorMapObject* table = gifUsableTable(frame, m_gif->SColorMap);
        if (!table) {
            engine::log("GIFMovie: \"%s\" frame %d has no usable colour table and is not drawn", path, i);
            continue;
        }
        if (!frame.RasterBits) continue;
        const size_t count = static_cast<size_t>(desc.Width) * static_cast<size_t>(desc.Height);
        // The search stops at the first index beyond the table, so a frame is reported once
        // however many such pixels it has.
        const GifByteType* outside = std::find_if(frame.RasterBits, frame.RasterBits + count,
                                                  [table](GifByteType index) { return index >= table->ColorCount; });
        if (outside != frame.RasterBits + count) {
            engine::log(
                "GIFMovie: \"%s\" frame %d names colours beyond its %d-colour table; those pixels are not "
                "drawn",
                path, i, table->ColorCount);
        }
    }
}

int GIFMovie::getGifCount() const
{
    return m_gif ? m_gif->ImageCount : 0;
}

GifFrame GIFMovie::getGifFrameByIndex(unsigned int index)
{
    if (!m_gif || index >= static_cast<unsigned int>(getGifCount())) return GifFrame();
    m_currIndex = static_cast<int>(index);
    onGetBitmap(&m_bitmap);
    // The result points at the movie's own canvas, so it shows this frame only until another one
    // is composed and must not outlive the movie.
    return GifFrame(&m_bitmap, gif::FrameData(gifFrameDuration(m_gif->SavedImages[index]), index));
}

bool GIFMovie::onGetInfo(Info* info)
{
    if (!m_gif) return false;
    // Summed in 64 bits and then capped, so that a very long animation cannot overflow the int in
    // Info.
    long long total = 0;
    for (int i = 0; i < m_gif->ImageCount; ++i) total += gifFrameDuration(m_gif->SavedImages[i]);
    info->duration = static_cast<int>(std::min<long long>(total, INT32_MAX));
    info->width = m_gif->SWidth;
    info->height = m_gif->SHeight;
    info->isOpaque = false;
    return true;
}

bool GIFMovie::onSetTime(int time)
{
    if (!m_gif) return false;
    const int count = m_gif->ImageCount;
    long long end = 0;
    for (int i = 0; i < count; ++i) {
        end += gifFrameDuration(m_gif->SavedImages[i]);
        // A frame lasts up to and including its end: with two frames of 100 ms, time 100 picks
        // frame 0 and 101 picks frame 1. Times past the total fall through to the last frame.
        if (end >= time) {
            m_currIndex = i;
            // Tells the caller whether the canvas needs drawing again.
            return m_currIndex != m_lastDrawIndex;
        }
    }
    m_currIndex = count - 1;
    return true;
}

bool GIFMovie::onGetBitmap(Bitmap* canvas)
{
    if (!m_gif || m_gif->ImageCount < 1 || m_gif->SWidth < 1 || m_gif->SHeight < 1) return false;
    const unsigned int width = static_cast<unsigned int>(m_gif->SWidth);
    const unsigned int height = static_cast<unsigned int>(m_gif->SHeight);
    const int count = m_gif->ImageCount;
    // The canvas already shows this frame; drawing it again would apply its disposal steps twice.
    if (m_lastDrawIndex >= 0 && m_lastDrawIndex == m_currIndex) return true;

    // Going forward continues from the last drawn frame: from 4 to 7, only 5, 6 and 7 are
    // composed. Going back from 4 to 2 makes start 5, which is past the target, so composition
    // begins again at 0, as earlier states are not kept.
    int start = m_lastDrawIndex + 1;
    const bool canvasReady = canvas->isValid() && canvas->m_width == width && canvas->m_hight == height &&
                             m_backup.isValid() && m_backup.m_width == width && m_backup.m_hight == height;
    if (m_lastDrawIndex < 0 || !canvasReady) {
        canvas->resetBitmap();
        m_backup.resetBitmap();
        if (!canvas->allocateBitmap(width, height) || !m_backup.allocateBitmap(width, height)) {
            canvas->resetBitmap();
            m_backup.resetBitmap();
            return false;
        }
        start = 0;
    } else if (start > m_currIndex) {
        start = 0;
    }
    // m_currIndex is -1 until a frame is chosen; the clamp makes that frame 0.
    const int last = std::clamp(m_currIndex, 0, count - 1);

    const ColorMapObject* globalTable = m_gif->SColorMap;
    Rgba background;
    // The background index comes from the file and is tested against the table; if it does not
    // fit, background stays transparent black.
    if (globalTable && globalTable->Colors && m_gif->SBackGroundColor >= 0 &&
        m_gif->SBackGroundColor < globalTable->ColorCount) {
        const GifColorType& color = globalTable->Colors[m_gif->SBackGroundColor];
        background.setColor(255, color.Red, color.Green, color.Blue);
    }
    // Cleared areas take the background only when the picture starts opaque; it depends on this GIF
    // alone, so one played earlier cannot tint it.
    bool firstTransparency = false;
    int firstDisposal = 0;
    gifGetTransparencyAndDisposal(m_gif->SavedImages[0], &firstTransparency, &firstDisposal);
    const Rgba paintingColor = !firstTransparency && globalTable ? background : Rgba();

    for (int i = start; i <= last; ++i) {
        const SavedImage& frame = m_gif->SavedImages[i];
        if (i == 0) {
            canvas->eraseColor(paintingColor);
            // The backup starts out equal to the empty canvas, so that undoing a first frame with
            // disposal 3 leads back to it.
            m_backup.eraseColor(paintingColor);
        } else {
            gifDisposeFrameIfNeeded(canvas, m_gif->SavedImages[i - 1], frame, &m_backup, paintingColor);
        }
        // The target frame is drawn even if it is cleared later, because it is the one to show.
        // Earlier frames that get cleared are skipped, but the disposal step above still runs for
        // them.
        if (i == last || !gifWillBeCleared(frame)) gifDrawFrame(canvas, frame, globalTable);
    }
    m_lastDrawIndex = last;
    return true;
}
