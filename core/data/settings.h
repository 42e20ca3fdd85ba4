// g_Settings: the in-memory copy of the APPSET table. Rebuilt on the
// user-interface thread while workers may read it, so it is guarded and
// readers get copies.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

class SettingsMap {
public:
    using Items = std::map<std::string, std::string, std::less<>>;

    // The value of an item; empty when missing. Never adds an entry.
    std::string Get(std::string_view item) const;
    bool Contains(std::string_view item) const;
    Items Snapshot() const;
    // Replaces the whole map in one step.
    void Replace(Items items);
    void Clear();

private:
    mutable std::mutex mutex_;
    Items items_;
};

extern SettingsMap g_Settings;
