#include "scenes/ServiceManagers.h"

#include "ads/AOAManager.h"

void AddServiceManagers(qz::Engine& engine) { engine.CreateObject("AOAManager").AddComponent<AOAManager>(); }
