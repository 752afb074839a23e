/*
 * Turns a folder of numbered pictures into a list of scaled sprites.
 */
#include "depends/module/makeup/NumberedIcons.h"

#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

engine::Vector<engine::Node*> loadNumberedIcons(const std::string& folder, float scale)
{
    const int count = FileUtility::getImgFileCount(folder);
    engine::logAt(engine::LogLevel::Debug, "icon count = %d", count);
    engine::Vector<engine::Node*> icons;
    for (int i = 1; i <= count; ++i) {
        engine::Sprite* icon = engine::Sprite::create(folder + "/" + std::to_string(i) + ".png");
        // Skipping closes the gap: with three files and no loadable "2.png", the second entry is
        // "3.png", so list position and file number can differ.
        if (!icon) continue;
        icon->setScale(scale);
        icons.pushBack(icon);
    }
    return icons;
}
