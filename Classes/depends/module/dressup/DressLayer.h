#pragma once
// The base of the dress-up studio. Init builds the layer, then runs the studio's hooks in a fixed order:
// initModel, replaceModel, initGridAndAdapter. A grid pick puts the item on the model: item `index` of a
// category is drawn on the parts "<category>_1", "<category>_2"... (bones of an armature model, slots of
// a skeleton model) from "<root>/<category>/<index>_<n>.png", part 1 also from "<root>/<category>/<index>.png".
// The studio makes one model, an armature or a skeleton; the base uses whichever exists.

#include <string>
#include <unordered_map>

#include "Component/ui/StudioLayer.h"
#include "engine/base/Map.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
class Sprite;
namespace armature {
class Armature;
class Skin;
} // namespace armature
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

class GridView;
class IAPAdapter;

class DressLayer : public StudioLayer {
public:
    static constexpr const char* kDressRoot = "res-normal/content/dress";

    // The StudioLayer init of the same kind, then the three build hooks; the result is the base init's.
    bool initWithFile(const std::string& file) override;
    bool initWithCSBFile(const std::string& file) override;
    // No layout: the three child layers only.
    bool initWithNoFile();

    // Build hooks, in the order init calls them.
    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void initGridAndAdapter() = 0;
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;

    // A pick (1-based) of the adapter's category on whichever model exists; the item is marked chosen.
    virtual void itemClick(GridView* grid, long index);
    // The category's icons to the adapter; a category seen the first time starts with item 1 chosen.
    virtual void changeGridData(const std::string& type);
    // "<root>/<category>/icon".
    virtual std::string getIconPath(const std::string& type);
    virtual std::string getDressRootPath();
    // The cached icons of the category, loaded on the first ask.
    virtual engine::Vector<engine::Node*> getIconData(const std::string& type);
    virtual engine::Vector<engine::Node*> getIconDataInMap(const std::string& type);
    virtual bool isIconLoaded(const std::string& type);
    // "1.png" .. "n.png" of the icon folder at scale 0.7 (n its file count; missing pictures left out).
    virtual engine::Vector<engine::Node*> loadIconData(const std::string& type);
    // Every picture on the armature bone of its name, at the scale (see changeSkinWithScale).
    virtual void changeMakeUps(const engine::Map<std::string, engine::Sprite*>& pictures, float scale);
    // The item on the armature's bones; without an armature nothing changes (logged).
    virtual void changeClothes(const std::string& type, long index, bool hideMissing);
    // The item on the skeleton's slots; without a skeleton nothing changes (logged).
    virtual void changeClothesWithSpine(const std::string& type, long index, bool hideMissing);
    // "dress/<category>/icon/<n>.png".
    virtual std::string getIconName(const std::string& type, int n);

    // The node becomes display 0 of the bone, scaled about the bone's rest position.
    void changeSkinWithScale(const std::string& boneName, engine::Node* node, float scale);
    // The picture drawn at the scale into a new picture (null, logged, when it does not load).
    engine::Sprite* getScaleSprite(const std::string& file, float scale);
    engine::armature::Skin* getScaleSkin(const std::string& file, float scale);

    engine::armature::Armature* getArmature() const { return m_pArmature; }
    engine::skeleton::SkeletonAnimation* getSkeleton() const { return m_pSkeleton; }
    GridView* getGridView() const { return m_pGridView; }
    IAPAdapter* getAdapter() const { return m_pAdapter; }
    const std::string& getCurType() const { return m_sCurType; }

protected:
    DressLayer() = default;
    ~DressLayer() override;

    // The hooks after a successful base init.
    bool buildStudio(bool baseInit);
    // The picture drawn at the scale into a render texture of its scaled size, or null.
    engine::Sprite* renderScaled(engine::Sprite* picture, float scale);

    engine::armature::Armature* m_pArmature = nullptr;
    engine::skeleton::SkeletonAnimation* m_pSkeleton = nullptr;
    GridView* m_pGridView = nullptr;
    // Retained by the studio that made it; released by the base.
    IAPAdapter* m_pAdapter = nullptr;
    std::string m_sCurType;
    std::unordered_map<std::string, engine::Vector<engine::Node*>> m_mIconData;
};
