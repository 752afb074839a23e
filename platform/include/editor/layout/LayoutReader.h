#pragma once
// The layout reader: builds the node tree and the timeline of a layout file (".csb" names, our JSON
// inside; see FORMAT.md). Nodes, sprites, particle systems and every widget kind, with their names,
// tags, geometry, looks, pictures, texts and sounds.
//
// Bad input never stops the game: a missing or broken file gives null (logged); an unknown kind is
// logged and read as a plain node with its children; a bad value is logged and left at its default.

#include <string>

#include "editor/layout/LayoutJson.h"

namespace engine {

class Node;

namespace ui {
class Widget;
}

namespace editor {

class Timeline;

class LayoutReader {
public:
    // Children nested deeper than this are logged and left out.
    static constexpr int kMaxDepth = 64;

    // The file's node tree, autoreleased, laid out for the sizes the file gives; null when the file is
    // missing, is not a layout or holds no root node.
    static Node* createNode(const std::string& path);
    // The same from a document's text; source names it in log lines.
    static Node* createNodeFromString(const std::string& text, const std::string& source);
    // The older widget files are the same format: the root when it is a widget, else null (logged).
    static ui::Widget* createWidget(const std::string& path);

    // The file's timeline, autoreleased and not playing; null when the file has none or cannot be read.
    static Timeline* createTimeline(const std::string& path);
    static Timeline* createTimelineFromString(const std::string& text, const std::string& source);

    // A screen that wants both: the file read and parsed once for its tree and its timeline, each as
    // createNode and createTimeline give it (autoreleased; null where those give null).
    struct Layout {
        Node* node = nullptr;
        Timeline* timeline = nullptr;
    };
    static Layout createLayout(const std::string& path);

    // A node (and its children) from one node object of a document.
    static Node* readNode(const layout_json::Json& object, const std::string& source, int depth = 0);

private:
    static Node* readDocumentNode(const layout_json::Json& document, const std::string& source);
};

} // namespace editor
} // namespace engine
