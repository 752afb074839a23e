#pragma once
// The texture cache: pictures loaded once and shared, keyed by their full path (or by a key given with an
// image). Lives on the GL thread; asynchronous loads decode on a worker thread and finish on the GL thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Map.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    // The one instance (GL thread).
    static TextureCache* getInstance();

    // The texture for a picture file (PNG or JPEG found through the file utilities), loaded now or reused
    // when already cached; null (logged) when the file is missing or cannot be decoded, or without a context.
    Texture2D* addImage(const std::string& path);
    // Decodes on a worker thread; the callback runs on the GL thread (through the scheduler's GL-thread
    // queue, so never inside this call) with the texture, or null when the picture cannot be read.
    // A picture already cached is answered the same way, a frame later.
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    // Forgets the callbacks of pending asynchronous loads of the path (all of them); the textures still load.
    void unbindImageAsync(const std::string& path);
    void unbindAllImageAsync();

    // Makes a texture of the image under the key, or returns the one cached under it; null image or key: null.
    Texture2D* addImage(Image* image, const std::string& key);
    // The cached texture of a key (a path is resolved to its full path first), or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a texture is cached under, or "".
    std::string getTextureFilePath(Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture only the cache holds (reference count 1).
    void removeUnusedTextures();
    // Sets aside (Texture2D::setAside) every cached picture of a file outside the writable folder whose
    // last queued draw came before the renderer's frame; the number set aside. What only the cache holds
    // is better removed first.
    size_t setAsideUndrawnTextures(uint64_t frame);
    // Empties the cache. A texture that something still shows lives on outside it, and the next load of
    // its file takes it back rather than decoding a second copy beside it.
    void removeAllTextures();

    size_t getTextureCount() const { return _textures.size(); }
    // The pixel memory of the cached textures, 4 bytes a pixel (what GL keeps for them; none for one set
    // aside).
    size_t getTextureBytes() const;
    // One line per texture: key, size, reference count (debugging).
    std::string getCachedTextureInfo() const;

    // Waits for the worker to finish and stops it (the process is ending; also called at exit).
    void waitForQuit();

private:
    TextureCache();
    ~TextureCache();
    struct AsyncRequest;
    std::string keyForPath(const std::string& path) const;
    void workerLoop();
    void finishAsync(const std::shared_ptr<AsyncRequest>& request);
    // Back in the cache when a texture let go of by removeAllTextures is still alive under the key.
    Texture2D* takeBackLetGo(const std::string& key);
    void forgetLetGo(const std::string& key);
    // Just decoded from the file under the key: a picture of the pack may be set aside.
    void notePackPicture(Texture2D* texture, const std::string& key);
    friend class Texture2D;
    void letGoTextureDestroyed(Texture2D* texture);

    Map<std::string, Texture2D*> _textures;
    // Not owned: each of them clears its entry as it is destroyed.
    std::unordered_map<std::string, Texture2D*> _letGo;

    std::mutex _queueMutex;
    std::condition_variable _queueCondition;
    std::deque<std::shared_ptr<AsyncRequest>> _requests;
    std::thread _worker;
    bool _quit = false;
    // Requests not finished yet (GL thread only), for unbinding their callbacks.
    std::vector<std::weak_ptr<AsyncRequest>> _inFlight;
};

} // namespace engine
