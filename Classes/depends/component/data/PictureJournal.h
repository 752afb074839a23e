#pragma once
// The pictures a saver has written that its record does not name yet (new ones), or no longer names
// (dropped ones, deleted once the record is on disk), listed in a file of the writable folder before
// each picture is written or dropped. The next start removes the listed pictures the record does not
// name: a process killed between a picture and its record leaves no picture nobody names. Pictures
// never listed (those of a deleted nail design) are left alone.

#include <functional>
#include <string>
#include <vector>

class PictureJournal {
public:
    // The list's file name in the writable folder.
    explicit PictureJournal(std::string fileName);

    // Lists the pictures before they are written or dropped; false (logged) when the list could not be
    // written, in which case the pictures must not be written.
    bool add(const std::vector<std::string>& names);
    // The picture will not be recorded: it is removed and no longer listed.
    void drop(const std::string& name);
    // The record on disk now names what it should: the listed pictures it does not name are removed,
    // then the list. Also what a start does with the list a killed process left.
    void settle(const std::function<bool(const std::string& name)>& isNamed);
    // Removes the listed pictures, then the list: their record will not be written.
    void discard();

    const std::vector<std::string>& names() const { return m_names; }
    // Reads the list a previous run left (the names that are no bare file names are dropped, logged),
    // and removes the unfinished temporary files of the list.
    void load();

private:
    std::string path() const;
    bool writeList(const std::vector<std::string>& names);
    void removeList();

    std::string m_fileName;
    std::vector<std::string> m_names;
};
