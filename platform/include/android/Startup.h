#pragma once
// The start-up and lifecycle hooks the Java activity calls. On a phone the activity's onCreate enters
// the native side once with the JNI environment; here the desktop program plays the activity.
//
// The game supplies its start-up hook (engineStartup: log its own name at debug level under the tag
// "main", then construct its application object, which registers itself) and registers it with
// setApplicationFactory. startApplication runs it once and launches the application.

#include <jni.h>

#include <functional>

// The game's start-up hook; the game defines it.
void engineStartup(JNIEnv* env);

namespace android {

// Creates the application object; called once with the JNI environment (null where there is no JVM).
using ApplicationFactory = std::function<void(JNIEnv* env)>;

// Who creates the application (the game registers engineStartup). Replaces an earlier factory.
void setApplicationFactory(ApplicationFactory factory);

// The activity's start: the first call runs the factory, asks the application it registered for the GL
// context attributes, lets createView make the GL view with them (when given), then calls
// applicationDidFinishLaunching. Later calls launch nothing again and answer as the first did. False when
// no factory is set, the factory registered no application or launching failed (each logged).
bool startApplication(JNIEnv* env, const std::function<void()>& createView = {});
// Whether startApplication already launched.
bool isApplicationStarted();

// The activity's onPause / onResume: the application enters the background / comes back.
void onPause();
void onResume();

// Tests: forgets the launch and the factory, so the next startApplication starts afresh.
void resetStartup();

} // namespace android
