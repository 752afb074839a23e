#pragma once
// The girls' saved record: which girl is current (the settings store's "selected_model_id", read
// afresh on every call) and, per girl, her makeup picture, the items picked in the studios, the last
// clothing type and up to two cake and two nail pictures. All girls' records are one property list,
// "ModelInfoFile.txt" in the writable folder, with the pictures beside it. GL thread only.
//
// Every file is replaced atomically, a picture is written before the record names it and a picture
// the record drops is deleted only once that record is on disk: a process killed at any moment
// leaves a record that parses and names only pictures that exist. The pictures such a process made
// or dropped without saving, and its unfinished temporary files, go when the record is next read.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"
#include "depends/component/data/PictureJournal.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {
class Image;
namespace armature {
class Armature;
}
} // namespace engine

class RoleManager : public SingleTon<RoleManager> {
public:
    ~RoleManager() override;

    // The current girl's id, 1 to 4: the stored text read as a decimal number (default "1").
    int getLatestModel();
    // "emma", "lisa", "sara" or "ann" for ids 1 to 4; "emma" (logged) for any other stored id.
    std::string getLatestModelName();

    // Makes the girl current (stored and flushed) and loads her record from the one in memory;
    // unsaved changes of the previous girl are dropped.
    void chooseModel(int modelId);
    void setLatestModel();

    // Reads the record again from the writable folder of this moment, as at start (tests point the
    // writable folder elsewhere first), with the current girl's entry.
    void reload();

    // In memory only until saveModelsData.
    void insertDressTypeIndex(const std::string& type, const std::string& index);
    void setLastDressClothType(const std::string& type);

    // Writes the current girl's record into the file, the other girls' entries taken from the file.
    // False (logged) when the file could not be written; the old file then stays as it was.
    bool saveModelsData();

    // A new cake (with alpha) or nail (RGB) picture of the current girl, then the record is saved;
    // past two, the oldest leaves the record and its file is deleted. A picture that cannot be
    // written is not recorded.
    void addCakePicture(engine::Image* image);
    void addNailPicture(engine::Image* image);
    // Renders the named bones of the head into a new makeup picture, written when this returns; the
    // caller saves the record, after which the previous makeup picture is deleted.
    void saveMakeup(engine::armature::Armature* armature, const engine::Size& size,
                    const std::vector<std::string>& boneNames, float dx, float dy);

    std::string getMakeFileName() const;
    std::vector<std::string> getCakesFileName() const;
    std::vector<std::string> getNailFileName() const;
    // Part type to item index; indices that are not numbers read as 0.
    std::map<std::string, int> getDressData() const;
    std::string getClothType() const;

private:
    friend class SingleTon<RoleManager>;
    RoleManager();

    std::string recordPath();
    void loadCurrentRecord();
    // Whether an entry of the record as last read or written names the picture.
    bool isNamedByRecord(const std::string& name) const;
    // A picture name not used by any file of the writable folder, nor by the last one made.
    std::string newPictureName(const std::function<std::string(long long millis)>& name);
    void addPicture(engine::Image* image, engine::ValueVector& list, const char* kind, bool withAlpha);

    engine::ValueMap m_dressData;
    std::string m_dressClothType;
    engine::ValueMap m_modelsInfo;
    engine::ValueVector m_nailPics;
    engine::ValueVector m_cakePics;
    std::string m_makeupPic;
    int m_chosenModelId = 1;
    // Pictures dropped from the record in memory, deleted once a record without them is on disk.
    std::vector<std::string> m_dropAfterSave;
    std::string m_lastPictureName;
    // The pictures made or dropped since the record was last written.
    PictureJournal m_journal{"ModelInfoFile.txt.unsaved"};
};
