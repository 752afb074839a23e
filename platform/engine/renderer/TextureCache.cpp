#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

namespace engine {

struct TextureCache::AsyncRequest {
    std::string path;
    std::string key;
    std::function<void(Texture2D*)> callback;
    // Decoded on the worker, handed to the GL thread; owned (one reference) by the request.
    Image* image = nullptr;
    bool unbound = false;

    ~AsyncRequest() { safeRelease(image); }
};

TextureCache* TextureCache::getInstance()
{
    static TextureCache* instance = [] {
        auto* cache = new TextureCache();
        // The worker must not be decoding while the process tears its statics down.
        std::atexit([] { TextureCache::getInstance()->waitForQuit(); });
        return cache;
    }();
    return instance;
}

TextureCache::TextureCache()
{
    // Textures die with their context: drop them so the next context loads its own.
    Renderer::addContextLossListener(this, [this]() { removeAllTextures(); });
}

TextureCache::~TextureCache()
{
    waitForQuit();
    Renderer::removeContextLossListener(this);
}

std::string TextureCache::keyForPath(const std::string& path) const
{
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) return "";
    return files->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    if (path.empty()) {
        log("TextureCache::addImage: empty path");
        return nullptr;
    }
    std::string key = keyForPath(path);
    if (key.empty()) {
        log("TextureCache::addImage: no picture \"%s\"", path.c_str());
        return nullptr;
    }
    if (Texture2D* cached = _textures.at(key)) {
        if (cached->isValid()) return cached;
        _textures.erase(key);
    }
    if (Texture2D* shown = takeBackLetGo(key)) return shown;
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(key)) {
        // The image is ours and goes once uploaded: premultiplied in place, it is the only copy of the
        // pixels on this side of GL.
        image->premultiplyAlpha();
        texture = addImage(image, key);
        notePackPicture(texture, key);
    } else {
        log("TextureCache::addImage: \"%s\" cannot be decoded", path.c_str());
    }
    image->release();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key)
{
    if (!image || key.empty()) {
        log("TextureCache::addImage: %s", image ? "empty key" : "null image");
        return nullptr;
    }
    if (Texture2D* cached = _textures.at(key)) {
        if (cached->isValid()) return cached;
        _textures.erase(key);
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        log("TextureCache::addImage: no texture for \"%s\"", key.c_str());
        texture->release();
        return nullptr;
    }
    texture->setFilePath(key);
    _textures.insert(key, texture);
    // The cache is the only owner now, so removeUnusedTextures sees it as unused until someone retains it.
    texture->release();
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::string key = path.empty() ? "" : keyForPath(path);
    if (key.empty()) {
        log("TextureCache::addImageAsync: no picture \"%s\"", path.c_str());
        if (callback) scheduler->performFunctionInGLThread([callback]() { callback(nullptr); });
        return;
    }
    auto request = std::make_shared<AsyncRequest>();
    request->path = path;
    request->key = key;
    request->callback = callback;
    _inFlight.erase(std::remove_if(_inFlight.begin(), _inFlight.end(),
                                   [](const std::weak_ptr<AsyncRequest>& r) { return r.expired(); }),
                    _inFlight.end());
    _inFlight.push_back(request);

    if (Texture2D* cached = _textures.at(key)) {
        if (cached->isValid()) {
            // Answered like a load, a frame later, so callers see one behaviour.
            scheduler->performFunctionInGLThread([this, request]() { finishAsync(request); });
            return;
        }
    }
    std::lock_guard<std::mutex> lock(_queueMutex);
    _requests.push_back(request);
    _quit = false;
    if (!_worker.joinable()) _worker = std::thread([this]() { workerLoop(); });
    _queueCondition.notify_one();
}

void TextureCache::workerLoop()
{
    for (;;) {
        std::shared_ptr<AsyncRequest> request;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            _queueCondition.wait(lock, [this]() { return _quit || !_requests.empty(); });
            if (_requests.empty()) return;
            request = _requests.front();
            _requests.pop_front();
        }
        // Decoding touches no GL and no shared engine state but the file utilities (locked).
        auto* image = new Image();
        if (image->initWithImageFile(request->key))
            request->image = image;
        else
            image->release();
        Director::getInstance()->getScheduler()->performFunctionInGLThread([this, request]() { finishAsync(request); });
    }
}

void TextureCache::finishAsync(const std::shared_ptr<AsyncRequest>& request)
{
    Texture2D* texture = _textures.at(request->key);
    if (texture && !texture->isValid()) {
        _textures.erase(request->key);
        texture = nullptr;
    }
    // Taken back only now, not when asked: until then nothing but its old holders keeps it alive.
    if (!texture) texture = takeBackLetGo(request->key);
    if (!texture && request->image) {
        // Premultiplied here rather than on the worker: the worker's time decides the frame the callback
        // comes in, and screens that wait for their pictures should see the same frame as before.
        request->image->premultiplyAlpha();
        texture = addImage(request->image, request->key);
        notePackPicture(texture, request->key);
    }
    if (!texture && !request->image)
        log("TextureCache::addImageAsync: \"%s\" cannot be decoded", request->path.c_str());
    if (request->callback && !request->unbound) {
        // Kept alive through the callback even if the callback removes it from the cache.
        if (texture) texture->retain();
        request->callback(texture);
        if (texture) texture->release();
    }
}

void TextureCache::unbindImageAsync(const std::string& path)
{
    std::string key = keyForPath(path);
    for (auto& weak : _inFlight) {
        if (auto request = weak.lock()) {
            if (request->path == path || (!key.empty() && request->key == key)) request->unbound = true;
        }
    }
}

void TextureCache::unbindAllImageAsync()
{
    for (auto& weak : _inFlight)
        if (auto request = weak.lock()) request->unbound = true;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    if (Texture2D* direct = _textures.at(key)) return direct;
    std::string full = keyForPath(key);
    return full.empty() ? nullptr : _textures.at(full);
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const
{
    if (!texture) return "";
    for (const auto& entry : _textures)
        if (entry.second == texture) return entry.first;
    return "";
}

// A texture removed on its own is gone for good: the next load of its file decodes it again.
void TextureCache::removeTexture(Texture2D* texture)
{
    if (texture && texture->_letGoByCache) forgetLetGo(texture->getFilePath());
    std::string key = getTextureFilePath(texture);
    if (!key.empty()) _textures.erase(key);
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    if (_textures.at(key)) {
        _textures.erase(key);
        return;
    }
    std::string full = keyForPath(key);
    if (full.empty()) return;
    forgetLetGo(full);
    _textures.erase(full);
}

void TextureCache::removeUnusedTextures()
{
    std::vector<std::string> unused;
    for (const auto& entry : _textures)
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.first);
    for (const std::string& key : unused) _textures.erase(key);
}

void TextureCache::notePackPicture(Texture2D* texture, const std::string& key)
{
    // A saved picture may be written again under its name; the pack's files never change, so only their
    // pictures can be decoded again later (set aside).
    if (texture) texture->_pixelsFromFile = !FileUtils::getInstance()->isInsideWritablePath(key);
}

size_t TextureCache::setAsideUndrawnTextures(uint64_t frame)
{
    size_t count = 0;
    for (const auto& entry : _textures)
        if (entry.second->getLastQueuedFrame() < frame && entry.second->setAside()) ++count;
    return count;
}

void TextureCache::removeAllTextures()
{
    for (const auto& entry : _textures) {
        Texture2D* texture = entry.second;
        // Each is noted; what only the cache held dies in the clear below and forgets itself. One lost
        // with its context could never be taken back.
        if (!texture->isValid()) continue;
        forgetLetGo(entry.first);
        texture->_letGoByCache = true;
        _letGo[entry.first] = texture;
    }
    _textures.clear();
}

Texture2D* TextureCache::takeBackLetGo(const std::string& key)
{
    auto found = _letGo.find(key);
    if (found == _letGo.end()) return nullptr;
    Texture2D* texture = found->second;
    forgetLetGo(key);
    // Lost with its context: the file is decoded again.
    if (!texture->isValid()) return nullptr;
    _textures.erase(key);
    _textures.insert(key, texture);
    return texture;
}

void TextureCache::forgetLetGo(const std::string& key)
{
    auto found = _letGo.find(key);
    if (found == _letGo.end()) return;
    found->second->_letGoByCache = false;
    _letGo.erase(found);
}

void TextureCache::letGoTextureDestroyed(Texture2D* texture)
{
    auto found = _letGo.find(texture->getFilePath());
    if (found != _letGo.end() && found->second == texture) _letGo.erase(found);
}

size_t TextureCache::getTextureBytes() const
{
    size_t bytes = 0;
    for (const auto& entry : _textures) {
        if (entry.second->isSetAside()) continue;
        bytes +=
            static_cast<size_t>(entry.second->getPixelsWide()) * static_cast<size_t>(entry.second->getPixelsHigh()) * 4;
    }
    return bytes;
}

std::string TextureCache::getCachedTextureInfo() const
{
    std::string info;
    for (const auto& entry : _textures) {
        char line[96];
        std::snprintf(line, sizeof line, " %d x %d, references %u\n", entry.second->getPixelsWide(),
                      entry.second->getPixelsHigh(), entry.second->getReferenceCount());
        info += "\"" + entry.first + "\"" + line;
    }
    return info;
}

void TextureCache::waitForQuit()
{
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _quit = true;
    }
    _queueCondition.notify_all();
    if (_worker.joinable() && _worker.get_id() != std::this_thread::get_id()) _worker.join();
}

} // namespace engine
