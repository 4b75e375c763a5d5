#include "frame/EntryPoint.h"

#include "data/SQLiteDefault.h"
#include "platform/scene/SceneManager.h"

void EntryPoint::Awake()
{
    // The store's one-time set-up runs here, on the main thread, before anything else uses it.
    SQLiteDefault::Initialize();
}

void EntryPoint::Start() { SceneManager::LoadScene(MAIN_SCENE_INDEX); }
