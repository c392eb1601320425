#include "core/DataManager.h"

#include "core/GameHelper.h"
#include "platform/runtime/Log.h"
#include "platform/storage/Prefs.h"

using qz::Log::Error;
using qz::Log::Info;
using qz::Log::Warning;

qz::Ref<DataManager> DataManager::ins;

void DataManager::OnCreate() {
    ins = SelfRef<DataManager>();
    engine().DontDestroyOnLoad(gameObject());
}

void DataManager::OnPause(bool) {
    SaveData();
}

void DataManager::OnQuit() {
    SaveData();
}

void DataManager::UseDefaultRecord() {
    playerData = std::make_unique<PlayerData>();
    // A record made by this version is never migrated: the marker says so from the start.
    if (!qz::Prefs::Store().SetInt(check_update_verion, 1))
        Error("player record: could not store the migration marker; a later launch may migrate");
}

bool DataManager::KeepUnreadable(const std::string& text, const std::string& why) {
    std::string key = kUnreadablePrefix + std::to_string(GameHelper::CurrentTimeInSecond());
    if (qz::Prefs::Store().SetString(key, text)) {
        Error("player record unreadable ({}); kept under \"{}\", starting with a fresh record", why, key);
        return true;
    }
    Error("player record unreadable ({}) and could not be kept aside; it stays in the store untouched "
          "and this run will not save",
          why);
    return false;
}

void DataManager::LoadData() {
    qz::KeyValueStore& store = qz::Prefs::Store();
    std::string text = store.GetString(PLAYER_DATA, "");
    if (text.empty()) {
        UseDefaultRecord();
        isLoaded = true;
        return;
    }

    std::string parseError;
    std::optional<qz::ordered_json> json = qz::ParseJson(text, &parseError);
    if (!json || !json->is_object()) {
        std::string why = json ? "not a JSON object" : parseError;
        keepStoredRecord_ = !KeepUnreadable(text, why);
        UseDefaultRecord();
        isLoaded = true;
        return;
    }

    std::vector<std::string> problems;
    playerData = std::make_unique<PlayerData>(PlayerDataFromJson(*json, problems));
    for (const std::string& p : problems)
        Warning("player record: {}; the field keeps its default", p);

    // A record of an earlier version gets the new lock list once.
    PlayerData fresh;
    if (playerData->listLockTopping.size() != fresh.listLockTopping.size() &&
        !store.HasKey(check_update_verion)) {
        playerData->listLockTopping = {5, 9, 13, 18, 21, 22, 24, 27, 28, 29, 33, 38, 40, 41, 42, 43, 44, 45};
        if (store.SetString(PLAYER_DATA, qz::DumpJson(ToJson(*playerData))) &&
            store.SetInt(check_update_verion, 1))
            Info("player record migrated to the new topping locks");
        else
            Error("player record: the migrated record could not be stored; it is saved at the next occasion");
    }
    isLoaded = true;
}

void DataManager::SaveData() {
    if (!isLoaded || keepStoredRecord_) return;
    if (!qz::Prefs::Store().SetString(PLAYER_DATA, qz::DumpJson(ToJson(*playerData))))
        Error("player record not saved; the previous one stays in the store");
}
