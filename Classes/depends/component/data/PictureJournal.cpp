/*
 * Tracks picture files whose record is not yet settled, in memory and in a small list file. A
 * saver calls add before it touches a picture, then drop when that picture is given up, or settle
 * once its record is written. load only reads the list of an earlier run, so settle has to follow
 * it to remove leftovers. Pictures are deleted before the list that names them, so an interruption
 * leaves something to resume from.
 */
#include "depends/component/data/PictureJournal.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

PictureJournal::PictureJournal(std::string fileName) : m_fileName(std::move(fileName)) {}

std::string PictureJournal::path() const
{
    return engine::FileUtils::getInstance()->getWritablePath() + m_fileName;
}

void PictureJournal::load()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeStaleTemporaries(path());
    m_names.clear();
    if (!files->isFileExist(path())) return;
    for (const engine::Value& value : files->getValueVectorFromFile(path())) {
        std::string name = value.asString();
        if (!files->getWritablePathOfName(name).empty()) m_names.push_back(name);
    }
}

bool PictureJournal::writeList(const std::vector<std::string>& names)
{
    // An empty list is stored as no file at all, which load reads as nothing pending.
    if (names.empty()) {
        removeList();
        return true;
    }
    engine::ValueVector list;
    for (const std::string& name : names) list.push_back(engine::Value(name));
    return engine::FileUtils::getInstance()->writeValueVectorToFile(list, path());
}

bool PictureJournal::add(const std::vector<std::string>& names)
{
    // Worked out on a copy, so m_names is unchanged when the write fails. With a listed, adding a
    // and b writes a, b.
    std::vector<std::string> listed = m_names;
    for (const std::string& name : names) {
        if (std::find(listed.begin(), listed.end(), name) == listed.end()) listed.push_back(name);
    }
    // No new name was added, so the list needs no rewrite.
    if (listed.size() == m_names.size()) return true;
    if (!writeList(listed)) {
        engine::log("PictureJournal: %s could not be written; no picture either", m_fileName.c_str());
        return false;
    }
    m_names = std::move(listed);
    return true;
}

void PictureJournal::drop(const std::string& name)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string picture = files->getWritablePathOfName(name);
    if (!picture.empty() && files->isFileExist(picture)) files->removeFile(picture);
    auto found = std::find(m_names.begin(), m_names.end(), name);
    if (found == m_names.end()) return;
    m_names.erase(found);
    // Still listed on disk when this fails: the next start removes it all the same.
    writeList(m_names);
}

void PictureJournal::settle(const std::function<bool(const std::string& name)>& isNamed)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    int removed = 0;
    for (const std::string& name : m_names) {
        if (isNamed(name)) continue;
        std::string picture = files->getWritablePathOfName(name);
        if (picture.empty() || !files->isFileExist(picture)) continue;
        if (files->removeFile(picture)) ++removed;
    }
    if (removed > 0) engine::log("PictureJournal: removed %d pictures no record names", removed);
    m_names.clear();
    removeList();
}

void PictureJournal::discard()
{
    // A test that names no picture makes settle treat every listed one as unrecorded.
    settle([](const std::string&) { return false; });
}

void PictureJournal::removeList()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(path())) files->removeFile(path());
}
